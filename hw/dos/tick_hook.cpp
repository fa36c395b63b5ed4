// The INT 1Ch entry stub. An interrupt arrives with only CS known: the stub keeps
// every register (all 32 bits), sets DS and ES to the program's segment, moves to
// a private stack (the interrupted code's stack may be anyone's and small), calls
// the tick, and returns with IRET or jumps on to the previous handler, which
// returns for it. A tick that arrives while the last one still runs, or while the
// main flow holds the ticks, skips the call.
#include "hw/dos/tick_hook.h"

#include "hw/dos/interrupt_vectors.h"

// The stub's data, named from the assembly below and so kept by name.
extern "C" {
[[gnu::used]] volatile uint8_t TickBusy = 0;
[[gnu::used]] uint8_t TickChain = 0;
[[gnu::used]] uint16_t PreviousTick[2] = {0, 0};  // offset, segment
[[gnu::used]] uint16_t InterruptedStackSegment;
[[gnu::used]] uint32_t InterruptedStackPointer;
[[gnu::used]] alignas(4) uint8_t TickStack[512];
void TimerTickEntry();
}

asm(R"(
    .text
    .code16
    .globl TimerTickEntry
TimerTickEntry:
    cmpb $0, %cs:TickBusy
    jne 9f
    movb $1, %cs:TickBusy
    pushal
    pushw %ds
    pushw %es
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ss, InterruptedStackSegment
    movl %esp, InterruptedStackPointer
    movw %ax, %ss
    movl $TickStack + 512, %esp
    cld
    calll DosTimerTick
    movw InterruptedStackSegment, %ss
    movl InterruptedStackPointer, %esp
    popw %es
    popw %ds
    popal
    movb $0, %cs:TickBusy
9:  cmpb $0, %cs:TickChain
    je 8f
    ljmp *%cs:PreviousTick
8:  iret
    .code16gcc
)");

namespace dos {

void InstallTickHook(bool chain) {
    FarPointer previous = GetInterruptVector(TimerTickVector);
    PreviousTick[0] = previous.offset;
    PreviousTick[1] = previous.segment;
    TickChain = chain;
    uint16_t entry = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&TimerTickEntry));
    uint16_t segment;
    asm("movw %%cs, %w0" : "=r"(segment));
    SetInterruptVector(TimerTickVector, {entry, segment});
}

void RemoveTickHook() { SetInterruptVector(TimerTickVector, {PreviousTick[0], PreviousTick[1]}); }

void HoldTicks(bool held) { TickBusy = held; }

}  // namespace dos
