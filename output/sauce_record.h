// The SAUCE record that art viewers and BBS software read at the end of an ANSI art
// file: an EOF character (1Ah, where DOS's TYPE and the viewers stop), then 128 bytes
// of title, author, group, date, the art's size and how to show it.
#pragma once

#include <cstdint>
#include <string>

namespace output {

struct SauceFields {
    std::string title;       // 35 characters at most, code page 437
    std::string author;      // 20
    std::string group;       // 20
    std::string date;        // "CCYYMMDD"
    uint32_t file_size = 0;  // the art's bytes before the EOF character
    uint16_t columns = 80;
    uint16_t lines = 25;
};

// 1Ah and the 128-byte record of an ANSi file (data type Character, file type ANSi)
// drawn in the IBM VGA font: 9-pixel cells on a 4:3 screen, bit 7 of the attribute blink.
std::string SauceTrailer(const SauceFields& fields);

// Today's date as a SAUCE date, in UTC; SOURCE_DATE_EPOCH (seconds) stands for today
// where it is set, so that files made again come out the same.
std::string SauceDateToday();

}  // namespace output
