/* The loader, run at 1000:0000h where the boot sector put it, code and data in
   that one segment. The program's image follows the loader's in the loaded
   sectors, from the first sector boundary behind it; the loader copies it out
   before it clears its .bss, which lies over it. The stack sits at the top of the
   segment, above anything the boot sector loads (the image tool keeps the
   loaded sectors below LoadLimit). */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

LoadLimit = 0xF000;

SECTIONS
{
    . = 0;
    .text : { KEEP(*(.text.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : { KEEP(*(SORT(.init_array.*))) KEEP(*(.init_array .ctors)) }
    .data : { *(.data .data.*) }
    __program_image = ALIGN(512);
    .bss __program_image (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }
    __stack_top = 0xFFF0;
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(SIZEOF(.init_array) == 0, "the loader has no static constructors to run")
ASSERT(__bss_end <= LoadLimit, "the loader's data reaches its stack")
