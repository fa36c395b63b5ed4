// The title card's profile: the colour text screen, the BIOS key buffer, and
// the FM card that plays its song.
#include <array>
#include <optional>

#include "app/shows/show_profile.h"
#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "titlecard/entry.h"
#include "titlecard/frame_cycle.h"

namespace app {

namespace {

class TextFrame : public front::FrameSource {
public:
    front::Picture Rgb() override {
        std::span<const uint8_t> rgb = cache_.Render(hw::model::TheVga(), hw::model::TheTextScreen().memory);
        // The cells the cache drew again, a box of them a row.
        size_t areas = 0;
        for (int row = 0; row < hw::model::TextScreen::Rows; ++row) {
            const hw::model::CellSpan& cells = cache_.drawn()[size_t(row)];
            if (cells.empty()) continue;
            drawn_[areas++] = {cells.first * hw::model::TextCellWidth, row * hw::model::TextCellHeight,
                               (cells.last - cells.first + 1) * hw::model::TextCellWidth, hw::model::TextCellHeight};
        }
        return {hw::model::TextPictureWidth, hw::model::TextPictureHeight, rgb, &cache_, cache_.version(),
                std::span<const front::PictureArea>(drawn_.data(), areas)};
    }
    const front::TextCells* Text() override {
        const hw::model::Vga& vga = hw::model::TheVga();
        cells_.emplace(front::TextCells{hw::model::TheTextScreen().memory, {}});
        for (int index = 0; index < 16; ++index) cells_->colours[size_t(index)] = hw::model::TextColour(vga, index);
        return &*cells_;
    }

private:
    hw::model::TextPictureCache cache_;
    std::array<front::PictureArea, hw::model::TextScreen::Rows> drawn_;
    std::optional<front::TextCells> cells_;
};

front::FrameSource& ViewerFrame() {
    static TextFrame frame;
    return frame;
}

std::vector<uint8_t> Dump() { return hw::model::TextDump(hw::model::TheTextScreen()); }

void Picture(std::span<uint8_t> rgb) {
    hw::model::RenderTextScreen(hw::model::TheVga(), hw::model::TheTextScreen().memory, rgb);
}

// The keyboard interrupt stores each press, typematic repeats included, in the BIOS buffer.
void StoreKey(const front::KeyEvent& key) {
    if (!key.pressed) return;
    if (uint16_t word = hw::model::BiosKeyWord(key.scan_code, key.ascii); word != 0)
        hw::model::TheBiosKeyBuffer().Push(word);
}

void PressSpace(uint64_t frame) {
    hw::model::Run().At(frame, [] { hw::model::TheBiosKeyBuffer().Push(hw::model::SpaceKey); });
}

}  // namespace

const ShowProfile& TitleCardProfile() {
    static const ShowProfile profile{
        .name = "titlecard",
        .frame_period = hw::model::TextFrame,
        .picture_width = hw::model::TextPictureWidth,
        .picture_height = hw::model::TextPictureHeight,
        .text_screen = true,
        .has_card = true,
        .entry = TitleCardMain,
        .dump = Dump,
        .picture = Picture,
        .palette_picture = nullptr,
        .viewer_frame = ViewerFrame,
        .trace_line = nullptr,
        .key = StoreKey,
        .scripted_key = PressSpace,
        .scripted_release_frames = 0,
        .held_key = nullptr,
        .frames_without_end = 0,
        // The highlight's cycle: frame 45 shows frame 1's screen again, and so on.
        .loop_frames = uint64_t(FrameOrderLength) * RetracesPerFrame,
        .ending = DrawScreenDosLeaves,
        .ending_width = hw::model::TextPictureWidth,
        .ending_height = hw::model::TextPictureHeight,
    };
    return profile;
}

}  // namespace app
