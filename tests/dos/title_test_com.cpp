// TITTEST.COM: the title card with the scripted key buffer and the frame dumps.
#include "tests/dos/frame_script.h"
#include "titlecard/entry.h"

extern "C" int DosMain() {
    dostest::ReadFrameScript();
    TitleCardMain();
}
