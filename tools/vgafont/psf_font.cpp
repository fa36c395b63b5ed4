#include "tools/vgafont/psf_font.h"

#include <zlib.h>

namespace tools::vgafont {
namespace {

// gzread reads plain files unchanged, so .psf and .psf.gz both load.
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t buffer[65536];
    int got;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    bool ok = got == 0;
    gzclose(file);
    return ok;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// PSF 1: 2 magic bytes, mode, glyph height; 8 pixels wide; the table in UCS-2,
// FFFFh ending each glyph's entry and FFFEh starting sequences (skipped).
base::Result<PsfFont> ParsePsf1(const std::vector<uint8_t>& b) {
    constexpr uint8_t Has512 = 0x01, HasTable = 0x02;
    PsfFont font;
    uint8_t mode = b[2];
    font.width = 8;
    font.height = b[3];
    font.bytes_per_glyph = b[3];
    int count = (mode & Has512) ? 512 : 256;
    size_t table = 4 + size_t(count) * font.bytes_per_glyph;
    if (!(mode & HasTable) || b.size() < table) return base::Failure("no Unicode table or truncated glyphs");
    font.glyphs.assign(b.begin() + 4, b.begin() + table);
    int glyph = 0;
    bool in_sequence = false;
    for (size_t at = table; at + 1 < b.size() && glyph < count; at += 2) {
        char32_t u = b[at] | b[at + 1] << 8;
        if (u == 0xFFFF) {
            ++glyph;
            in_sequence = false;
        } else if (u == 0xFFFE) {
            in_sequence = true;
        } else if (!in_sequence) {
            font.glyph_of.emplace(u, glyph);
        }
    }
    return font;
}

// PSF 2: a 32-byte header; the table in UTF-8, FFh ending each entry, FEh starting sequences.
base::Result<PsfFont> ParsePsf2(const std::vector<uint8_t>& b) {
    constexpr uint32_t HasTable = 0x01;
    if (b.size() < 32) return base::Failure("truncated header");
    PsfFont font;
    uint32_t header = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16), size = Le32(b, 20);
    font.height = int(Le32(b, 24));
    font.width = int(Le32(b, 28));
    font.bytes_per_glyph = int(size);
    size_t table = header + size_t(count) * size;
    if (!(flags & HasTable) || b.size() < table) return base::Failure("no Unicode table or truncated glyphs");
    font.glyphs.assign(b.begin() + header, b.begin() + table);
    uint32_t glyph = 0;
    bool in_sequence = false;
    for (size_t at = table; at < b.size() && glyph < count;) {
        uint8_t lead = b[at];
        if (lead == 0xFF) {
            ++glyph;
            in_sequence = false;
            ++at;
            continue;
        }
        if (lead == 0xFE) {
            in_sequence = true;
            ++at;
            continue;
        }
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 1; i <= extra && at + i < b.size(); ++i) u = u << 6 | (b[at + i] & 0x3F);
        at += 1 + extra;
        if (!in_sequence) font.glyph_of.emplace(u, int(glyph));
    }
    return font;
}

}  // namespace

base::Result<PsfFont> ReadPsfFont(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes)) return base::Failure(path + ": cannot be read");
    base::Result<PsfFont> font = base::Failure("not a PSF font");
    if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
        font = ParsePsf1(bytes);
    } else if (bytes.size() >= 4 && Le32(bytes, 0) == 0x864AB572) {
        font = ParsePsf2(bytes);
    }
    if (!font) return base::Failure(path + ": " + font.problem());
    return font;
}

}  // namespace tools::vgafont
