// The program: set-up, the frame loop, tear-down. There is no other way out.
#include "sphereintro/entry.h"

#include "sphereintro/frame_loop.h"
#include "sphereintro/screen_setup.h"

void IntroMain() {
    ScreenSetup();
    FrameLoop();
    ScreenTeardown();
}
