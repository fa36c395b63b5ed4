// UnpackBlock: variable-width LZW with an explicit widening code.
//
// A block that breaks the stream's rules ends the run at the first fault:
//   - a block shorter than its 2-byte length, a declared length of 0 or one
//     larger than the output area: nothing is written;
//   - a stream that runs out before the next code is complete, an escape at
//     16 bits, a data code of 4096 or more, a code that is neither assigned
//     nor the index assigned in that step (a first code above 255, a
//     passed-over index, a code beyond the next index): the run stops before
//     the step that reads it writes anything;
//   - a string that would run past the declared length: the run stops and
//     nothing of that string is written.
// The strings written before the fault stay; the rest of the output area keeps
// what it held. So a broken block never reads outside its `block_size` bytes and
// the work area, never writes outside the output area, and every step consumes
// input, so the run always ends.
#include "sphereintro/unpack.h"

#include "sphereintro/unpack_work.h"

namespace {

UnpackWork& W = UnpackWorkArea;

constexpr uint8_t FirstCodeWidth = 9;
constexpr uint8_t LastEscapeWidth = 9 + 3;  // the last width whose escape can be passed over
constexpr uint8_t MaxCodeWidth = 16;        // codes are 16-bit values
constexpr uint16_t NoCode = 0xFFFF;         // ReadCode's answer to a broken stream
constexpr uint16_t NoEntry = 0;             // NextEntry's answer to a full Dictionary

uint16_t AllOnes(uint8_t width) { return static_cast<uint16_t>((1ul << width) - 1); }

void InitDictionary() {
    for (uint16_t i = 0; i < RootCount; ++i) {
        W.Dictionary[i].prefix = i;
        W.Dictionary[i].suffix = static_cast<uint8_t>(i);
    }
    W.BitBuffer = 0;
    W.BitsLeft = 0;
    W.CodeWidth = FirstCodeWidth;
    W.LastEntry = RootCount - 1;
    W.PassedOver = 0;
}

// Next CodeWidth bits, most significant first; escapes widen the code and are
// read past. NoCode when the block ends first or the width would outgrow 16 bits.
uint16_t ReadCode() {
    // Worked on in locals and stored back once a code is complete.
    uint8_t buffer = W.BitBuffer;
    uint8_t left = W.BitsLeft;
    const uint8_t* input = W.InputPosition;
    uint16_t value;
    for (;;) {
        value = 0;
        uint8_t needed = W.CodeWidth;
        while (needed > 0) {
            if (left == 0) {
                if (input == W.InputEnd) return NoCode;
                buffer = *input++;
                left = 8;
            }
            const uint8_t taken = needed < left ? needed : left;
            left = static_cast<uint8_t>(left - taken);
            value = static_cast<uint16_t>((value << taken) | ((buffer >> left) & AllOnes(taken)));
            buffer = static_cast<uint8_t>(buffer & AllOnes(left));
            needed = static_cast<uint8_t>(needed - taken);
        }
        if (value != AllOnes(W.CodeWidth)) break;
        if (W.CodeWidth == MaxCodeWidth) return NoCode;
        ++W.CodeWidth;
    }
    W.BitBuffer = buffer;
    W.BitsLeft = left;
    W.InputPosition = input;
    return value;
}

// The index the next AddEntry assigns, or NoEntry once the Dictionary is full.
uint16_t NextEntry() {
    if (W.LastEntry >= DictionarySize - 1) return NoEntry;
    uint16_t next = static_cast<uint16_t>(W.LastEntry + 1);
    if (next == AllOnes(W.CodeWidth)) ++next;
    return next < DictionarySize ? next : NoEntry;
}

void AddEntry(uint16_t prefix, uint8_t suffix) {
    if (W.LastEntry >= DictionarySize - 1) return;
    ++W.LastEntry;
    if (W.LastEntry == AllOnes(W.CodeWidth)) {
        // The escape value of the width in force is never assigned.
        W.PassedOver = static_cast<uint8_t>(W.PassedOver | (1u << (W.CodeWidth - FirstCodeWidth)));
        ++W.LastEntry;
    }
    if (W.LastEntry >= DictionarySize) return;
    W.Dictionary[W.LastEntry].prefix = prefix;
    W.Dictionary[W.LastEntry].suffix = suffix;
}

// True when `code` names an entry that holds a string of this run.
bool IsAssigned(uint16_t code) {
    if (code < RootCount) return true;
    if (code > W.LastEntry || code >= DictionarySize) return false;
    for (uint8_t width = FirstCodeWidth; width <= LastEscapeWidth; ++width) {
        if (code == AllOnes(width)) return (W.PassedOver & (1u << (width - FirstCodeWidth))) == 0;
    }
    return true;
}

// Every assigned entry's prefix lies below its own index, so the walk ends at a root.
uint8_t FirstByte(uint16_t code) {
    while (code >= RootCount) code = W.Dictionary[code].prefix;
    return static_cast<uint8_t>(code);
}

// Writes PreviousCode's string; false (and nothing written) if it would run
// past DeclaredLength.
bool WriteString() {
    uint16_t code = W.PreviousCode;
    W.StringLength = 0;
    for (;;) {
        if (W.StringLength == StringStackSize) return false;
        W.StringStack[W.StringLength++] = W.Dictionary[code].suffix;
        if (code < RootCount) break;
        code = W.Dictionary[code].prefix;
    }
    if (W.StringLength > W.DeclaredLength - W.WrittenCount) return false;
    for (uint16_t i = W.StringLength; i > 0; --i) *W.OutputPosition++ = W.StringStack[i - 1];
    W.WrittenCount = static_cast<uint16_t>(W.WrittenCount + W.StringLength);
    return true;
}

}  // namespace

void UnpackBlock(const uint8_t* block, uint16_t block_size, uint8_t* output, uint16_t output_size) {
    if (block_size < 2) return;
    InitDictionary();
    W.InputPosition = block + 2;
    W.InputEnd = block + block_size;
    W.OutputPosition = output;
    W.DeclaredLength = static_cast<uint16_t>(block[0] | (block[1] << 8));
    W.WrittenCount = 0;
    if (W.DeclaredLength == 0 || W.DeclaredLength > output_size) return;

    W.PreviousCode = ReadCode();
    if (W.PreviousCode >= RootCount) return;
    do {
        W.CurrentCode = ReadCode();
        if (W.CurrentCode == NoCode) return;
        uint8_t appended;
        if (IsAssigned(W.CurrentCode)) {
            appended = FirstByte(W.CurrentCode);
        } else if (W.CurrentCode == NextEntry()) {
            // The entry this step assigns: the previous string plus its own first byte.
            appended = FirstByte(W.PreviousCode);
        } else {
            return;
        }
        AddEntry(W.PreviousCode, appended);
        if (!WriteString()) return;
        W.PreviousCode = W.CurrentCode;
    } while (W.WrittenCount < W.DeclaredLength);
}
