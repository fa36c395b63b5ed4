#include "output/card_file_thread.h"

#include <chrono>

namespace output {

namespace {
// The writer looks at the queues this often: a hundredth of what they hold.
constexpr std::chrono::milliseconds WriterPeriod{100};
// What the writer takes from a queue at once.
constexpr size_t TakenSamples = 16384;
constexpr size_t TakenWrites = 4096;
}  // namespace

CardFileThread::CardFileThread(SampleSink samples, WriteSink writes, std::function<void()> hold)
    : sample_sink_(std::move(samples)),
      write_sink_(std::move(writes)),
      hold_(std::move(hold)),
      taken_samples_(TakenSamples),
      taken_writes_(TakenWrites),
      thread_([this] { Run(); }) {}

CardFileThread::~CardFileThread() { Finish(); }

void CardFileThread::PutSamples(const int16_t* samples, size_t count) {
    if (!sample_sink_ || samples_fell_behind()) return;
    if (!samples_.Put(samples, count)) samples_fell_behind_.store(true, std::memory_order_relaxed);
}

void CardFileThread::PutWrite(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value) {
    if (!write_sink_ || writes_fell_behind()) return;
    const Write write{sample, tick, reg, value};
    if (!writes_.Put(&write, 1)) writes_fell_behind_.store(true, std::memory_order_relaxed);
}

void CardFileThread::Finish() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CardFileThread::Run() {
    for (;;) {
        if (hold_) hold_();
        while (WriteQueued()) {}
        std::unique_lock lock(mutex_);
        if (stop_) break;
        wake_.wait_for(lock, WriterPeriod, [this] { return stop_; });
    }
    // Stopped: what the renderer put before it stopped is all there.
    while (WriteQueued()) {}
}

bool CardFileThread::WriteQueued() {
    const size_t sample_count = samples_.Take(taken_samples_.data(), taken_samples_.size());
    if (sample_count > 0) sample_sink_(taken_samples_.data(), sample_count);
    const size_t write_count = writes_.Take(taken_writes_.data(), taken_writes_.size());
    for (size_t i = 0; i < write_count; ++i) {
        const Write& write = taken_writes_[i];
        write_sink_(write.tick, write.sample, write.reg, write.value);
    }
    return sample_count > 0 || write_count > 0;
}

}  // namespace output
