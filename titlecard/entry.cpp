#include "titlecard/entry.h"

#include "hw/dos.h"
#include "hw/music.h"
#include "hw/text.h"
#include "hw/vga.h"
#include "titlecard/frame_cycle.h"
#include "titlecard/song_module.h"

namespace {

// Start line 8 below end line 0: the VGA draws no cursor at all.
const uint16_t HiddenCursorShape = 0x0800;

// A DOS "$"-terminated line.
const char ExitMessage[11] = {'-', ' ', 'b', 'u', 'r', 'p', ' ', '-', '\r', '\n', '$'};

// The BIOS keeps the key in its buffer until it is read: the peek alone would leave it for DOS.
bool KeyConsumed() {
    if (!hw::KeyWaiting()) return false;
    hw::ReadKey();
    return true;
}

}  // namespace

void TitleCardMain() {
    hw::SetVideoMode(hw::VideoModeText80x25);
    hw::SetCursorShape(HiddenCursorShape);
    if (hw::DetectCard()) hw::StartSong(SongModule, sizeof SongModule);

    do ShowCycle();
    while (!KeyConsumed());

    // The song keeps playing while the screen clears and the line is printed.
    hw::SetVideoMode(hw::VideoModeText80x25);
    hw::DosPrint(ExitMessage);
    hw::StopSong();
    hw::DosExit(0);
}
