// The picture caches the window and the recording draw from: after every change
// to the display the cached picture is the picture drawn whole, and its version
// moves when that picture changed and stays when nothing it shows did (the window
// copies and compares the picture only when it moved).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hw/model/vga/graphics_picture.h"
#include "hw/model/vga/graphics_picture_cache.h"
#include "hw/model/vga/text_picture.h"
#include "hw/model/vga/text_screen.h"
#include "hw/model/vga/vga.h"
#include "hw/vga.h"

namespace hw::model {
namespace {

// Two tests replay a table of named steps on one Vga, one TextScreen and one cache, so each step
// starts from what the earlier ones left and their order matters. After each step the cache
// renders first, a full drawing into a separate buffer is compared with it byte for byte, and the
// cache's version is compared with that of the step before. The last test looks at the spans of
// cells the text cache reports after each Render. The small setters reach the display through its
// ports, as a program would.
struct Step {
    std::string name;
    std::function<void(Vga&, TextScreen&)> change;
    bool picture_changes;
};

// A word written to the index port carries the register number in its low byte and the value in
// its high byte: mask 0x02 goes out as 0x02 above the index. The mask stays set for later writes
// to memory.
void SetMapMask(Vga& vga, uint8_t mask) { vga.OutWord(hw::SequencerIndexPort, uint16_t(mask << 8 | hw::SeqMapMask)); }

// One write of the index serves all three components, because the DAC takes red, green and blue in
// turn from the data port. The same level in each gives a grey, from 0 to 63.
void SetDac(Vga& vga, uint8_t entry, uint8_t level) {
    vga.Out(hw::DacWriteIndexPort, entry);
    for (int component = 0; component < 3; ++component) vga.Out(hw::DacDataPort, level);
}

// The offset is split over two registers: 32000 is 0x7D00, so the high register gets 0x7D and the
// low one 0x00. The new start shows only once it is latched at the retrace, hence the last call.
void SetStartAndLatch(Vga& vga, uint16_t offset) {
    vga.OutWord(hw::CrtcIndexPort, uint16_t((offset & 0xFF00) | hw::CrtcStartAddressHigh));
    vga.OutWord(hw::CrtcIndexPort, uint16_t(offset << 8 | hw::CrtcStartAddressLow));
    vga.LatchAtRetrace();
}

TEST(PictureCache, GraphicsPictureIsTheWholeDrawingAndItsVersionMovesOnlyWithIt) {
    constexpr uint16_t SecondPage = 32000;
    // The dot at byte 803 is on row 10, in plane 1 only, so it has colour 2. The mask still holds
    // for the hidden page's dot on row 1, which is why showing that page moves the dot and
    // changing colour 2 then alters the picture.
    const std::vector<Step> steps = {
        {"nothing drawn yet", [](Vga&, TextScreen&) {}, true},  // the first picture
        {"no change", [](Vga&, TextScreen&) {}, false},
        {"a dot on the page shown",
         [](Vga& vga, TextScreen&) {
             SetMapMask(vga, 0x02);
             vga.WriteMemory(80 * 10 + 3, 0x10);
         },
         true},
        {"a dot on the page not shown", [](Vga& vga, TextScreen&) { vga.WriteMemory(SecondPage + 80, 0x01); }, false},
        {"the other page shown", [](Vga& vga, TextScreen&) { SetStartAndLatch(vga, SecondPage); }, true},
        {"a DAC entry no palette register selects", [](Vga& vga, TextScreen&) { SetDac(vga, 200, 63); }, false},
        {"the colour of a shown pixel", [](Vga& vga, TextScreen&) { SetDac(vga, vga.DacEntryOf(2), 20); }, true},
        {"back to the first page", [](Vga& vga, TextScreen&) { SetStartAndLatch(vga, 0); }, true},
    };
    Vga vga;
    TextScreen text;
    vga.SetMode(hw::VideoModeGraphics640x200);
    GraphicsPictureCache cache;
    // No picture has version 0: the first step expects the version to differ from it after the
    // first Render.
    uint64_t version = 0;
    std::vector<uint8_t> whole(GraphicsPictureBytes);
    for (const Step& step : steps) {
        step.change(vga, text);
        std::span<const uint8_t> cached = cache.Render(vga);
        RenderGraphicsPicture(vga, whole);
        EXPECT_TRUE(std::equal(cached.begin(), cached.end(), whole.begin())) << step.name;
        EXPECT_EQ(cache.version() != version, step.picture_changes) << step.name;
        version = cache.version();
    }
}

TEST(PictureCache, TextPictureIsTheWholeDrawingAndItsVersionMovesOnlyWithIt) {
    // Cell 81 is row 1, column 1, with its character at byte 162 and its attribute at 163.
    // Attribute 0x1E has colour 1 as its background, so the last step changes a colour that is on
    // the screen.
    const std::vector<Step> steps = {
        {"the first picture", [](Vga&, TextScreen&) {}, true},
        {"no change", [](Vga&, TextScreen&) {}, false},
        {"a character", [](Vga&, TextScreen& text) { text.memory[2 * 81] = 'A'; }, true},
        {"the same character again", [](Vga&, TextScreen& text) { text.memory[2 * 81] = 'A'; }, false},
        {"an attribute", [](Vga&, TextScreen& text) { text.memory[2 * 81 + 1] = 0x1E; }, true},
        {"a DAC entry no text colour uses", [](Vga& vga, TextScreen&) { SetDac(vga, 100, 63); }, false},
        {"a text colour", [](Vga& vga, TextScreen&) { SetDac(vga, vga.DacEntryOf(1), 30); }, true},
    };
    Vga vga;
    TextScreen text;
    TextPictureCache cache;
    uint64_t version = 0;
    std::vector<uint8_t> whole(size_t(TextPictureWidth) * TextPictureHeight * 3);
    for (const Step& step : steps) {
        step.change(vga, text);
        std::span<const uint8_t> cached = cache.Render(vga, text.memory);
        RenderTextScreen(vga, text.memory, whole);
        EXPECT_TRUE(std::equal(cached.begin(), cached.end(), whole.begin())) << step.name;
        EXPECT_EQ(cache.version() != version, step.picture_changes) << step.name;
        version = cache.version();
    }
}

TEST(PictureCache, TextPictureSaysWhichCellsItDrewAgain) {
    Vga vga;
    TextScreen text;
    TextPictureCache cache;
    // Both ends of a span are inclusive: a full row is 0 to 79, and a single cell has first equal
    // to last.
    auto drawn = [&cache](int row) { return std::pair{cache.drawn()[size_t(row)].first, cache.drawn()[size_t(row)].last}; };
    auto drawn_rows = [&cache] {
        int rows = 0;
        for (const CellSpan& span : cache.drawn()) rows += !span.empty();
        return rows;
    };
    cache.Render(vga, text.memory);
    EXPECT_EQ(drawn_rows(), TextScreen::Rows) << "the first picture draws every cell";
    EXPECT_EQ(drawn(24), std::pair(0, 79));

    text.memory[2 * (80 + 1)] = 'A';            // row 1, column 1
    text.memory[2 * (80 + 5) + 1] = 0x1E;       // row 1, column 5
    text.memory[2 * (24 * 80 + 79)] = 'Z';      // the last cell
    // A row has one span from its first changed cell to its last, so changes in columns 1 and 5
    // give 1 to 5, with the unchanged cells between them included.
    cache.Render(vga, text.memory);
    EXPECT_EQ(drawn_rows(), 2);
    EXPECT_EQ(drawn(1), std::pair(1, 5));
    EXPECT_EQ(drawn(24), std::pair(79, 79));

    cache.Render(vga, text.memory);
    EXPECT_EQ(drawn_rows(), 0) << "nothing changed";

    // No cell's bytes change here, yet every row is expected again: a new text colour redraws the
    // whole screen, not just the cells that use it.
    SetDac(vga, vga.DacEntryOf(1), 30);
    cache.Render(vga, text.memory);
    EXPECT_EQ(drawn_rows(), TextScreen::Rows) << "a text colour changed";
}

}  // namespace
}  // namespace hw::model
