// The card's files written on a thread of their own, for a card that a sound
// device's callback renders: the callback must never wait for a disk, so it only
// puts the samples and the register writes into bounded lock-free queues, and
// the writer thread takes them from there to the files. The queues hold 2^19
// samples (10.5 s of the card at 49716 Hz) and 2^16 register writes (14 s at 256
// writes a timer tick, more than the song player makes): a writer that falls
// further behind than that (a disk stalled for seconds) cannot catch up without
// dropping sound, so nothing more is queued and its files fail, never written
// in part.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/spsc_queue.h"

namespace output {

class CardFileThread {
public:
    static constexpr size_t QueuedSamples = size_t(1) << 19;
    static constexpr size_t QueuedWrites = size_t(1) << 16;

    // What the writer thread does with what it takes: append samples to the WAV,
    // record a write made at the card's sample `sample` in the logs. Null: none
    // of that kind is put.
    using SampleSink = std::function<void(const int16_t* samples, size_t count)>;
    using WriteSink = std::function<void(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value)>;
    // Starts the writer. `hold`, a test's, is called by the writer before each
    // round of writing, and may keep it waiting there.
    CardFileThread(SampleSink samples, WriteSink writes, std::function<void()> hold = nullptr);
    ~CardFileThread();  // Finish
    CardFileThread(const CardFileThread&) = delete;
    CardFileThread& operator=(const CardFileThread&) = delete;

    // The rendering thread's side (one at a time, or ordered by a lock of their
    // own): returns at once, whatever the writer does.
    void PutSamples(const int16_t* samples, size_t count);
    void PutWrite(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value);

    // A queue was full: its files lack what did not fit.
    bool samples_fell_behind() const { return samples_fell_behind_.load(std::memory_order_relaxed); }
    bool writes_fell_behind() const { return writes_fell_behind_.load(std::memory_order_relaxed); }

    // Writes out what is queued, then ends the thread (once a hold lets it go).
    void Finish();

private:
    struct Write {
        uint64_t sample;
        uint32_t tick;
        uint16_t reg;
        uint8_t value;
    };
    void Run();
    bool WriteQueued();  // whether there was anything

    SampleSink sample_sink_;
    WriteSink write_sink_;
    std::function<void()> hold_;
    base::SpscQueue<int16_t> samples_{QueuedSamples};
    base::SpscQueue<Write> writes_{QueuedWrites};
    std::atomic<bool> samples_fell_behind_{false};
    std::atomic<bool> writes_fell_behind_{false};
    std::mutex mutex_;  // the writer's own, for its sleep and the stop: never the renderer's
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<int16_t> taken_samples_;  // the writer's: what it took from the queues
    std::vector<Write> taken_writes_;
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace output
