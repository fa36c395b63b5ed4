/*
 * Parses the command tail into two frame lists, which the dump and key code look up, and names the
 * dump files. ReadFrameScript must run first; until then both lists are empty.
 */
#include "tests/dos/frame_script.h"

#include "tests/dos/dos_file.h"

namespace dostest {

FrameList DumpFrames;
FrameList KeyFrames;

namespace {

// The program segment prefix: the command tail's length at 80h, its text from 81h.
constexpr uintptr_t CommandTailLength = 0x80;

// Frames beyond MaxScriptFrames are dropped silently.
void Add(FrameList& list, uint16_t frame) {
    if (list.count < MaxScriptFrames) list.frames[list.count++] = frame;
}

}  // namespace

bool FrameList::Holds(uint16_t frame) const {
    for (uint8_t i = 0; i < count; ++i) {
        if (frames[i] == frame) return true;
    }
    return false;
}

void ReadFrameScript() {
    const volatile char* tail = reinterpret_cast<const volatile char*>(CommandTailLength);
    uint8_t length = static_cast<uint8_t>(tail[0]);
    FrameList* list = nullptr;
    uint16_t value = 0;
    // The extra step past the tail acts as a space, so a closing "K50" still stores 50.
    for (uint8_t i = 1; i <= length + 1; ++i) {
        char c = i <= length ? tail[i] : ' ';
        if (c >= '0' && c <= '9') {
            value = static_cast<uint16_t>(value * 10 + (c - '0'));
            continue;
        }
        // A letter without digits stores 0; digits without a D or K before them are discarded.
        if (list != nullptr) Add(*list, value);
        list = nullptr;
        value = 0;
        if (c == 'D' || c == 'd') list = &DumpFrames;
        if (c == 'K' || c == 'k') list = &KeyFrames;
    }
}

uint16_t CreateDumpFile(uint16_t frame) {
    char name[12];
    char digits[5];
    int count = 0;
    // Digits come out lowest first, 1648 as 8, 4, 6, 1, and are copied backwards.
    do {
        digits[count++] = static_cast<char>('0' + frame % 10);
        frame = static_cast<uint16_t>(frame / 10);
    } while (frame != 0);
    int at = 0;
    name[at++] = 'F';
    while (count > 0) name[at++] = digits[--count];
    for (char c : ".DMP") name[at++] = c;  // with the terminating zero DOS needs
    return CreateFile(name);
}

}  // namespace dostest
