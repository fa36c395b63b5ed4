#include "base/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/messages.h"

namespace base {

void AddVersionFlag(CLI::App& app) { app.set_version_flag("--version", app.get_name() + " " + PROGRAMS_VERSION); }

ParseOutcome ParseArguments(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {false, app.help(), {}};
    } catch (const CLI::CallForVersion& version) {
        return {false, std::string(version.what()) + "\n", {}};
    } catch (const CLI::CallForAllHelp&) {
        return {false, app.help("", CLI::AppFormatMode::All), {}};
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // CLI11 breaks its longer messages into lines.
        for (char& c : what)
            if (c == '\n') c = ' ';
        return UsageProblem(Failure(what + " (see --help)"));
    }
    return {};
}

ParseOutcome UsageProblem(Status problem) { return {false, "", std::move(problem)}; }

int Conclude(const ParseOutcome& outcome) {
    if (!outcome.problem.ok()) {
        PrintMessage(outcome.problem.problem());
        return UsageExitCode;
    }
    // --help, --version, --info: what was asked for must reach stdout.
    errno = 0;
    if (std::fputs(outcome.text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        PrintMessage(std::string("cannot write to standard output: ") +
                     (errno != 0 ? std::strerror(errno) : "a write failed"));
        return 1;
    }
    return 0;
}

}  // namespace base
