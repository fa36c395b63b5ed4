#include "hw/dos/boot/console.h"

#include "hw/dos/port_io.h"

namespace boot {

namespace {

constexpr uint16_t DebugConsolePort = 0xE9;

// Some video BIOSes change BP, SI or DI when the teletype scrolls.
void Teletype(char c) {
    asm volatile("pushal\n\tint $0x10\n\tpopal"
                 :
                 : "a"(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(c))), "b"(uint16_t{0x0007})
                 : "cc", "memory");
}

void LogChar(char c) { dos::OutByte(DebugConsolePort, static_cast<uint8_t>(c)); }

}  // namespace

void Put(char c) {
    Teletype(c);
    LogChar(c);
}

void PutText(const char* text) {
    while (*text) Put(*text++);
}

void Log(const char* text) {
    while (*text) LogChar(*text++);
}

void LogDecimal(uint16_t value) {
    char digits[5];
    int count = 0;
    do digits[count++] = static_cast<char>('0' + value % 10);
    while ((value = static_cast<uint16_t>(value / 10)) != 0);
    while (count > 0) LogChar(digits[--count]);
}

void LogHexByte(uint8_t value) {
    constexpr char Hex[] = "0123456789ABCDEF";
    LogChar(Hex[value >> 4]);
    LogChar(Hex[value & 0x0F]);
}

}  // namespace boot
