// The text layer: glyph cells of 16 x 17 pixels copied into plane 3 of both pages
// right after the retrace, so the visible page changes while the beam is up.
#include "sphereintro/text_pages.h"

#include "hw/vga.h"
#include "sphereintro/loop_state.h"
#include "sphereintro/glyphs.h"
#include "sphereintro/page_layout.h"

uint16_t TextIndex = 0;
TextCursor WriteCursor = {FirstColumnByte, FirstLineOffset};
TextCursor EraseCursor = {LastColumnByte, LastLineOffset};
uint16_t HoldCount = 0;

namespace {

constexpr uint8_t TextPlaneMask = hw::PlaneBit(3);
constexpr uint16_t ColumnStep = 2;
constexpr uint16_t PastLastColumn = LastColumnByte + ColumnStep;
constexpr uint16_t PastLastLine = LastLineOffset + LineStepBytes;

// Codes above 90 have no map entry; they show as an empty cell.
const uint8_t* GlyphFor(uint8_t code) { return code < GlyphMapSize ? GlyphMap[code] : BlankGlyph; }

void CopyCell(const uint8_t* source, uint16_t page, uint16_t destination) {
    for (uint16_t row = 0; row < GlyphRows; ++row) {
        uint16_t at = static_cast<uint16_t>(page + destination + row * RowBytes);
        hw::WriteDisplay(at, source[row * FontStripStride]);
        hw::WriteDisplay(static_cast<uint16_t>(at + 1), source[row * FontStripStride + 1]);
    }
}

void ClearCell(uint16_t page, uint16_t destination) {
    for (uint16_t row = 0; row < GlyphRows; ++row) {
        uint16_t at = static_cast<uint16_t>(page + destination + row * RowBytes);
        hw::WriteDisplay(at, 0);
        hw::WriteDisplay(static_cast<uint16_t>(at + 1), 0);
    }
}

}  // namespace

void WriteGlyph() {
    hw::SetWritePlanes(TextPlaneMask);
    uint8_t code = static_cast<uint8_t>(PageText[TextIndex]);
    if (++TextIndex == PageTextLength) TextIndex = 0;
    const uint8_t* source = GlyphFor(code);
    uint16_t destination = static_cast<uint16_t>(WriteCursor.line + WriteCursor.column);
    CopyCell(source, 0, destination);
    CopyCell(source, SecondPage, destination);
    WriteCursor.column = static_cast<uint16_t>(WriteCursor.column + ColumnStep);
    if (WriteCursor.column != PastLastColumn) return;
    WriteCursor.column = FirstColumnByte;
    WriteCursor.line = static_cast<uint16_t>(WriteCursor.line + LineStepBytes);
    if (WriteCursor.line != PastLastLine) return;
    WriteCursor.line = FirstLineOffset;
    HoldCount = HoldStart;
    EraseCursor = {LastColumnByte, LastLineOffset};
}

void EraseGlyph() {
    if (HoldCount > EraseStart) {
        if (Phase != ExitRequested) return;
        HoldCount = EraseStart;
    }
    hw::SetWritePlanes(TextPlaneMask);
    uint16_t destination = static_cast<uint16_t>(EraseCursor.line + EraseCursor.column);
    ClearCell(0, destination);
    ClearCell(SecondPage, destination);
    EraseCursor.column = static_cast<uint16_t>(EraseCursor.column - ColumnStep);
    if (EraseCursor.column != 0) return;
    EraseCursor.column = LastColumnByte;
    EraseCursor.line = static_cast<uint16_t>(EraseCursor.line - LineStepBytes);
}
