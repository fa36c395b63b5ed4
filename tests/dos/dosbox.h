// DOSBox runs of the build's DOS programs, each in a folder of its own that DOSBox
// mounts as drive C:. Every run has a time limit; a run past it is killed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct DosBoxSetup {
    std::string machine = "vgaonly";  // the only machine type that draws 9-dot text
    std::string cycles = "max";
    bool fm_card = true;                // an AdLib-compatible OPL at 388h
    bool sound = false;                 // the mixer (needed only for the FM card's capture)
    std::vector<std::string> commands;  // the [autoexec] lines run on C:, before "exit"
    std::chrono::seconds time_limit{120};
};

struct DosBoxResult {
    bool ended = false;  // DOSBox ran its commands and exited within the time limit
    std::string log;     // what DOSBox printed
};

// Without a display (SDL's dummy video driver).
DosBoxResult RunDosBoxHeadless(const std::string& folder, const DosBoxSetup& setup);

// In a window on an X display, with `meanwhile` run once DOSBox's window is up
// (it is handed the window's id).
DosBoxResult RunDosBoxInWindow(const std::string& folder, const DosBoxSetup& setup, const std::string& display,
                               const std::function<void(const std::string& window)>& meanwhile);

// xdotool on that display: focuses the window and types the keys (xdotool's key
// names, "Escape", "space", "ctrl+alt+F7").
void TypeKeys(const std::string& display, const std::string& window, const std::string& keys);

// Waits until `path` exists or `limit` has passed; whether it exists.
bool WaitForFile(const std::string& path, std::chrono::seconds limit);

// The commands with a line before them that leaves the file StartedMark: the
// program is about to start (keys typed before would wait in the shell's buffer).
constexpr char StartedMark[] = "STARTED.TXT";
std::vector<std::string> StartedThen(const std::string& command);

// Copies a file of the build into the folder under the given DOS name.
void CopyInto(const std::string& folder, const std::string& source, const std::string& dos_name);
