#include "base/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace base {

namespace {

// A problem stays one line whatever the names in it hold: control characters
// (a newline in a file name) are shown as \xHH.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            line += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        line += escaped;
    }
    return line;
}

}  // namespace

void AddVersionFlag(CLI::App& app) { app.set_version_flag("--version", app.get_name() + " " + PROGRAMS_VERSION); }

ParseOutcome ParseArguments(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, app.help()};
    } catch (const CLI::CallForVersion& version) {
        return {false, 0, std::string(version.what()) + "\n"};
    } catch (const CLI::CallForAllHelp&) {
        return {false, 0, app.help("", CLI::AppFormatMode::All)};
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // CLI11 breaks its longer messages into lines.
        for (char& c : what)
            if (c == '\n') c = ' ';
        return UsageProblem(app, what + " (see --help)");
    }
    return {};
}

ParseOutcome UsageProblem(const CLI::App& app, const std::string& problem) {
    return {false, UsageExitCode, app.get_name() + ": " + OneLine(problem) + "\n"};
}

void ExitUnlessRun(const ParseOutcome& outcome) {
    if (outcome.run) return;
    if (outcome.exit_code != 0) {
        std::fputs(outcome.text.c_str(), stderr);
        std::exit(outcome.exit_code);
    }
    // --help, --version, --info: what was asked for must reach stdout.
    errno = 0;
    if (std::fputs(outcome.text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program_invocation_short_name,
                     errno != 0 ? std::strerror(errno) : "a write failed");
        std::exit(1);
    }
    std::exit(0);
}

void ParseOrExit(CLI::App& app, int argc, char** argv) { ExitUnlessRun(ParseArguments(app, argc, argv)); }

void UsageError(const CLI::App& app, const std::string& problem) {
    ExitUnlessRun(UsageProblem(app, problem));
    std::abort();  // not reached: a problem never lets the run go ahead
}

}  // namespace base
