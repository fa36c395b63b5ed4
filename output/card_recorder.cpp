#include "output/card_recorder.h"

namespace output {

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
            if (log_open_) log_.Record(tick, reg, value);
            if (dro_open_) dro_.Record(card_->sample_position(), reg, value);
        });
    if (!files.wav_path.empty()) {
        const uint32_t rate_hz = files.wav_rate_hz != 0 ? files.wav_rate_hz : hw::model::FmCard::SampleRateHz;
        if (base::Status opened = wav_.Open(files.wav_path, hw::model::FmCard::SampleRateHz, rate_hz); !opened) {
            Discard();
            return opened;
        }
        wav_open_ = true;
        card.SetSampleRecorder([this](const int16_t* samples, size_t count) { wav_.Append(samples, count); });
    }
    return {};
}

void CardRecorder::AlsoSendSamples(hw::model::FmCard& card, hw::model::FmCard::SampleRecorder sink) {
    card.SetSampleRecorder([this, sink = std::move(sink)](const int16_t* samples, size_t count) {
        if (wav_open_) wav_.Append(samples, count);
        sink(samples, count);
    });
}

base::Status CardRecorder::Commit() {
    std::string problems;
    for (const base::Status& committed :
         {wav_open_ ? wav_.Commit() : base::Status(), log_open_ ? log_.Commit() : base::Status(),
          dro_open_ ? dro_.Commit(card_->sample_position()) : base::Status()})
        if (!committed) problems += (problems.empty() ? "" : "; ") + committed.problem();
    wav_open_ = log_open_ = dro_open_ = false;
    return problems.empty() ? base::Status() : base::Failure(problems);
}

void CardRecorder::Discard() {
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

void CardRecording::OnEnd(bool) {
    hw::model::RunControl& run = hw::model::Run();
    if (base::Status whole = recorder.CheckWhole(); !whole) run.ReportFailure(whole);
    if (base::Status committed = recorder.Commit(); !committed) run.ReportFailure(committed);
}

}  // namespace output
