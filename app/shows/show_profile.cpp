#include "app/shows/show_profile.h"

#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"

namespace app {

void DrawScreenDosLeaves(std::span<uint8_t> rgb, bool cursor_on) {
    const hw::model::TextScreen& screen = hw::model::TheTextScreen();
    hw::model::RenderTextScreen(hw::model::TheVga(), screen.memory, rgb);
    if (cursor_on)
        hw::model::DrawTextCursor(hw::model::TheVga(), screen.memory, screen.cursor_row, screen.cursor_column,
                                  screen.cursor_shape, rgb);
}

front::LiveShowSettings LiveShowSettingsOf(const ShowProfile& profile) {
    front::LiveShowSettings settings;
    settings.title = profile.name;
    settings.frame_period = profile.frame_period;
    settings.frame = &profile.viewer_frame();
    settings.on_key = profile.key;
    settings.ending = profile.ending;
    settings.ending_width = profile.ending_width;
    settings.ending_height = profile.ending_height;
    return settings;
}

}  // namespace app
