// The sphere intro's profile: the planar graphics, the keyboard controller's
// port, and ESC as its one key.
#include <charconv>
#include <string>

#include "app/shows/show_profile.h"
#include "hw/model/keyboard/keyboard_controller.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/graphics_picture_cache.h"
#include "hw/model/vga/screen_dumps.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/vga.h"
#include "sphereintro/entry.h"

namespace app {

namespace {

// An ESC pressed from a script is let go this many retraces later.
constexpr uint32_t EscReleaseDelayFrames = 3;
// Without ESC the intro never ends: 205 frames of opening, 200 of fly-in, then
// pages of 1042 frames for ever. One full cycle of the text is four pages.
constexpr uint64_t OneCycleFrames = 205 + 200 + 4 * 1042;

class GraphicsFrame : public front::FrameSource {
public:
    front::Picture Rgb() override {
        std::span<const uint8_t> rgb = cache_.Render(hw::model::TheVga());
        return {hw::model::GraphicsPictureWidth, hw::model::GraphicsPictureHeight, rgb, &cache_, cache_.version(), {}};
    }

private:
    hw::model::GraphicsPictureCache cache_;
};

front::FrameSource& ViewerFrame() {
    static GraphicsFrame frame;
    return frame;
}

std::vector<uint8_t> Dump() { return hw::model::GraphicsDump(hw::model::TheVga()); }

void Picture(std::span<uint8_t> rgb) { hw::model::RenderGraphicsPicture(hw::model::TheVga(), rgb); }

void PalettePicture(std::span<uint8_t> packed, std::span<uint8_t> palette_rgb) {
    hw::model::RenderGraphicsIndices(hw::model::TheVga(), packed, palette_rgb);
}

// "F START R0 G0 B0": the frame, the latched start address, DAC entry 0, in decimal.
std::string TraceLine(uint64_t frame) {
    const hw::model::Vga& vga = hw::model::TheVga();
    const hw::model::Rgb6 background = vga.dac(0);
    char line[64];
    char* end = std::to_chars(line, line + 20, frame).ptr;
    for (unsigned value : {unsigned(vga.latched_start()), unsigned(background.red), unsigned(background.green),
                           unsigned(background.blue)}) {
        *end++ = ' ';
        end = std::to_chars(end, end + 5, value).ptr;
    }
    *end++ = '\n';
    return std::string(line, end);
}

// The keyboard sends the key's set-1 code, after its prefix, to port 60h.
void TypeKey(const front::KeyEvent& key) {
    hw::model::KeyboardController& keyboard = hw::model::TheKeyboardController();
    if (key.extended) keyboard.Receive(hw::model::ExtendedPrefix);
    keyboard.Receive(key.pressed ? key.scan_code : uint8_t(key.scan_code | hw::ReleaseBit));
}

void PressEsc(uint64_t frame) {
    hw::model::KeyboardController& keyboard = hw::model::TheKeyboardController();
    hw::model::Run().At(frame, [&keyboard] { keyboard.Receive(hw::EscMakeCode); });
    hw::model::Run().At(frame + EscReleaseDelayFrames,
                        [&keyboard] { keyboard.Receive(hw::EscMakeCode | hw::ReleaseBit); });
}

// ESC held down before the intro starts, and never let go.
void HoldEsc() { hw::model::TheKeyboardController().Receive(hw::EscMakeCode); }

}  // namespace

const ShowProfile& IntroProfile() {
    static const ShowProfile profile{
        .name = "sphereintro",
        .frame_period = hw::model::GraphicsFrame,
        .picture_width = hw::model::GraphicsPictureWidth,
        .picture_height = hw::model::GraphicsPictureHeight,
        .text_screen = false,
        .has_card = false,
        .entry = IntroMain,
        .dump = Dump,
        .picture = Picture,
        .palette_picture = PalettePicture,
        .viewer_frame = ViewerFrame,
        .trace_line = TraceLine,
        .key = TypeKey,
        .scripted_key = PressEsc,
        .scripted_release_frames = EscReleaseDelayFrames,
        .held_key = HoldEsc,
        .frames_without_end = OneCycleFrames,
        .loop_frames = 0,
        .ending = DrawScreenDosLeaves,
        .ending_width = hw::model::TextPictureWidth,
        .ending_height = hw::model::TextPictureHeight,
    };
    return profile;
}

}  // namespace app
