// SPHTEST.COM: the intro with the scripted keyboard and the frame dumps.
#include "sphereintro/entry.h"
#include "tests/dos/frame_script.h"

extern "C" int DosMain() {
    dostest::ReadFrameScript();
    IntroMain();
}
