#include "base/messages.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace base {

namespace {

std::string& Name() {
    static std::string name = program_invocation_short_name;
    return name;
}

// Whether a status line is on standard error; its mutex, since messages may come
// from another thread (a sound device's).
struct StatusLine {
    std::mutex mutex;
    bool shown = false;
};

StatusLine& TheStatusLine() {
    static StatusLine line;
    return line;
}

// "Carriage return, erase to the end of the line": the terminal's line is empty again.
constexpr char EraseLine[] = "\r\x1b[K";

// `line` cut to fit a row of the terminal on standard error, one column short of
// it: a line that wrapped could not be drawn again in place. Columns are counted
// as UTF-8 characters, and a character is never cut.
std::string FitToTerminal(std::string line) {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 2) return line;
    size_t columns = 0;
    for (size_t at = 0; at < line.size(); ++at) {
        if ((static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) continue;  // within a character
        if (++columns == size.ws_col) return line.substr(0, at);
    }
    return line;
}

}  // namespace

void SetProgramName(std::string_view name) { Name() = name; }

const std::string& ProgramName() { return Name(); }

void PrintMessage(std::string_view line) {
    ClearStatusLine();
    std::string text = Name() + ": " + OneLine(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void ShowStatusLine(std::string_view text) {
    StatusLine& status = TheStatusLine();
    std::lock_guard<std::mutex> lock(status.mutex);
    std::string line = "\r" + FitToTerminal(Name() + ": " + OneLine(text)) + "\x1b[K";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    status.shown = true;
}

void ClearStatusLine() {
    StatusLine& status = TheStatusLine();
    std::lock_guard<std::mutex> lock(status.mutex);
    if (!status.shown) return;
    std::fputs(EraseLine, stderr);
    std::fflush(stderr);
    status.shown = false;
}

std::string OneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            line += c;
            continue;
        }
        static constexpr char Hex[] = "0123456789ABCDEF";
        const auto code = static_cast<unsigned char>(c);
        line += {'\\', 'x', Hex[code >> 4], Hex[code & 0x0F]};
    }
    return line;
}

}  // namespace base
