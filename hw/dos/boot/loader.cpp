// The loader's main: it reports the boot disk to the debug console, answers the
// DOS calls from now on, gives the program a program segment prefix and starts
// it as DOS starts a .COM: CS = DS = ES = SS = its segment, IP = 100h, and a zero
// word on the stack, so that a RET reaches the INT 20h at offset 0.
#include "hw/dos/boot/boot_disk.h"
#include "hw/dos/boot/console.h"
#include "hw/dos/boot/dos_services.h"
#include "hw/dos/boot/far_memory.h"
#include "hw/dos/boot/memory_map.h"

[[gnu::section(".data.boot_disk")]] boot::BootDiskInfo BootDisk = {};

namespace {

// The program segment prefix as a .COM may read it: INT 20h at 00h, the segment
// after the program's memory at 02h, an empty command tail (its length at 80h,
// then the CR that ends it).
constexpr uint16_t PrefixBytes = 0x100;
constexpr uint16_t EndOfMemoryOffset = 0x02;
constexpr uint16_t CommandTailOffset = 0x80;
constexpr uint8_t IntOpcode = 0xCD;

// INT 12h: the kilobytes of memory below 640 KB the BIOS leaves free.
uint16_t ConventionalMemoryKb() {
    uint16_t kb;
    asm volatile("int $0x12" : "=a"(kb) : : "cc");
    return kb;
}

void WriteProgramSegmentPrefix() {
    using boot::ProgramSegment;
    for (uint16_t at = 0; at < PrefixBytes; ++at) boot::PokeByte(ProgramSegment, at, 0);
    boot::PokeByte(ProgramSegment, 0, IntOpcode);
    boot::PokeByte(ProgramSegment, 1, 0x20);
    boot::PokeWord(ProgramSegment, EndOfMemoryOffset, static_cast<uint16_t>(ConventionalMemoryKb() * 64));
    boot::PokeByte(ProgramSegment, CommandTailOffset + 1, '\r');
}

void LogBootDisk() {
    boot::Log("boot drive ");
    boot::LogHexByte(BootDisk.drive);
    if (BootDisk.sectors_per_track == 0) {
        boot::Log("h, extended reads");
    } else {
        boot::Log("h, ");
        boot::LogDecimal(BootDisk.sectors_per_track);
        boot::Log(" sectors a track, ");
        boot::LogDecimal(BootDisk.heads);
        boot::Log(" heads");
    }
    boot::Log(", ");
    boot::LogDecimal(BootDisk.sectors_loaded);
    boot::Log(" sectors loaded\r\n");
}

[[noreturn]] void StartProgram() {
    asm volatile(R"(
        cli
        movw %[segment], %%ax
        movw %%ax, %%ds
        movw %%ax, %%es
        movw %%ax, %%ss
        movl $0xFFFE, %%esp
        sti
        xorl %%eax, %%eax
        movw %%ax, (%%esp)
        xorl %%ebx, %%ebx
        xorl %%ecx, %%ecx
        xorl %%edx, %%edx
        xorl %%esi, %%esi
        xorl %%edi, %%edi
        xorl %%ebp, %%ebp
        ljmp %[segment], %[offset]
    )" : : [segment] "i"(boot::ProgramSegment), [offset] "i"(boot::ComImageOffset) : "memory");
    __builtin_unreachable();
}

}  // namespace

extern "C" [[noreturn, gnu::used]] void LoaderMain() {
    LogBootDisk();
    boot::InstallDosServices();
    WriteProgramSegmentPrefix();
    StartProgram();
}
