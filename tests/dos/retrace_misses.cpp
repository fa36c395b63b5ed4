// SPHCYC.COM's retrace wait: the real one, timed by the 8253's channel 2 (the
// speaker's timer, free-running with the speaker off) to count the retraces the
// program missed: a frame loop that takes longer than a frame finds the next
// retrace already gone and waits for the one after. At the exit it prints the
// count, the frames timed and the longest frame in timer counts.
#include "hw/dos.h"
#include "hw/dos/bios.h"
#include "hw/dos/port_io.h"
#include "hw/dos/retrace.h"
#include "tests/dos/frame_script.h"

namespace dostest {

uint16_t CurrentFrame = 0;

}  // namespace dostest

namespace {

constexpr uint16_t PitChannel2 = 0x42;
constexpr uint16_t PitControl = 0x43;
constexpr uint16_t SpeakerPort = 0x61;
constexpr uint8_t Channel2RateGenerator = 0xB4;  // channel 2, low then high byte, mode 2, binary
constexpr uint8_t LatchChannel2 = 0x80;
constexpr uint8_t GateOnSpeakerOff = 0x01;  // bit 0 gates channel 2, bit 1 would drive the speaker
// 1193182 Hz / 70.086 Hz: one frame is 17025 timer counts; a frame of more
// than one and a half means a retrace went by unseen.
constexpr uint16_t FrameCounts = 17025;
constexpr uint16_t MissedAbove = FrameCounts + FrameCounts / 2;

uint16_t last_count = 0;
uint16_t missed = 0;
uint16_t timed = 0;
uint16_t longest = 0;

void StartTimer() {
    dos::OutByte(SpeakerPort, static_cast<uint8_t>((dos::InByte(SpeakerPort) & ~0x03) | GateOnSpeakerOff));
    dos::OutByte(PitControl, Channel2RateGenerator);
    dos::OutByte(PitChannel2, 0);
    dos::OutByte(PitChannel2, 0);
}

uint16_t ReadTimer() {
    dos::OutByte(PitControl, LatchChannel2);
    uint8_t low = dos::InByte(PitChannel2);
    return static_cast<uint16_t>(low | dos::InByte(PitChannel2) << 8);
}

char* PutDecimal(char* at, uint16_t value) {
    char digits[5];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + value % 10);
    while ((value = static_cast<uint16_t>(value / 10)) != 0);
    while (count > 0) *at++ = digits[--count];
    return at;
}

char* PutText(char* at, const char* text) {
    while (*text) *at++ = *text++;
    return at;
}

}  // namespace

namespace hw {

// Frame 1 follows the unpaced set-up; the frames from 2 on are timed.
void WaitRetrace() {
    dos::WaitRetraceStart();
    uint16_t now = ReadTimer();
    if (dostest::CurrentFrame == 0) StartTimer(), now = ReadTimer();
    if (dostest::CurrentFrame >= 1) {
        uint16_t took = static_cast<uint16_t>(last_count - now);  // the counter counts down
        if (took > MissedAbove) ++missed;
        if (took > longest) longest = took;
        ++timed;
    }
    last_count = now;
    ++dostest::CurrentFrame;
}

void DosExit(uint8_t return_code) {
    char line[64];
    char* at = PutText(line, "missed ");
    at = PutDecimal(at, missed);
    at = PutText(at, " of ");
    at = PutDecimal(at, timed);
    at = PutText(at, " frames, longest ");
    at = PutDecimal(at, longest);
    at = PutText(at, " counts\r\n$");
    DosPrint(line);
    dos::DosTerminate(return_code);
}

}  // namespace hw
