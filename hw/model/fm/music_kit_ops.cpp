// The music kit's three calls on the modelled PC, answered by the installed card.
#include "hw/music.h"

#include "app/module_file.h"
#include "hw/model/fm/installed_card.h"

namespace hw {

bool DetectCard() {
    hw::model::InstalledCard& installed = hw::model::TheInstalledCard();
    return installed.card != nullptr && installed.answers;
}

void StartSong(const uint8_t* module, uint16_t length) {
    hw::model::InstalledCard& installed = hw::model::TheInstalledCard();
    if (!DetectCard()) return;  // no card: the writes would reach no port
    if (!installed.song.empty()) {
        module = installed.song.data();
        length = app::ModuleLength(installed.song);
    }
    hw::model::CardLock lock(installed);
    installed.card->StartSong(module, length);
}

void StopSong() {
    hw::model::InstalledCard& installed = hw::model::TheInstalledCard();
    if (installed.card == nullptr) return;
    hw::model::CardLock lock(installed);
    installed.card->StopSong();
}

}  // namespace hw
