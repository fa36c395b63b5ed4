// An INT 21h arrives on the program's stack with interrupts off. The entry stub
// keeps the caller's registers (all 32 bits of each) in the variables below,
// moves to a stack of the loader's own with DS = ES = SS = the loader's segment,
// answers the call, loads the registers back (changed where the call returns
// something) and returns with IRET, which restores the caller's flags.
#include "hw/dos/boot/dos_services.h"

#include "hw/dos/boot/end_of_run.h"
#include "hw/dos/boot/far_memory.h"
#include "hw/dos/boot/console.h"
#include "hw/dos/boot/memory_map.h"

extern "C" {
[[gnu::used]] uint32_t CallEax, CallEbx, CallEcx, CallEdx, CallEsi, CallEdi, CallEbp;
[[gnu::used]] uint16_t CallDs, CallEs;
[[gnu::used]] uint16_t CallerStackSegment;
[[gnu::used]] uint32_t CallerStackPointer;
[[gnu::used]] alignas(4) uint8_t DosStack[1024];
void DosCallEntry();
void ProgramEndEntry();
void AnswerDosCall();
}

asm(R"(
    .text
    .code16
    .globl DosCallEntry, ProgramEndEntry
ProgramEndEntry:
    movw $0x4C00, %ax
DosCallEntry:
    pushw %ds
    pushw %cs
    popw %ds
    popw CallDs
    movw %es, CallEs
    movl %eax, CallEax
    movl %ebx, CallEbx
    movl %ecx, CallEcx
    movl %edx, CallEdx
    movl %esi, CallEsi
    movl %edi, CallEdi
    movl %ebp, CallEbp
    movw %ss, CallerStackSegment
    movl %esp, CallerStackPointer
    movw %cs, %ax
    movw %ax, %es
    movw %ax, %ss
    movl $DosStack + 1024, %esp
    cld
    calll AnswerDosCall
    movw CallerStackSegment, %ss
    movl CallerStackPointer, %esp
    movl CallEax, %eax
    movl CallEbx, %ebx
    movl CallEcx, %ecx
    movl CallEdx, %edx
    movl CallEsi, %esi
    movl CallEdi, %edi
    movl CallEbp, %ebp
    movw CallEs, %es
    pushw CallDs
    popw %ds
    iret
    .code16gcc
)");

namespace {

constexpr uint8_t PrintString = 0x09;
constexpr uint8_t SetVector = 0x25;
constexpr uint8_t GetVector = 0x35;
constexpr uint8_t EndProgram = 0x4C;
constexpr uint8_t ProgramEndVector = 0x20;
constexpr uint8_t DosVector = 0x21;
constexpr uint16_t VectorTableSegment = 0x0000;

uint8_t CallAl() { return static_cast<uint8_t>(CallEax); }
uint8_t CallAh() { return static_cast<uint8_t>(CallEax >> 8); }
uint16_t CallDx() { return static_cast<uint16_t>(CallEdx); }

void SetLow16(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }

void PrintCallersText() {
    for (uint16_t at = CallDx();; ++at) {
        char c = static_cast<char>(boot::PeekByte(CallDs, at));
        if (c == '$') break;
        boot::Put(c);
    }
    CallEax = (CallEax & 0xFFFFFF00u) | '$';  // as DOS leaves it
}

// Called with interrupts off: no interrupt can take the vector half changed.
void WriteVector(uint8_t vector, uint16_t segment, uint16_t offset) {
    boot::PokeWord(VectorTableSegment, static_cast<uint16_t>(vector * 4), offset);
    boot::PokeWord(VectorTableSegment, static_cast<uint16_t>(vector * 4 + 2), segment);
}

void ReadVectorForCaller() {
    SetLow16(CallEbx, boot::PeekWord(VectorTableSegment, static_cast<uint16_t>(CallAl() * 4)));
    CallEs = boot::PeekWord(VectorTableSegment, static_cast<uint16_t>(CallAl() * 4 + 2));
}

uint16_t EntryOffset(void (*entry)()) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry)); }

}  // namespace

// Any other function returns with the registers as they came.
extern "C" [[gnu::used]] void AnswerDosCall() {
    switch (CallAh()) {
        case PrintString: PrintCallersText(); break;
        case SetVector: WriteVector(CallAl(), CallDs, CallDx()); break;
        case GetVector: ReadVectorForCaller(); break;
        case EndProgram: boot::EndOfRun(CallAl());
        default: break;
    }
}

namespace boot {

void InstallDosServices() {
    asm volatile("cli");
    WriteVector(ProgramEndVector, LoaderSegment, EntryOffset(&ProgramEndEntry));
    WriteVector(DosVector, LoaderSegment, EntryOffset(&DosCallEntry));
    asm volatile("sti");
}

}  // namespace boot
