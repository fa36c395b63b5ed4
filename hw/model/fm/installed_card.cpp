#include "hw/model/fm/installed_card.h"

namespace hw::model {

InstalledCard& TheInstalledCard() {
    static InstalledCard installed;
    return installed;
}

FmCard& InstallFmCard(CardSettings settings) {
    InstalledCard& installed = TheInstalledCard();
    if (installed.card != nullptr) return *installed.card;
    // An emulator is made only for someone who listens: a sound device or a WAV file.
    std::unique_ptr<OplChip> chip =
        settings.emulator != nullptr ? settings.emulator->make(FmCard::SampleRateHz) : MakeSilentChip();
    installed.card = std::make_unique<FmCard>(std::move(chip));
    installed.answers = settings.answers;
    installed.song = std::move(settings.song);
    return *installed.card;
}

}  // namespace hw::model
