// TITTEST.COM: the title card with the scripted key buffer and the frame dumps.
// It first says whether the music kit finds a card (the show's own start-up
// asks again and clears the screen).
#include "hw/dos.h"
#include "hw/music.h"
#include "tests/dos/frame_script.h"
#include "titlecard/entry.h"

// Called by the start stub (crt0.cpp), which the optimiser cannot see.
extern "C" [[gnu::used]] int DosMain() {
    dostest::ReadFrameScript();
    hw::DosPrint(hw::DetectCard() ? "FM card: answers\r\n$" : "FM card: none\r\n$");
    TitleCardMain();
}
