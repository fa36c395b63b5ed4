// What a test build of a program is told on its command line: the display frames
// to dump and the frames at which a key arrives, as words "D<frame>" and
// "K<frame>" (decimal, frames counted from 1 like the host's options).
#pragma once
#include <stdint.h>

namespace dostest {

constexpr int MaxScriptFrames = 24;

struct FrameList {
    uint16_t frames[MaxScriptFrames];
    uint8_t count;
    bool Holds(uint16_t frame) const;
};

extern FrameList DumpFrames;
extern FrameList KeyFrames;

// Reads the command tail DOS left at offset 80h of the program segment.
void ReadFrameScript();

// The display frame that the last retrace wait began (0 before the first).
extern uint16_t CurrentFrame;

// The display start address the CRTC latched at the last retrace: what the
// program set before that wait, read back from CRTC 0Ch and 0Dh after it.
extern uint16_t LatchedStart;

// Writes the state shown in display frame `frame` to the file F<frame>.DMP.
void DumpFrame(uint16_t frame);

// Creates the file F<frame>.DMP (the frame in decimal); 0 when DOS refuses.
uint16_t CreateDumpFile(uint16_t frame);

}  // namespace dostest
