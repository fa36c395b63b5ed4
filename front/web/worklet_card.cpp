// The FM card as the page's audio worklet runs it: the host's card (its OPL2 chip,
// the song player and the system timer counted in the chip's samples), in a second
// instance of the program's module that only these calls drive. The page posts the
// song to play; the worklet asks for samples 128 at a time.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hw/model/fm/fm_card.h"
#include "hw/model/fm/opl_emulators.h"
#include "output/opl_log.h"

namespace {

hw::model::FmCard& Card() {
    static hw::model::FmCard card(hw::model::DefaultOplEmulator().make(hw::model::FmCard::SampleRateHz));
    return card;
}

std::vector<uint8_t> song;  // the player reads the module in place
std::vector<int16_t> samples;
std::string log;  // register writes of the first ticks, for the test hook

}  // namespace

extern "C" {

// Room for a module of `length` bytes, for the worklet to copy the song into.
EMSCRIPTEN_KEEPALIVE uint8_t* web_card_song(uint32_t length) {
    song.assign(length, 0);
    return song.data();
}

EMSCRIPTEN_KEEPALIVE void web_card_start() { Card().StartSong(song.data(), uint16_t(song.size())); }

EMSCRIPTEN_KEEPALIVE void web_card_stop() { Card().StopSong(); }

// The card's next `count` samples (16-bit, mono, at its own 49716 Hz).
EMSCRIPTEN_KEEPALIVE const int16_t* web_card_render(uint32_t count) {
    samples.resize(count);
    Card().Render(samples.data(), count);
    return samples.data();
}

EMSCRIPTEN_KEEPALIVE uint32_t web_card_song_ticks() { return Card().song_ticks(); }

// From now on, every register write of the first `ticks` song ticks is kept as a
// line of the host's OPL log.
EMSCRIPTEN_KEEPALIVE void web_card_log_ticks(uint32_t ticks) {
    log.clear();
    Card().SetWriteRecorder([ticks](uint32_t tick, uint16_t reg, uint8_t value) {
        if (tick <= ticks) log += output::OplLogLine(tick, reg, value) + '\n';
    });
}

EMSCRIPTEN_KEEPALIVE const char* web_card_log() { return log.c_str(); }
}
