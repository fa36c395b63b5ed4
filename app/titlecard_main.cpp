// The title card on the modelled PC: the colour text screen, the BIOS key buffer
// and an FM card, shown in a window with sound, on the terminal, or headless for
// tests and captures; or the card's screens written as ANSI art.
#include "app/interrupt_stop.h"
#include "app/process_end.h"
#include "app/show_run.h"
#include "app/titlecard_ansi.h"
#include "app/titlecard_options.h"
#include "base/messages.h"

namespace {

// --ansi and --ansi-cycle: the files, then the end of the program.
[[noreturn]] void ExportAnsiAndExit(const app::TitleCardOptions& options) {
    std::string folder = options.ansi_cycle_folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!folder.empty()) {
        if (base::Status usable = app::CheckAnsiCycleFolder(folder); !usable) app::ExitWithUsageProblem(usable);
    }
    if (!options.ansi_path.empty()) {
        if (base::Status written = app::WriteCardAnsi(options.ansi_path); !written) app::ExitWithFailure(written);
    }
    if (!folder.empty()) {
        if (base::Status written = app::WriteCardAnsiCycle(folder); !written) app::ExitWithFailure(written);
    }
    app::EndProcess(0);
}

}  // namespace

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    app::StopRunOnInterrupt();
    CLI::App cli{"Shows the board's title card with its music until a key is pressed.", "titlecard"};
    base::SetProgramName(cli.get_name());
    app::TitleCardOptions options;
    app::ExitUnlessRun(app::ParseTitleCardOptions(cli, options, argc, argv));
    if (!options.ansi_path.empty() || !options.ansi_cycle_folder.empty()) ExportAnsiAndExit(options);
    app::RunShow(app::TitleCardProfile(), options.run);
}
