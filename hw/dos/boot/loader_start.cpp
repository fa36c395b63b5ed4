// The loader's start. The boot sector jumps here, to 1000:0000h, with the boot
// drive in DL, its sectors a track in CL (0 when it read by logical block), its
// heads in BX and the number of sectors it loaded in SI. Until the processor is
// known to be a 386 only 8086 instructions run, so that an older PC says why it
// stops instead of hanging. Then the program's image is copied from behind the
// loader's to its own segment, the loader's .bss (which lay over it) is cleared,
// and LoaderMain runs on a stack at the top of the segment.
#include "hw/dos/boot/boot_disk.h"
#include "hw/dos/boot/memory_map.h"

extern "C" [[noreturn]] void LoaderMain();

// The assembly names the segments as numbers.
static_assert(boot::ProgramSegment == 0x2000 && boot::ComImageOffset == 0x100, "the numbers the start stub uses");

asm(R"(
    .set PROGRAM_SEGMENT, 0x2000
    .set COM_IMAGE_OFFSET, 0x100
    .section .text.start, "ax"
    .code16
    .globl _start
_start:
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    cli
    movw %ax, %ss
    movw $__stack_top, %sp
    sti
    cld
    movb %dl, BootDisk
    movb %cl, BootDisk + 1
    movw %bx, BootDisk + 2
    movw %si, BootDisk + 4

    // FLAGS bits 12-15: an 8086 or 80186 always sets them, an 80286 in real mode
    // always clears them; a 386 lets them be changed.
    pushf
    pushf
    popw %ax
    andw $0x0FFF, %ax
    pushw %ax
    popf
    pushf
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je 8f
    orw $0xF000, %ax
    pushw %ax
    popf
    pushf
    popw %ax
    testw $0xF000, %ax
    jz 8f
    popf

    movl $__stack_top, %esp
    movw %si, %cx
    shlw $9, %cx
    subw $__program_image, %cx
    movw $__program_image, %si
    movw $PROGRAM_SEGMENT, %ax
    movw %ax, %es
    movw $COM_IMAGE_OFFSET, %di
    rep movsb
    movw %ds, %ax
    movw %ax, %es
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll LoaderMain

8:  popf
    movw $NeedsA386, %si
9:  lodsb
    testb %al, %al
    jz 7f
    movb $0x0E, %ah
    xorw %bx, %bx
    int $0x10
    jmp 9b
7:  hlt
    jmp 7b
NeedsA386:
    .asciz "This program needs a 386 or a later processor.\r\n"
    .code16gcc
    .text
)");
