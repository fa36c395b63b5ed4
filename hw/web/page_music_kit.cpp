// The music kit's three calls in the page: the FM card plays in the page's audio
// worklet (front/web/worklet_card.cpp), where the timer ticks are counted in its own
// samples; the program's calls reach it as messages.
#include "hw/music.h"
#include "hw/web/card_calls.h"

namespace hw {

bool DetectCard() { return page_card_ready() != 0; }

void StartSong(const uint8_t* module, uint16_t length) {
    if (DetectCard()) page_card_start(module, length);
}

void StopSong() {
    if (DetectCard()) page_card_stop();
}

}  // namespace hw
