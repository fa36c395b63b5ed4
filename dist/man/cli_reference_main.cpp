// cli_reference: a program's man page and shell completions, made from the
// program's own option definitions (the same ones its --help shows) and the
// page's hand-written source. Exit code 1 when a file cannot be read or written
// or the source is faulty, 2 for a bad command line.
#include <CLI/CLI.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "dist/man/completion.h"
#include "dist/man/man_page.h"
#include "dist/man/program_options.h"
#include "base/atomic_file.h"
#include "base/command_line.h"
#include "base/messages.h"

namespace {

bool ReadText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    *text = bytes.str();
    return in.good() || in.eof();
}

bool Write(const std::string& path, const std::string& text) {
    if (path.empty()) return true;
    base::Status written = base::WriteWholeFile(path, text);
    if (!written) base::PrintMessage(written.problem());
    return written.ok();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"cli_reference: a program's man page and shell completions, from its options", "cli_reference"};
    dist::PageFacts facts;
    std::string source_path, man_path, bash_path, zsh_path;
    app.add_option("PROGRAM", facts.program, "sphereintro, titlecard or hscplay")->required();
    app.add_option("--source", source_path, "the page's hand-written source (roff with @MARKERS@)");
    app.add_option("--version-text", facts.version, "the release's version");
    app.add_option("--date", facts.date, "the release's date, YYYY-MM-DD");
    app.add_option("--data-dir", facts.data_dir, "the installed data's folder");
    app.add_option("--man", man_path, "write the man page to PATH (needs --source)")->needs("--source");
    app.add_option("--bash", bash_path, "write the bash completion to PATH");
    app.add_option("--zsh", zsh_path, "write the zsh completion to PATH");
    if (base::ParseOutcome parsed = base::ParseArguments(app, argc, argv); !parsed.run) return base::Conclude(parsed);
    base::SetProgramName(app.get_name());

    CLI::App program{"", facts.program};
    if (!dist::DeclareProgramOptions(facts.program, program))
        return base::Conclude(base::UsageProblem(base::Failure(facts.program + " is no program of ours")));
    const std::vector<dist::OptionFacts> options = dist::OptionsOf(program);

    if (!man_path.empty()) {
        std::string source, problem;
        if (!ReadText(source_path, &source)) {
            base::PrintMessage("cannot read " + source_path);
            return 1;
        }
        std::string page = dist::ManPage(source, options, facts, &problem);
        if (page.empty()) {
            base::PrintMessage(source_path + ": " + problem);
            return 1;
        }
        if (!Write(man_path, page)) return 1;
    }
    bool written = Write(bash_path, bash_path.empty() ? "" : dist::BashCompletion(facts.program, options)) &&
                   Write(zsh_path, zsh_path.empty() ? "" : dist::ZshCompletion(facts.program, options));
    return written ? 0 : 1;
}
