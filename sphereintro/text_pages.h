// The text layer in plane 3: four pages of advert text typed one glyph a frame,
// held, and erased one glyph a frame in the reverse order.
#pragma once
#include <stdint.h>

constexpr uint16_t PageTextSize = 1368;  // 36 lines of 38 characters
constexpr uint16_t HoldStart = 700;      // HoldCount when a page is complete
constexpr uint16_t EraseStart = 342;     // HoldCount at which erasing begins
constexpr uint16_t FirstColumnByte = 2;
constexpr uint16_t LastColumnByte = 76;
constexpr uint16_t FirstLineOffset = 7680;  // row 96
constexpr uint16_t LastLineOffset = 23040;  // row 288
constexpr uint16_t LineStepBytes = 1920;    // 24 rows
constexpr uint16_t GlyphRows = 17;

extern const char PageText[PageTextSize];
extern const uint16_t PageTextLength;

// A glyph cell's place in a page: byte column and line offset.
struct TextCursor {
    uint16_t column;
    uint16_t line;
};

extern uint16_t TextIndex;
extern TextCursor WriteCursor;
extern TextCursor EraseCursor;
extern uint16_t HoldCount;

// Types the next character of PageText into both pages.
void WriteGlyph();
// Holds the page, or erases its last remaining cell from both pages.
void EraseGlyph();
