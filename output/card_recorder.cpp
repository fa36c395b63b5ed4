#include "output/card_recorder.h"

#include "hw/model/virtual_clock.h"

namespace output {

namespace {

// How far the writer thread may fall behind the card before a file fails: the
// queues hold at least that much of the card's sound and writes.
constexpr uint32_t HeldSeconds = 10;
static_assert(CardFileThread::QueuedSamples >= HeldSeconds * hw::model::FmCard::SampleRateHz);
// The song player writes at most about 200 registers in a timer tick (every
// channel's instrument, frequency, level and release), 18.2 ticks a second.
constexpr uint64_t MostWritesPerTick = 256;
static_assert(CardFileThread::QueuedWrites >=
              HeldSeconds * MostWritesPerTick * hw::model::PitInputClockHz / hw::model::PitDivisor + 1);

// A file the writer thread fell behind on lacks what did not fit: it is dropped.
template <typename File>
base::Status Dropped(File& file) {
    file.Discard();
    return base::Failure(file.path() + ": not written: the disk fell more than " + std::to_string(HeldSeconds) +
                         " s of sound behind the card");
}

}  // namespace

base::Status CardRecorder::Open(hw::model::FmCard& card, const CardFiles& files) {
    card_ = &card;
    if (!files.opl_log_path.empty()) {
        if (base::Status opened = log_.Open(files.opl_log_path); !opened) return opened;
        log_open_ = true;
    }
    if (!files.dro_path.empty()) {
        if (base::Status opened = dro_.Open(files.dro_path, hw::model::FmCard::SampleRateHz); !opened) {
            Discard();
            return opened;
        }
        dro_open_ = true;
    }
    if (log_open_ || dro_open_)
        card.SetWriteRecorder([this](uint32_t tick, uint16_t reg, uint8_t value) {
            RecordWrite(tick, card_->sample_position(), reg, value);
        });
    if (!files.wav_path.empty()) {
        const uint32_t rate_hz = files.wav_rate_hz != 0 ? files.wav_rate_hz : hw::model::FmCard::SampleRateHz;
        if (base::Status opened = wav_.Open(files.wav_path, hw::model::FmCard::SampleRateHz, rate_hz); !opened) {
            Discard();
            return opened;
        }
        wav_open_ = true;
        card.SetSampleRecorder([this](const int16_t* samples, size_t count) { RecordSamples(samples, count); });
    }
    return {};
}

void CardRecorder::AlsoSendSamples(hw::model::FmCard& card, hw::model::FmCard::SampleRecorder sink) {
    card.SetSampleRecorder([this, sink = std::move(sink)](const int16_t* samples, size_t count) {
        if (wav_open_) RecordSamples(samples, count);
        sink(samples, count);
    });
}

void CardRecorder::WriteOnThread(std::function<void()> hold) {
    if ((!wav_open_ && !log_open_ && !dro_open_) || thread_) return;
    CardFileThread::SampleSink samples;
    CardFileThread::WriteSink writes;
    if (wav_open_) samples = [this](const int16_t* from, size_t count) { WriteSamples(from, count); };
    if (log_open_ || dro_open_)
        writes = [this](uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value) {
            WriteRegister(tick, sample, reg, value);
        };
    thread_ = std::make_unique<CardFileThread>(std::move(samples), std::move(writes), std::move(hold));
}

bool CardRecorder::fell_behind() const {
    if (thread_) return thread_->samples_fell_behind() || thread_->writes_fell_behind();
    return samples_behind_ || writes_behind_;
}

void CardRecorder::FinishWriting() {
    if (!thread_) return;
    thread_->Finish();
    samples_behind_ = thread_->samples_fell_behind();
    writes_behind_ = thread_->writes_fell_behind();
    thread_.reset();
}

void CardRecorder::RecordSamples(const int16_t* samples, size_t count) {
    if (thread_)
        thread_->PutSamples(samples, count);
    else
        WriteSamples(samples, count);
}

void CardRecorder::RecordWrite(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value) {
    if (thread_)
        thread_->PutWrite(tick, sample, reg, value);
    else
        WriteRegister(tick, sample, reg, value);
}

void CardRecorder::WriteSamples(const int16_t* samples, size_t count) { wav_.Append(samples, count); }

void CardRecorder::WriteRegister(uint32_t tick, uint64_t sample, uint16_t reg, uint8_t value) {
    if (log_open_) log_.Record(tick, reg, value);
    if (dro_open_) dro_.Record(sample, reg, value);
}

base::Status CardRecorder::Commit() {
    FinishWriting();
    const base::Status wav = !wav_open_ ? base::Status() : samples_behind_ ? Dropped(wav_) : wav_.Commit();
    const base::Status log = !log_open_ ? base::Status() : writes_behind_ ? Dropped(log_) : log_.Commit();
    const base::Status dro = !dro_open_       ? base::Status()
                             : writes_behind_ ? Dropped(dro_)
                                              : dro_.Commit(card_->sample_position());
    wav_open_ = log_open_ = dro_open_ = false;
    std::string problems;
    for (const base::Status* committed : {&wav, &log, &dro})
        if (!*committed) problems += (problems.empty() ? "" : "; ") + committed->problem();
    return problems.empty() ? base::Status() : base::Failure(problems);
}

void CardRecorder::Discard() {
    FinishWriting();
    wav_.Discard();
    log_.Discard();
    dro_.Discard();
    wav_open_ = log_open_ = dro_open_ = false;
}

base::Status CardRecorder::CheckWhole() const {
    if (!wav_open_ || !wav_.truncated()) return {};
    return base::Failure("the WAV file holds only the first " +
                         std::to_string(WavFile::MaxSamples / hw::model::FmCard::SampleRateHz / 60) +
                         " minutes of the run: a WAV file's sizes are 32-bit");
}

void CardRecording::OnRetrace(uint64_t) {
    if (recorder.fell_behind()) hw::model::Run().Stop(0);
}

void CardRecording::OnEnd(bool) {
    hw::model::RunControl& run = hw::model::Run();
    recorder.FinishWriting();
    if (base::Status whole = recorder.CheckWhole(); !whole) run.ReportFailure(whole);
    if (base::Status committed = recorder.Commit(); !committed) run.ReportFailure(committed);
}

}  // namespace output
