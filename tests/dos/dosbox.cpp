#include "tests/dos/dosbox.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string ConfigText(const std::string& folder, const DosBoxSetup& setup) {
    std::string text;
    text += "[sdl]\noutput=surface\nautolock=false\n";
    text += "[dosbox]\nmachine=" + setup.machine + "\ncaptures=" + folder + "/capture\n";
    text += "[render]\nframeskip=0\naspect=false\nscaler=none\n";
    text += "[cpu]\ncore=normal\ncputype=386\ncycles=" + setup.cycles + "\n";
    text += std::string("[mixer]\nnosound=") + (setup.sound ? "false" : "true") + "\n";
    if (!setup.fm_card) text += "[sblaster]\nsbtype=none\noplmode=none\n";
    text += "[speaker]\npcspeaker=false\n";
    text += "[autoexec]\nmount c " + folder + "\nc:\n";
    for (const std::string& command : setup.commands) text += command + "\n";
    text += "exit\n";
    return text;
}

// DOSBox keeps its own settings under $HOME: the run's folder stands in for it.
DosBoxResult RunDosBox(const std::string& folder, const DosBoxSetup& setup, const std::vector<std::string>& env_extra,
                       const std::function<void(pid_t)>& meanwhile) {
    std::string config = folder + "/dosbox.conf";
    std::ofstream(config) << ConfigText(folder, setup);
    std::string log = folder + "/dosbox.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> env_text{"HOME=" + folder, "SDL_AUDIODRIVER=dummy"};
    env_text.insert(env_text.end(), env_extra.begin(), env_extra.end());
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("HOME=", 0) && entry.rfind("DISPLAY=", 0) && entry.rfind("SDL_", 0)) env_text.push_back(entry);
    }
    std::vector<char*> env;
    for (std::string& entry : env_text) env.push_back(entry.data());
    env.push_back(nullptr);
    std::vector<std::string> args{"/usr/bin/dosbox", "-conf", config, "-noconsole"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    DosBoxResult result;
    if (!started) return result;
    Clock::time_point give_up = Clock::now() + setup.time_limit;
    if (meanwhile) meanwhile(pid);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.log = ReadFile(log);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.ended = WIFEXITED(status);
    result.log = ReadFile(log);
    return result;
}

// The first window of that process, once it is mapped.
std::string WindowOf(const std::string& display, pid_t pid) {
    Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < give_up) {
        RunResult found = RunProgram("/usr/bin/xdotool", {"search", "--onlyvisible", "--pid", std::to_string(pid)},
                                     {"DISPLAY=" + display});
        if (found.exit_code == 0 && !found.out.empty()) return found.out.substr(0, found.out.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

}  // namespace

DosBoxResult RunDosBoxHeadless(const std::string& folder, const DosBoxSetup& setup) {
    return RunDosBox(folder, setup, {"SDL_VIDEODRIVER=dummy"}, nullptr);
}

DosBoxResult RunDosBoxInWindow(const std::string& folder, const DosBoxSetup& setup, const std::string& display,
                               const std::function<void(const std::string& window)>& meanwhile) {
    return RunDosBox(folder, setup, {"DISPLAY=" + display}, [&](pid_t pid) { meanwhile(WindowOf(display, pid)); });
}

void TypeKeys(const std::string& display, const std::string& window, const std::string& keys) {
    RunProgram("/usr/bin/xdotool", {"windowfocus", "--sync", window}, {"DISPLAY=" + display});
    RunProgram("/usr/bin/xdotool", {"key", "--delay", "60", keys}, {"DISPLAY=" + display});
}

bool WaitForFile(const std::string& path, std::chrono::seconds limit) {
    Clock::time_point give_up = Clock::now() + limit;
    while (!FileExists(path) && Clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return FileExists(path);
}

std::vector<std::string> StartedThen(const std::string& command) {
    return {std::string("echo started >> ") + StartedMark, command};
}

void CopyInto(const std::string& folder, const std::string& source, const std::string& dos_name) {
    std::filesystem::copy_file(source, folder + "/" + dos_name, std::filesystem::copy_options::overwrite_existing);
}
