// The start of a .COM program. DOS loads the file at offset 100h of a segment it
// gives the program whole, with CS = DS = ES = SS = that segment and the command
// tail at 80h; it does not clear the uninitialised data. The stub puts the stack
// at the end of the program's image, zeroes .bss, points FS at the VGA's
// graphics window and GS at colour text memory (far_memory.h), runs the static
// constructors and the program, and hands the program's result to INT 21h
// AH=4Ch. The compiler's code is 32-bit code in a 16-bit segment (g++ -m16): it
// calls and returns with 32-bit return addresses and needs ESP's upper half zero.
#include "hw/dos/far_memory.h"

extern "C" int DosMain();

asm(R"(
    .section .text.start, "ax"
    .code16
    .globl _start
_start:
    cld
    movl $__stack_top, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw $0xA000, %ax
    movw %ax, %fs
    movw $0xB800, %ax
    movw %ax, %gs
    movw $__init_array_start, %si
1:  cmpw $__init_array_end, %si
    jae 2f
    pushw %si
    calll *(%si)
    popw %si
    addw $4, %si
    jmp 1b
2:  calll DosMain
    movb $0x4C, %ah
    int $0x21
    .code16gcc
    .text
)");

static_assert(dos::GraphicsSegment == 0xA000 && dos::TextSegment == 0xB800, "the segments the stub loads");
