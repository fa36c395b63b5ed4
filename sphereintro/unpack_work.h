// The unpacker's work area: the Dictionary, then the decoder state, then the
// string stack. It belongs to UnpackBlock alone; nothing in it is used after
// UnpackBlock returns (tests read it to see how a run ended).
#pragma once
#include <stdint.h>

constexpr uint16_t DictionarySize = 4096;
constexpr uint16_t RootCount = 256;
// A root and one byte for each index above the roots.
constexpr uint16_t StringStackSize = DictionarySize - RootCount + 1;

// Three bytes an entry, as the work area lays them out: no length, no first byte.
struct __attribute__((packed)) DictionaryEntry {
    uint16_t prefix;  // the code of the string without its last byte (roots: own index)
    uint8_t suffix;   // the string's last byte (roots: own index)
};
static_assert(sizeof(DictionaryEntry) == 3, "the Dictionary is 12288 bytes");

struct UnpackWork {
    DictionaryEntry Dictionary[DictionarySize];
    uint8_t BitBuffer;             // fetched stream bits not yet used, right-aligned
    uint8_t BitsLeft;              // how many bits BitBuffer holds, 0 to 8
    uint8_t CodeWidth;             // bits in the next code
    uint8_t* OutputPosition;       // where the next output byte goes
    const uint8_t* InputPosition;  // the next stream byte not yet fetched
    uint16_t LastEntry;            // the highest Dictionary index assigned so far
    uint16_t PreviousCode;         // its string is written in this step
    uint16_t CurrentCode;          // the code read in this step
    uint16_t WrittenCount;         // bytes written so far
    uint16_t DeclaredLength;       // from the block's first two bytes
    uint16_t StringLength;         // the length of the string written in this step
    // Guards for blocks that break the rules: where the block ends, and which
    // escape values (bit n: width 9 + n) were passed over, so a later code that
    // names one of them is seen as never assigned.
    const uint8_t* InputEnd;
    uint8_t PassedOver;
    uint8_t StringStack[StringStackSize];
};

extern UnpackWork UnpackWorkArea;
