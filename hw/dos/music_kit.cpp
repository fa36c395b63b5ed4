// The music kit on a real AdLib-compatible card: the module player runs from the
// timer tick and writes the card's ports.
#include "hw/dos/opl_ports.h"
#include "hw/dos/tick_hook.h"
#include "hw/fm/hsc_player.h"
#include "hw/music.h"

namespace {

// The timer's status flags (bits 7, 6, 5) in the address port, and the timer
// control register: 60h masks both timers, 80h clears the flags, 21h starts
// timer 1 unmasked.
constexpr uint8_t TimerFlags = 0xE0;
constexpr uint8_t Timer1Expired = 0xC0;  // the summary bit and timer 1's
constexpr uint8_t RegTimer1 = 0x02;
constexpr uint8_t RegTimerControl = 0x04;
constexpr uint8_t MaskTimers = 0x60;
constexpr uint8_t ResetFlags = 0x80;
constexpr uint8_t StartTimer1 = 0x21;
// Timer 1 counts 80 us steps from the value written; FFh expires after one step.
// Each status read takes about a microsecond on the bus: wait up to some
// milliseconds for the flags, far longer than a card needs.
constexpr int Timer1WaitReads = 4000;

// The BH of the kit's start call: every tick is passed on to the handler that
// was installed before, so other users of the tick keep running.
constexpr bool PassTicksOn = true;

bool hooked = false;

void ResetTimers() {
    dos::WriteOpl(RegTimerControl, MaskTimers);
    dos::WriteOpl(RegTimerControl, ResetFlags);
}

bool Timer1Expires() {
    dos::WriteOpl(RegTimer1, 0xFF);
    dos::WriteOpl(RegTimerControl, StartTimer1);
    for (int i = 0; i < Timer1WaitReads; ++i) {
        if ((dos::ReadOplStatus() & TimerFlags) == Timer1Expired) return true;
    }
    return false;
}

}  // namespace

namespace hw {

// A card answers when its timer flags are clear after a reset and timer 1's are
// set once it has run out; a bus with no card reads FFh.
bool DetectCard() {
    ResetTimers();
    bool cleared = (dos::ReadOplStatus() & TimerFlags) == 0;
    bool expired = cleared && Timer1Expires();
    ResetTimers();
    return expired;
}

void StartSong(const uint8_t* module, uint16_t length) {
    dos::HoldTicks(true);
    fm::PlayerStart(module, length);
    if (!hooked) dos::InstallTickHook(PassTicksOn);
    hooked = true;
    dos::HoldTicks(false);
}

void StopSong() {
    if (!hooked) return;
    dos::RemoveTickHook();
    hooked = false;
    fm::PlayerStop();
}

}  // namespace hw

extern "C" [[gnu::used]] void DosTimerTick() { fm::PlayerTick(); }
