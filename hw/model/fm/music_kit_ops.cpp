// The music kit's three calls on the modelled PC, answered by the installed card.
#include "hw/music.h"

#include "hw/model/fm/installed_card.h"
#include "app/module_file.h"

namespace hw {

bool DetectCard() {
    host::InstalledCard& installed = host::TheInstalledCard();
    return installed.card != nullptr && installed.answers;
}

void StartSong(const uint8_t* module, uint16_t length) {
    host::InstalledCard& installed = host::TheInstalledCard();
    if (!DetectCard()) return;  // no card: the writes would reach no port
    if (!installed.song.empty()) {
        module = installed.song.data();
        length = host::ModuleLength(installed.song);
    }
    host::CardLock lock(installed);
    installed.card->StartSong(module, length);
}

void StopSong() {
    host::InstalledCard& installed = host::TheInstalledCard();
    if (installed.card == nullptr) return;
    host::CardLock lock(installed);
    installed.card->StopSong();
}

}  // namespace hw
