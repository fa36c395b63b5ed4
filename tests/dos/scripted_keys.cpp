// Keys from the script instead of the keyboard, on the frames the host's options
// name: for the intro, ESC's make code 01h at port 60h as retrace K begins and its
// release 81h three retraces later; for the title card, a key in the BIOS buffer
// from retrace K on until it is read.
#include "hw/keyboard.h"
#include "hw/text.h"
#include "tests/dos/frame_script.h"

namespace {

constexpr uint8_t EscRelease = hw::EscMakeCode | hw::ReleaseBit;
constexpr uint16_t ReleaseDelayFrames = 3;
constexpr uint8_t EnterRelease = 0x9C;  // what port 60h holds when a program starts from the prompt
constexpr uint16_t SpaceKey = 0x3920;   // scan code 39h, character 20h

uint8_t next_scan_event = 0;  // even: a make, odd: its release
uint8_t last_scan_code = EnterRelease;
uint8_t keys_read = 0;

uint16_t ScanEventFrame(uint8_t event) {
    uint16_t press = dostest::KeyFrames.frames[event / 2];
    return event % 2 == 0 ? press : static_cast<uint16_t>(press + ReleaseDelayFrames);
}

}  // namespace

namespace hw {

uint8_t ReadScanCode() {
    if (next_scan_event < 2 * dostest::KeyFrames.count && ScanEventFrame(next_scan_event) <= dostest::CurrentFrame) {
        last_scan_code = next_scan_event % 2 == 0 ? hw::EscMakeCode : EscRelease;
        ++next_scan_event;
    }
    return last_scan_code;
}

bool KeyWaiting() {
    return keys_read < dostest::KeyFrames.count && dostest::KeyFrames.frames[keys_read] <= dostest::CurrentFrame;
}

uint16_t ReadKey() {
    ++keys_read;
    return SpaceKey;
}

}  // namespace hw
