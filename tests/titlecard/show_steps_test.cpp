// The show's calls into the music kit, in order with the screen it leaves: a stand-in
// kit records each call with the display frame and what the text screen holds then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/text_screen.h"
#include "hw/music.h"
#include "titlecard/entry.h"
#include "titlecard/song_module.h"

namespace {

bool card_answers = true;

std::string& Calls() {
    static std::string calls;
    return calls;
}

// The call, the display frame it falls in, the cursor shape, and whether the screen
// shows the exit line at its top-left.
void Record(const std::string& call) {
    const auto& memory = hw::model::TheTextScreen().memory;
    const std::string exit_line =
        "-\x07 \x07"
        "b\x07u\x07r\x07p\x07 \x07-\x07";
    bool shows_exit_line = std::equal(exit_line.begin(), exit_line.end(), memory.begin());
    char shape[8];
    std::snprintf(shape, sizeof shape, "%04x", hw::model::TheTextScreen().cursor_shape);
    Calls() += call + "@" + std::to_string(hw::model::Run().frame()) + " cursor " + shape +
               (shows_exit_line ? " burp" : "") + ";";
}

class PrintCalls : public hw::model::RunObserver {
public:
    void OnEnd(bool) override { std::fprintf(stderr, "calls: %s\n", Calls().c_str()); }
};

void RunShow(bool card) {
    card_answers = card;
    static PrintCalls print_calls;
    hw::model::PrintDosTextOnTextScreen();
    hw::model::Run().SetProcessEnd(std::exit);
    hw::model::Run().AddObserver(&print_calls);
    hw::model::Run().At(30, [] { hw::model::TheBiosKeyBuffer().Push(hw::model::SpaceKey); });
    TitleCardMain();
}

// Start-up hides the cursor before it asks for the card; the song starts once, with the
// stored module; the stop comes after the exit screen, with or without a card.
TEST(TitleCardSteps, MusicCallsComeInOrderAroundTheShow) {
    EXPECT_EXIT(RunShow(true), testing::ExitedWithCode(0),
                "calls: detect@0 cursor 0800;start stored@0 cursor 0800;stop@44 cursor 0607 burp;\n");
    EXPECT_EXIT(RunShow(false), testing::ExitedWithCode(0), "calls: detect@0 cursor 0800;stop@44 cursor 0607 burp;\n");
}

}  // namespace

namespace hw {

bool DetectCard() {
    Record("detect");
    return card_answers;
}

void StartSong(const uint8_t* module, uint16_t length) {
    Record(module == SongModule && length == sizeof SongModule ? "start stored" : "start other");
}

void StopSong() { Record("stop"); }

}  // namespace hw
