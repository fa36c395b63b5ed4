#include "output/card_recorder.h"

namespace output {

bool CardRecorder::Open(hw::model::FmCard& card, const std::string& wav_path, uint32_t wav_rate_hz,
                        const std::string& opl_log_path, std::string* error) {
    if (!opl_log_path.empty()) {
        if (!log_.Open(opl_log_path, error)) return false;
        log_open_ = true;
        card.SetWriteRecorder([this](uint32_t tick, uint16_t reg, uint8_t value) { log_.Record(tick, reg, value); });
    }
    if (!wav_path.empty()) {
        const uint32_t rate_hz = wav_rate_hz != 0 ? wav_rate_hz : hw::model::FmCard::SampleRateHz;
        if (!wav_.Open(wav_path, hw::model::FmCard::SampleRateHz, rate_hz, error)) {
            Discard();
            return false;
        }
        wav_open_ = true;
        card.SetSampleRecorder([this](const int16_t* samples, size_t count) { wav_.Append(samples, count); });
    }
    return true;
}

void CardRecorder::AlsoSendSamples(hw::model::FmCard& card, hw::model::FmCard::SampleRecorder sink) {
    card.SetSampleRecorder([this, sink = std::move(sink)](const int16_t* samples, size_t count) {
        if (wav_open_) wav_.Append(samples, count);
        sink(samples, count);
    });
}

std::vector<std::string> CardRecorder::Commit() {
    std::vector<std::string> problems;
    std::string error;
    if (wav_open_ && !wav_.Commit(&error)) problems.push_back(error);
    if (log_open_ && !log_.Commit(&error)) problems.push_back(error);
    wav_open_ = log_open_ = false;
    return problems;
}

void CardRecorder::Discard() {
    wav_.Discard();
    log_.Discard();
    wav_open_ = log_open_ = false;
}

std::string CardRecorder::CutShortNotice() const {
    if (!wav_open_ || !wav_.truncated()) return "";
    return "the WAV file holds only the first " +
           std::to_string(WavFile::MaxSamples / hw::model::FmCard::SampleRateHz / 60) +
           " minutes of the run: a WAV file's sizes are 32-bit";
}

}  // namespace output
