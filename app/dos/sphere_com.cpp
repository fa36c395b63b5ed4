// SPHERE.COM: the intro on the real machine; it ends through DOS by itself.
#include "hw/dos/bios.h"
#include "sphereintro/entry.h"

// Called by the start stub (crt0.cpp), which the optimiser cannot see. The intro
// draws in the VGA's 640x400 16-colour mode, which an EGA or CGA would show as
// garbage: without a VGA it says so and ends, having changed nothing.
extern "C" [[gnu::used]] int DosMain() {
    if (!dos::BiosReportsVga()) {
        dos::DosPrintString("This intro needs a VGA; none was found.\r\n$");
        dos::DosTerminate(1);
    }
    IntroMain();
}
