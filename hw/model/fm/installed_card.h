// The card InstallFmCard put into the modelled PC, where the music kit's calls
// reach it. With realtime audio the sound device's thread renders it, so the
// main thread holds the device's lock while it starts or stops the song.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "front/sdl/sdl_audio.h"
#include "hw/model/fm/fm_card.h"

namespace hw::model {

struct InstalledCard {
    std::unique_ptr<FmCard> card;
    bool answers = false;       // what DetectCard reports
    std::vector<uint8_t> song;  // played in place of the program's module when not empty
    front::SdlAudio audio;      // open while the sound device drives the card
};

InstalledCard& TheInstalledCard();

// Holds the sound device's lock (if it is open) for its lifetime.
class CardLock {
public:
    explicit CardLock(InstalledCard& installed) : audio_(installed.audio) { audio_.Lock(); }
    ~CardLock() { audio_.Unlock(); }
    CardLock(const CardLock&) = delete;
    CardLock& operator=(const CardLock&) = delete;

private:
    front::SdlAudio& audio_;
};

}  // namespace hw::model
