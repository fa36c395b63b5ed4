// The sphere intro on the modelled PC: its command line, then the show.
#include "app/interrupt_stop.h"
#include "app/process_end.h"
#include "app/show_run.h"
#include "app/sphereintro_options.h"
#include "base/messages.h"

int main(int argc, char** argv) {
    // First, so that no signal finds a temporary file of the output checks without its handler.
    app::StopRunOnInterrupt();
    CLI::App cli{"The sphere intro: a turning sphere of dots and pages of text on a VGA, until ESC.", "sphereintro"};
    base::SetProgramName(cli.get_name());
    app::ShowRun run;
    app::ExitUnlessRun(app::ParseIntroOptions(cli, run, argc, argv));
    app::RunShow(app::IntroProfile(), run);
}
