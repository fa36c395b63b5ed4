// DOS services on the modelled PC: the print goes to the console, the exit ends the run.
#include "hw/dos.h"

#include <cstring>

#include "hw/host/run_control.h"

namespace hw {

void DosPrint(const char* dollar_terminated) {
    const char* end = std::strchr(dollar_terminated, '$');
    size_t length = end ? static_cast<size_t>(end - dollar_terminated) : std::strlen(dollar_terminated);
    host::ConsoleWrite({dollar_terminated, length});
}

void DosExit(uint8_t return_code) { host::Run().Exit(return_code); }

}  // namespace hw
