// The first sector of a boot image. A PC's BIOS loads it to 0000:7C00h and jumps
// there with the boot drive in DL. It loads the sectors that follow it (the
// loader, then the program) to 1000:0000h and jumps to the loader with
//   DL = the boot drive, CL = sectors a track (0: the extended reads were used),
//   BX = heads, SI = the sectors loaded.
// A stick written with dd may be presented as a floppy or as a hard disk of any
// geometry, so the disk is read by logical block where the BIOS has the extended
// reads (INT 13h AH=42h), else by cylinder, head and sector in the geometry the
// BIOS reports for the drive (AH=08h). Until the loader has checked for a 386,
// only 8086 instructions are used.
//
// Bytes 03h-3Dh hold a BIOS parameter block that the image tool writes, so the
// image is also a valid, empty floppy file system; some BIOSes rewrite those
// bytes in memory when they boot a stick as a floppy, so no code or data lives
// there. Bytes 1B8h-1FDh (a disk signature and the partition table) stay zero: a
// BIOS that looks for a partition table finds an empty one.
    .code16
    .section .text.boot, "ax"
    .globl _start
_start:
    jmp start
    nop
    .fill 0x3E - 3, 1, 0
payload_sectors:                # 3Eh: written by the image tool
    .word 0

start:
    ljmp $0, $normalised        # some BIOSes enter at 07C0:0000h
normalised:
    cli
    xorw %ax, %ax
    movw %ax, %ds
    movw %ax, %ss
    movw $0x7C00, %sp
    sti
    cld
    movb %dl, drive

    // Extended reads: AH=41h answers BX = AA55h and bit 0 of CX (packet access).
    // A test build leaves them out, to read a hard disk by its geometry.
#ifndef BOOT_BY_GEOMETRY_ONLY
    movb $0x41, %ah
    movw $0x55AA, %bx
    int $0x13
    jc geometry
    cmpw $0xAA55, %bx
    jne geometry
    testb $1, %cl
    jnz load
#endif

geometry:
    movb $0x08, %ah
    movb drive, %dl
    xorw %di, %di
    movw %di, %es
    int $0x13
    jc fail
    andb $0x3F, %cl
    jz fail
    movb %cl, sectors_per_track
    movb %dh, %al
    xorb %ah, %ah
    incw %ax
    movw %ax, heads

load:
    movw payload_sectors, %si
    movw %si, remaining
next:
    cmpw $0, remaining
    je loaded
    call read_chunk
    jmp next

loaded:
    movb drive, %dl
    movb sectors_per_track, %cl
    movw heads, %bx
    movw payload_sectors, %si
    ljmp $0x1000, $0

// Reads the next run of sectors, up to the end of a track, to buffer:0, with
// three tries; then moves lba, buffer and remaining on.
read_chunk:
    movw remaining, %di         // the run: what is left, or the rest of the track
    cmpb $0, sectors_per_track
    je 1f
    movw lba, %ax
    xorw %dx, %dx
    movb sectors_per_track, %cl
    xorb %ch, %ch
    divw %cx                    // AX = track, DX = sector in the track
    subw %dx, %cx
    cmpw %cx, %di
    jbe 1f
    movw %cx, %di
1:  movw %di, packet_count
    movb $3, tries
retry:
    call read_run
    jnc done
    xorb %ah, %ah               // reset the drive and try again
    movb drive, %dl
    int $0x13
    decb tries
    jnz retry
fail:
    movw $failed, %si
print:
    lodsb
    testb %al, %al
    jz halt
    movb $0x0E, %ah
    xorw %bx, %bx
    int $0x10
    jmp print
halt:
    hlt
    jmp halt

done:
    movw packet_count, %ax
    addw %ax, lba
    subw %ax, remaining
    movb $5, %cl                // 512 bytes are 20h paragraphs
    shlw %cl, %ax
    addw %ax, packet_segment
    ret

// One read of packet_count sectors from lba; carry set on an error.
read_run:
    movb drive, %dl
    cmpb $0, sectors_per_track
    jne 2f
    movw $packet, %si
    movb $0x42, %ah
    int $0x13
    ret
2:  movw lba, %ax               // LBA = (cylinder * heads + head) * sectors + sector - 1
    xorw %dx, %dx
    movb sectors_per_track, %cl
    xorb %ch, %ch
    divw %cx
    incw %dx
    movw %dx, %bx               // BX = sector, from 1
    xorw %dx, %dx
    divw heads                  // AX = cylinder, DX = head
    movb %dl, %dh
    movb %al, %ch               // CH = cylinder bits 0-7
    movb %ah, %cl
    rorb %cl
    rorb %cl                    // cylinder bits 8-9 in CL bits 6-7
    andb $0xC0, %cl
    orb %bl, %cl                // CL bits 0-5 = sector
    movb drive, %dl
    movw packet_segment, %es
    xorw %bx, %bx
    movb packet_count, %al
    movb $0x02, %ah
    int $0x13
    ret

failed:
    .asciz "Disk read error"

// The extended read's disk address packet; its count, buffer and block serve the
// reads by cylinder, head and sector too.
    .balign 4
packet:
    .byte 16, 0
packet_count:
    .word 0
    .word 0                     // buffer offset
packet_segment:
    .word 0x1000
lba:
    .word 1, 0, 0, 0
drive:
    .byte 0
sectors_per_track:
    .byte 0                     // 0: extended reads
heads:
    .word 0
remaining:
    .word 0
tries:
    .byte 0
