#include "base/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <regex>

#include "base/messages.h"

namespace base {

namespace {

// CLI11's message for a problem, said the way a user reads it where CLI11 speaks
// its own terms ("1 required N missing", "argument was not expected").
std::string PlainProblem(const CLI::ParseError& error) {
    std::string what = error.what();
    // CLI11 breaks its longer messages into lines.
    for (char& c : what)
        if (c == '\n') c = ' ';
    static const std::regex missing_value(R"((\S+): \d+ required (\S+) missing)");
    static const std::regex not_expected(R"(The following arguments? (was|were) not expected: (.*))");
    std::smatch match;
    if (std::regex_match(what, match, missing_value)) return match[1].str() + " needs a value: " + match[2].str();
    if (std::regex_match(what, match, not_expected)) {
        const std::string words = match[2];
        if (match[1] == "were") return "unexpected arguments: " + words;
        return (words.front() == '-' ? "unknown option " : "unexpected argument ") + words;
    }
    return what;
}

}  // namespace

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
        return UsageProblem(Failure(PlainProblem(e) + " (see --help)"));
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
