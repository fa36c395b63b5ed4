// The title card in its window when the sound device fails: one that cannot be
// opened, and one that goes away at its first write (SDL's disk device writing
// to /dev/full). Either way one line on stderr says so, the show goes on to
// "- burp -", and the WAV of what the card played is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

TEST(WindowSound, ADeviceThatFailsOrGoesAwayLeavesTheShowGoing) {
    if (!FileExists(TITLECARD_PATH)) GTEST_SKIP();
    VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb to open a window on";
    struct Case {
        const char* file;  // where SDL's disk device writes
        const char* says;
    };
    for (const Case& c : {Case{"/dev/full", "went away"}, Case{"/no/such/folder/audio.raw", "no sound device"}}) {
        TempFolder folder;
        std::vector<std::string> env = display.Environment();
        std::replace(env.begin(), env.end(), std::string("SDL_AUDIODRIVER=dummy"), std::string("SDL_AUDIODRIVER=disk"));
        env.push_back(std::string("SDL_DISKAUDIOFILE=") + c.file);
        RunResult run =
            RunProgram(TITLECARD_PATH, {"--key-at", "40", "--close-at-end", "--wav", folder / "card.wav"}, env);
        EXPECT_EQ(run.exit_code, 0) << c.file << ": " << run.err;
        EXPECT_EQ(run.out, "- burp -\n") << c.file;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.file << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.file << ": " << run.err;
        // Without a device the card's time follows the frames, as headless; a
        // device that went away had the card a buffer ahead by then.
        RunResult headless =
            RunProgram(TITLECARD_PATH, {"--headless", "--key-at", "40", "--wav", folder / "headless.wav"});
        ASSERT_EQ(headless.exit_code, 0);
        const std::string wav = ReadFile(folder / "card.wav"), expected = ReadFile(folder / "headless.wav");
        if (c.says == std::string("no sound device"))
            EXPECT_EQ(wav, expected);
        else
            EXPECT_GE(wav.size(), expected.size());
    }
}

}  // namespace
