// What the page answers to the music kit: the FM card in the page's audio
// worklet (front/web/page_glue.js implements these calls; front/web/worklet_card.cpp
// is the card they reach).
#pragma once

#include <cstdint>

extern "C" {

// Whether the card answers, and the song it is told to play from position 0
// (the bytes are copied) or to stop.
int page_card_ready();
void page_card_start(const uint8_t* module, uint32_t length);
void page_card_stop();
}
