/* The boot sector: 512 bytes run at 0000:7C00h, the code before the partition
   table's place at 1B8h and the boot signature 55h AAh in the last two bytes. */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

SECTIONS
{
    . = 0x7C00;
    .boot : {
        KEEP(*(.text.boot))
        ASSERT(. <= 0x1B8, "the boot sector's code reaches its partition table");
        . = 0x1FE;  /* inside a section, . counts from its start */
        BYTE(0x55) BYTE(0xAA)
    } =0x00
    /DISCARD/ : { *(.text) *(.data) *(.bss) *(.note .note.*) *(.comment) }
}
