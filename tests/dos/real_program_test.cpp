// The real SPHERE.COM and TITLE.COM, unmodified, in a DOSBox window on an X server
// of the test's own, with keys typed by xdotool as a user would. DOSBox's shell
// records what each program printed and its return code; CHECK.COM records the
// keyboard interrupt's mask bit and the timer tick vector before and after.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/dos/dosbox.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

// The shell truncates a redirection target even when an IF is false, so every
// record is appended.
std::vector<std::string> CheckedRun(const std::string& program) {
    return {"CHECK.COM >> BEFORE.TXT", program + " >> OUT.TXT", "if errorlevel 1 echo failed >> RC.TXT",
            "if not errorlevel 1 echo 0 >> RC.TXT", "CHECK.COM >> AFTER.TXT"};
}

void ExpectEndedCleanly(const TempFolder& folder, const std::string& expected_output) {
    EXPECT_EQ(ReadFile(folder / "OUT.TXT"), expected_output);
    EXPECT_EQ(ReadFile(folder / "RC.TXT").substr(0, 1), "0") << ReadFile(folder / "RC.TXT");
    std::string before = ReadFile(folder / "BEFORE.TXT");
    EXPECT_NE(before.find("IRQ1 MASKED 0 INT 1C "), std::string::npos) << before;
    EXPECT_EQ(ReadFile(folder / "AFTER.TXT"), before);
}

// The program, unmodified, between two runs of CHECK.COM, in a window; `key` is
// typed `key_after` its start.
void RunWithKey(const TempFolder& folder, const std::string& com, const std::string& dos_name,
                std::chrono::seconds key_after, const std::string& key) {
    CopyInto(folder.path(), com, dos_name);
    CopyInto(folder.path(), CHECK_COM, "CHECK.COM");
    DosBoxSetup setup;
    setup.cycles = "fixed 20000";
    setup.commands = CheckedRun(dos_name);
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server";
    DosBoxResult run = RunDosBoxInWindow(folder.path(), setup, display.name(), [&](const std::string& window) {
        ASSERT_FALSE(window.empty()) << "no DOSBox window";
        // CHECK.COM's record says the program is about to start: keys typed
        // before it would wait in the shell's buffer.
        ASSERT_TRUE(WaitForFile(folder / "BEFORE.TXT", std::chrono::seconds(30)));
        std::this_thread::sleep_for(key_after);
        TypeKeys(display.name(), window, key);
        WaitForFile(folder / "AFTER.TXT", std::chrono::seconds(60));
    });
    EXPECT_TRUE(run.ended) << run.log;
}

// ESC during the fly-in: the first page is typed and erased, the sphere drops,
// the bars slide out, and the intro ends by itself with its sign-off line.
TEST(DosBoxPrograms, SphereEndsAfterEscWithTheSignOffLine) {
    TempFolder folder;
    RunWithKey(folder, SPHERE_COM, "SPHERE.COM", std::chrono::seconds(5), "Escape");
    RunResult host = RunProgram(SPHEREINTRO_BIN, {"--headless", "--esc-at", "300"});
    ASSERT_EQ(host.exit_code, 0);
    ExpectEndedCleanly(folder, WithDosLineEnds(host.out));
}

TEST(DosBoxPrograms, TitleCardEndsOnAKeyWithBurp) {
    TempFolder folder;
    RunWithKey(folder, TITLE_COM, "TITLE.COM", std::chrono::seconds(3), "space");
    ExpectEndedCleanly(folder, "- burp -\r\n");
}

// The first visible DOSBox window on the display, waiting up to 30 s for it; "" for none.
std::string DosBoxWindow(const std::string& display) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        RunResult found =
            RunProgram("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "DOSBox"}, {"DISPLAY=" + display});
        if (!found.out.empty()) return found.out.substr(0, found.out.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

// The README's lines: DOSBox with the project's settings shows each program as
// DOSBox can (SPHERE.COM's 640x400 at 4:3; DOSBox 0.74 corrects no text mode, so
// the card keeps its 720x400) and closes when the program ends; with SDL's dummy
// sound device on a machine without a sound card, and no MIDI asked for,
// nothing of ALSA's reaches the terminal.
TEST(DosBoxPrograms, TheReadmesLinesRunEachProgramAndCloseDosBoxAtItsEnd) {
    struct Case {
        const char* com;
        const char* key;
        const char* geometry;
    };
    const Case cases[] = {{SPHERE_COM, "Escape", "WIDTH=640\nHEIGHT=480\n"},
                          {TITLE_COM, "space", "WIDTH=720\nHEIGHT=400\n"}};
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string name = std::string(c.com).substr(std::string(c.com).rfind('/') + 1);
        CopyInto(folder.path(), c.com, name);
        VirtualDisplay display;
        ASSERT_FALSE(display.name().empty()) << "no X server";
        std::string geometry;
        bool closed = false;
        RunResult run = RunProgramAlongside(
            "/usr/bin/dosbox", {"-exit", "-conf", DOSBOX_CONF, folder / name},
            {"DISPLAY=" + display.name(), "HOME=" + folder.path(), "SDL_AUDIODRIVER=dummy"}, [&] {
                const std::string window = DosBoxWindow(display.name());
                if (window.empty()) return;
                // The program under way: its key now ends it.
                std::this_thread::sleep_for(std::chrono::seconds(3));
                geometry = RunProgram("/usr/bin/xdotool", {"getwindowgeometry", "--shell", window},
                                      {"DISPLAY=" + display.name()})
                               .out;
                TypeKeys(display.name(), window, c.key);
                // The intro finishes its page, flies out and fades before it ends.
                for (int waited = 0; waited < 600 && !closed; ++waited) {
                    closed = RunProgram("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "DOSBox"},
                                        {"DISPLAY=" + display.name()})
                                 .out.empty();
                    if (!closed) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
        EXPECT_NE(geometry.find(c.geometry), std::string::npos) << name << ": " << geometry;
        EXPECT_TRUE(closed) << name;
        EXPECT_EQ(run.exit_code, 0) << name << ": " << run.out << run.err;  // DOSBox closed by itself
        EXPECT_EQ((run.out + run.err).find("ALSA"), std::string::npos) << name << ": " << run.out << run.err;
    }
}

// With DOSBox's FM card and Sound Blaster turned off, the kit finds no card and
// the show runs without music to the same end.
TEST(DosBoxPrograms, TitleCardWithoutAnFmCardRunsSilentlyToBurp) {
    TempFolder folder;
    CopyInto(folder.path(), TITLE_TEST_COM, "TITTEST.COM");
    CopyInto(folder.path(), CHECK_COM, "CHECK.COM");
    DosBoxSetup setup;
    setup.fm_card = false;
    setup.commands = CheckedRun("TITTEST.COM K50");
    DosBoxResult run = RunDosBoxHeadless(folder.path(), setup);
    ASSERT_TRUE(run.ended) << run.log;
    ExpectEndedCleanly(folder, "FM card: none\r\n- burp -\r\n");
}

// On a machine without a VGA the intro says so in one line and fails, changing
// nothing (the keyboard's mask and the timer vector as they were); the title
// card, in text mode, works there in the machine's own font.
TEST(DosBoxPrograms, SphereWithoutAVgaSaysSoAndChangesNothing) {
    for (const char* machine : {"ega", "cga"}) {
        TempFolder folder;
        CopyInto(folder.path(), SPHERE_COM, "SPHERE.COM");
        CopyInto(folder.path(), TITLE_TEST_COM, "TITTEST.COM");
        CopyInto(folder.path(), CHECK_COM, "CHECK.COM");
        DosBoxSetup setup;
        setup.machine = machine;
        setup.commands = CheckedRun("SPHERE.COM");
        for (const std::string& line : CheckedRun("TITTEST.COM K50")) {
            std::string card = line;
            for (const char* file : {"BEFORE", "OUT", "RC", "AFTER"})
                if (size_t at = card.find(std::string(file) + ".TXT"); at != std::string::npos) card.insert(at, "CARD");
            setup.commands.push_back(card);
        }
        DosBoxResult run = RunDosBoxHeadless(folder.path(), setup);
        ASSERT_TRUE(run.ended) << machine << ": " << run.log;
        EXPECT_EQ(ReadFile(folder / "OUT.TXT"), "This intro needs a VGA; none was found.\r\n") << machine;
        EXPECT_EQ(ReadFile(folder / "RC.TXT").substr(0, 6), "failed") << machine;
        EXPECT_EQ(ReadFile(folder / "AFTER.TXT"), ReadFile(folder / "BEFORE.TXT")) << machine;
        EXPECT_EQ(ReadFile(folder / "CARDOUT.TXT"), "FM card: answers\r\n- burp -\r\n") << machine;
        EXPECT_EQ(ReadFile(folder / "CARDRC.TXT").substr(0, 1), "0") << machine;
    }
}

}  // namespace
