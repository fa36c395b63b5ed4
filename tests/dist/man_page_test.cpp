// The man pages against the programs they describe: every option --help lists
// is on the page; every key the window and hscplay act on is named in KEYS, found
// by asking the programs' own key functions about every key there is; every exit
// code a program ends with, each provoked here, is in EXIT STATUS; and the pages
// pass the man page linters.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/hscplay/listener_keys.h"
#include "front/host_keys.h"
#include "front/sdl/sdl_keys.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace {

struct Program {
    std::string name;
    std::string binary;
    std::string page;  // the page's roff source, as the build makes it
};

const std::vector<Program>& Programs() {
    static const std::vector<Program> programs = {
        {"sphereintro", SPHEREINTRO_BIN, MAN_DIR "/man6/sphereintro.6"},
        {"titlecard", TITLECARD_BIN, MAN_DIR "/man6/titlecard.6"},
        {"hscplay", HSCPLAY_BIN, MAN_DIR "/man1/hscplay.1"},
    };
    return programs;
}

// The page's text as a reader sees it, near enough: font changes and the
// characters roff escapes shown as the characters, the lines joined.
std::string Shown(const std::string& roff) {
    std::string text = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    text = std::regex_replace(text, std::regex(R"(\\e)"), "\\");
    text = std::regex_replace(text, std::regex(R"(\\&)"), "");
    text = std::regex_replace(text, std::regex("\n\\.(B|I|BR|IR|RB) "), " ");
    text = std::regex_replace(text, std::regex("\""), "");
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The text of the page's section NAME, up to the next section.
std::string Section(const Program& program, const std::string& name) {
    const std::string page = ReadFile(program.page);
    const size_t start = page.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return "";
    const size_t end = page.find("\n.SH ", start + 1);
    return Shown(page.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

TEST(ManPages, ListEveryOptionTheProgramsHelpShows) {
    for (const Program& program : Programs()) {
        RunResult help = RunProgram(program.binary, {"--help"});
        ASSERT_EQ(help.exit_code, 0) << program.name;
        const std::string options = Section(program, "OPTIONS");
        std::set<std::string> listed;
        static const std::regex option_line(R"((^|\n)\s+(-h,)?(--[a-z-]+))");
        for (std::sregex_iterator it(help.out.begin(), help.out.end(), option_line), end; it != end; ++it)
            listed.insert((*it)[3]);
        EXPECT_GE(listed.size(), 10u) << program.name;
        for (const std::string& option : listed)
            EXPECT_NE(options.find(option + " "), std::string::npos) << program.name << "'s page lacks " << option;
    }
}

// The rules every output file keeps are the page's to tell (--help leaves them out).
TEST(ManPages, TellTheRulesOfOutputFiles) {
    for (const Program& program : Programs()) {
        const std::string files = Section(program, "OUTPUT FILES");
        for (const char* rule : {".NAME.partial-XXXXXX", "renamed onto the target", "symbolic link", "keeps its mode",
                                 "/dev/stdout"})
            EXPECT_NE(files.find(rule), std::string::npos) << program.name << ": " << rule;
    }
}

// The window's own keys, by the names the pages give them.
TEST(ManPages, NameEveryKeyTheWindowKeeps) {
    struct Named {
        SDL_Scancode key;
        bool alt, ctrl;
        const char* name;
    };
    const Named names[] = {
        {SDL_SCANCODE_RETURN, true, false, "Alt+Enter"}, {SDL_SCANCODE_KP_ENTER, true, false, "Alt+Enter"},
        {SDL_SCANCODE_F11, false, false, "F11"},         {SDL_SCANCODE_F5, false, true, "Ctrl+F5"},
        {SDL_SCANCODE_F12, false, false, "F12"},         {SDL_SCANCODE_PAUSE, false, false, "Pause"},
    };
    const std::pair<int, std::string> modifiers[] = {
        {KMOD_NONE, ""},      {KMOD_LALT, "alt"}, {KMOD_RALT, "alt"}, {KMOD_LCTRL, "ctrl"},
        {KMOD_RCTRL, "ctrl"}, {KMOD_LSHIFT, ""},  {KMOD_LGUI, ""},
    };
    std::set<std::string> kept;
    for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
        for (const auto& [mods, held] : modifiers) {
            if (front::HostKeyOf(front::ToPcKey(SDL_Scancode(key), SDL_Keymod(mods), true, false)) == front::HostKey::None) continue;
            const Named* named = nullptr;
            for (const Named& n : names)
                if (n.key == key && (!n.alt || held == "alt") && (!n.ctrl || held == "ctrl")) named = &n;
            ASSERT_NE(named, nullptr) << "the window keeps scan code " << key << " with " << mods
                                      << ", which this test has no name for";
            kept.insert(named->name);
        }
    }
    EXPECT_EQ(kept.size(), 5u);
    for (const Program& program : Programs()) {
        if (program.name == "hscplay") continue;
        const std::string keys = Section(program, "KEYS");
        for (const std::string& name : kept)
            EXPECT_NE(keys.find(name), std::string::npos) << program.name << "'s page lacks " << name;
    }
    // The programs' own keys: the intro acts on Escape alone, the card on any key,
    // on a terminal too, where Ctrl-C and Ctrl-\ are signals and Ctrl-Z is a key.
    EXPECT_NE(Section(Programs()[0], "KEYS").find("Escape ends the intro"), std::string::npos);
    const std::string card_keys = Section(Programs()[1], "KEYS");
    for (const char* name : {"any other key ends the card", "On a terminal", "any key ends the card", "Ctrl-C",
                             "Ctrl-\\", "Ctrl-Z is a key"})
        EXPECT_NE(card_keys.find(name), std::string::npos) << "titlecard's page lacks " << name;
}

TEST(ManPages, NameEveryKeyHscplayActsOn) {
    const std::map<app::ListenerKey, std::string> names = {
        {app::ListenerKey::Pause, "space"},
        {app::ListenerKey::Quit, "q"},
        {app::ListenerKey::Previous, "left"},
        {app::ListenerKey::Next, "right"},
    };
    std::set<std::string> acted_on;
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const app::ListenerKey key = app::ListenerKeyOf(uint16_t(word));
        if (key == app::ListenerKey::None) continue;
        if (key >= app::ListenerKey::Mute1 && key <= app::ListenerKey::Mute9) {
            acted_on.insert("1 to 9");
            continue;
        }
        ASSERT_TRUE(names.count(key)) << "hscplay acts on BIOS word " << word << ", which this test has no name for";
        acted_on.insert(names.at(key));
    }
    EXPECT_EQ(acted_on.size(), 5u);
    const std::string keys = Section(Programs()[2], "KEYS");
    for (const std::string& name : acted_on)
        EXPECT_NE(keys.find(" " + name + " "), std::string::npos) << "hscplay's page lacks " << name;
}

// Starts the program with a sound device that plays nowhere, waits, stops it
// with SIGTERM; the signal that ended it (0: it was not a signal).
int EndSignalAfterSigterm(const Program& program, const std::vector<std::string>& args) {
    std::vector<std::string> words = {program.binary};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(ManPages, ListEveryExitCodeTheProgramsEndWith) {
    for (const Program& program : Programs()) {
        // Each way out, provoked: a run that goes well, standard output that
        // cannot be written, a bad command line, and a stop signal.
        EXPECT_EQ(RunProgram(program.binary, {"--version"}).exit_code, 0) << program.name;
        EXPECT_EQ(RunProgram("/bin/sh", {"-c", program.binary + " --version >/dev/full"}).exit_code, 1) << program.name;
        EXPECT_EQ(RunProgram(program.binary, {"--no-such-option"}).exit_code, 2) << program.name;
        const std::vector<std::string> endless =
            program.name == "hscplay" ? std::vector<std::string>{} : std::vector<std::string>{"--headless"};
        EXPECT_EQ(EndSignalAfterSigterm(program, endless), SIGTERM) << program.name;

        const std::string page = ReadFile(program.page);
        const size_t start = page.find(".SH EXIT STATUS\n");
        ASSERT_NE(start, std::string::npos) << program.name;
        const std::string codes = page.substr(start, page.find("\n.SH ", start + 1) - start);
        for (const char* code : {"\n.B 0\n", "\n.B 1\n", "\n.B 2\n"})
            EXPECT_NE(codes.find(code), std::string::npos) << program.name << "'s page lacks exit code " << code;
        for (const char* signal_name : {"SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE", "ends by that signal"})
            EXPECT_NE(Shown(codes).find(signal_name), std::string::npos) << program.name << ": " << signal_name;
    }
}

TEST(ManPages, PassTheLinters) {
    for (const Program& program : Programs()) {
        RunResult groff = RunProgram("/usr/bin/groff", {"-ww", "-z", "-man", program.page});
        EXPECT_EQ(groff.exit_code, 0) << program.name;
        EXPECT_EQ(groff.err, "") << program.name;
        if (!FileExists("/usr/bin/mandoc")) continue;  // scripts/install-deps test installs it
        RunResult mandoc = RunProgram("/usr/bin/mandoc", {"-T", "lint", program.page});
        EXPECT_EQ(mandoc.exit_code, 0) << program.name;
        EXPECT_EQ(mandoc.out + mandoc.err, "") << program.name;
    }
}

}  // namespace
