/*
 * Runs a CLI11 parse and turns what it throws into a process exit: text asked for goes to stdout,
 * a problem goes through UsageError to stderr.
 */
#include "app/cli/parse_or_exit.h"

#include <cstdio>
#include <cstdlib>

namespace host {

void AddVersionFlag(CLI::App& app) { app.set_version_flag("--version", app.get_name() + " " + PROGRAMS_VERSION); }

void ParseOrExit(CLI::App& app, int argc, char** argv) {
    // The help and version exceptions derive from CLI::ParseError, so their handlers must stand
    // before the general one.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        std::exit(0);
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        std::exit(0);
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        std::exit(0);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Line breaks become spaces to keep the problem on one line.
        for (char& c : what)
            if (c == '\n') c = ' ';
        UsageError(app, what + " (see --help)");
    }
}

void UsageError(const CLI::App& app, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), problem.c_str());
    std::exit(UsageExitCode);
}

}  // namespace host
