#include "app/hscplay/play_live.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <unistd.h>

#include "app/hscplay/listener_keys.h"
#include "app/hscplay/progress_line.h"
#include "app/process_end.h"
#include "base/messages.h"
#include "front/card_sound.h"
#include "front/sdl/sdl_audio.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The card's time when no sound device asks for samples: the wall clock's,
// standing still while paused.
class SilentClock {
public:
    void Pause(bool paused) {
        if (paused) paused_at_ = Clock::now();
        if (!paused) start_ += Clock::now() - paused_at_;
        paused_ = paused;
    }
    uint64_t due_samples() const {
        Clock::time_point now = paused_ ? paused_at_ : Clock::now();
        return static_cast<uint64_t>(std::chrono::duration<double>(now - start_).count() *
                                     hw::model::FmCard::SampleRateHz);
    }

private:
    Clock::time_point start_ = Clock::now();
    Clock::time_point paused_at_;
    bool paused_ = false;
};

class LivePlayer {
public:
    LivePlayer(Playback& playback, uint64_t pass_samples) : playback_(playback), pass_samples_(pass_samples) {}

    void Run() {
        constexpr auto ShowEvery = std::chrono::milliseconds(50);
        // What the device still holds when the card has made its last sample.
        constexpr auto DrainTime = std::chrono::milliseconds(100);
        OpenDevice();
        bool quit = false;
        {
            ListenerKeys keys;
            ProgressLine line(stdout);
            while (!playback_.finished() && CaughtStopSignal() == 0 && !quit && !playback_.files_fell_behind()) {
                std::this_thread::sleep_for(ShowEvery);
                quit = HandleKeys(keys);
                KeepTime();
                line.Show(Text());
            }
            if (audio_.is_open() && playback_.finished()) std::this_thread::sleep_for(DrainTime);
        }
        audio_.Close();
    }

private:
    void OpenDevice() {
        // The device's callback renders the card: it must never wait for the disk.
        playback_.WriteFilesOnThread();
        base::Status sounding = audio_.Open(hw::model::FmCard::SampleRateHz, [this](int16_t* out, size_t count) {
            size_t made = playback_.Render(out, count);
            std::memset(out + made, 0, (count - made) * sizeof *out);
        });
        if (!sounding) base::PrintMessage(sounding.problem() + "; the music plays silently");
    }

    // True for q.
    bool HandleKeys(ListenerKeys& keys) {
        for (ListenerKey key = keys.Read(); key != ListenerKey::None; key = keys.Read()) {
            if (key == ListenerKey::Quit) return true;
            if (key == ListenerKey::Pause) {
                listener_.paused = !listener_.paused;
                audio_.Pause(listener_.paused);
                silent_.Pause(listener_.paused);
                continue;
            }
            audio_.Lock();
            if (key == ListenerKey::Previous || key == ListenerKey::Next)
                playback_.Skip(key == ListenerKey::Next ? 1 : -1);
            if (key >= ListenerKey::Mute1 && key <= ListenerKey::Mute9) {
                uint8_t channel = uint8_t(int(key) - int(ListenerKey::Mute1));
                playback_.ToggleMute(channel);
                listener_.muted = uint16_t(listener_.muted ^ 1u << channel);
            }
            audio_.Unlock();
        }
        return false;
    }

    void KeepTime() {
        if (audio_.is_open() && audio_.lost()) {
            if (isatty(STDOUT_FILENO) == 1) std::fputc('\n', stdout);  // below the live line
            std::fflush(stdout);
            front::CloseLostDevice(audio_);
            silent_ = SilentClock();
            silent_base_ = playback_.status().samples;
        }
        if (audio_.is_open()) return;
        // No device asks for samples: the card keeps time with the clock.
        uint64_t due = silent_base_ + silent_.due_samples();
        uint64_t made = playback_.status().samples;
        if (due > made) playback_.Render(nullptr, static_cast<size_t>(due - made));
    }

    std::string Text() const {
        bool has_end = playback_.end_sample() != 0;
        return LiveText(playback_.status(), has_end ? playback_.end_sample() : pass_samples_, has_end, listener_);
    }

    Playback& playback_;
    uint64_t pass_samples_;
    front::SdlAudio audio_;
    SilentClock silent_;
    uint64_t silent_base_ = 0;
    ListenerState listener_;
};

}  // namespace

void PlayLive(Playback& playback, uint64_t pass_samples) { LivePlayer(playback, pass_samples).Run(); }

}  // namespace app
