// The music kit's three calls on the modelled PC, answered by the installed card.
#include "hw/model/fm/installed_card.h"
#include "hw/model/fm/module_length.h"
#include "hw/music.h"

namespace hw {

bool DetectCard() {
    model::InstalledCard& installed = model::TheInstalledCard();
    return installed.card != nullptr && installed.answers;
}

void StartSong(const uint8_t* module, uint16_t length) {
    model::InstalledCard& installed = model::TheInstalledCard();
    if (!DetectCard()) return;  // no card: the writes would reach no port
    if (!installed.song.empty()) {
        module = installed.song.data();
        length = model::ModuleLength(installed.song);
    }
    std::lock_guard lock(installed.lock);
    installed.card->StartSong(module, length);
}

void StopSong() {
    model::InstalledCard& installed = model::TheInstalledCard();
    if (installed.card == nullptr) return;
    std::lock_guard lock(installed.lock);
    installed.card->StopSong();
}

}  // namespace hw
