// The FM card in the modelled PC, where the music kit's calls reach it. Whoever
// renders it on another thread (a sound device's callback) holds its lock while
// it does; the music kit's calls take the lock too.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"

namespace hw::model {

struct InstalledCard {
    std::unique_ptr<FmCard> card;
    bool answers = false;       // what DetectCard reports
    std::vector<uint8_t> song;  // played in place of the program's module when not empty
    std::mutex lock;
};

InstalledCard& TheInstalledCard();

struct CardSettings {
    bool answers = true;                    // false: DetectCard finds no card (--no-sound)
    const OplEmulator* emulator = nullptr;  // null: nobody listens, and a silent chip takes the writes
    // Non-empty: StartSong plays this module instead of the one the program hands it (--song).
    std::vector<uint8_t> song;
};

// Puts the card into the PC, once; later calls return the card put in first.
FmCard& InstallFmCard(CardSettings settings);

}  // namespace hw::model
