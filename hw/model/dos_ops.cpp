// DOS services on the modelled PC: the print goes to the console, the exit ends the run.
#include "hw/dos.h"

#include <cstddef>

#include "hw/model/run_control.h"

namespace hw {

void DosPrint(const char* dollar_terminated) {
    // The text ends at its '$'; the programs' texts carry no NUL after it, so the
    // scan is for either, never past the '$'.
    size_t length = 0;
    while (dollar_terminated[length] != '$' && dollar_terminated[length] != '\0') ++length;
    hw::model::ConsoleWrite({dollar_terminated, length});
}

void DosExit(uint8_t return_code) { hw::model::Run().Exit(return_code); }

}  // namespace hw
