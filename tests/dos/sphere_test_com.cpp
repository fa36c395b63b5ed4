// The intro's test builds: the scripted keyboard, and what the build links for
// its retrace wait: frame dumps (SPHTEST.COM) or retrace timing (SPHCYC.COM).
#include "sphereintro/entry.h"
#include "tests/dos/frame_script.h"

// Called by the start stub (crt0.cpp), which the optimiser cannot see.
extern "C" [[gnu::used]] int DosMain() {
    dostest::ReadFrameScript();
    IntroMain();
}
