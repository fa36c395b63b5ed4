#include "output/sauce_record.h"

#include <cstdlib>
#include <ctime>

namespace output {

namespace {

constexpr char EndOfFile = 0x1A;
constexpr size_t RecordBytes = 128;
constexpr uint8_t CharacterData = 1;
constexpr uint8_t AnsiFile = 1;
// TFlags: bit 0 iCE colours (off: bit 7 blinks), bits 1-2 letter spacing (10b: 9-pixel
// cells, the ninth column repeating the eighth for the line-drawing codes), bits 3-4
// aspect ratio (01b: stretched as a 4:3 monitor shows 720x400).
constexpr uint8_t NinePixelCells = 0x04;
constexpr uint8_t LegacyAspect = 0x08;
constexpr const char* VgaFontName = "IBM VGA";

// Character fields are padded with spaces; the font name (a C string) with zeros.
void PutText(std::string& out, const std::string& text, size_t width, char pad = ' ') {
    std::string field = text.substr(0, width);
    field.resize(width, pad);
    out += field;
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string SauceTrailer(const SauceFields& fields) {
    std::string out(1, EndOfFile);
    out += "SAUCE00";
    PutText(out, fields.title, 35);
    PutText(out, fields.author, 20);
    PutText(out, fields.group, 20);
    PutText(out, fields.date, 8);
    PutLittleEndian(out, fields.file_size, 4);
    out += char(CharacterData);
    out += char(AnsiFile);
    PutLittleEndian(out, fields.columns, 2);
    PutLittleEndian(out, fields.lines, 2);
    PutLittleEndian(out, 0, 2);
    PutLittleEndian(out, 0, 2);
    out += char(0);  // no comment lines
    out += char(NinePixelCells | LegacyAspect);
    PutText(out, VgaFontName, 22, '\0');
    return out;
}

std::string SauceDateToday() {
    std::time_t now = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        long long seconds = std::strtoll(epoch, &end, 10);
        if (end != epoch && *end == '\0' && seconds >= 0) now = std::time_t(seconds);
    }
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &utc);
    return date;
}

}  // namespace output
