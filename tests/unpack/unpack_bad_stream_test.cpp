// Blocks that break the stream's rules: the run stops at the first fault,
// keeps the strings written before it, leaves the rest of the output area as
// it was, and reads and writes nothing outside the block and the output area
// (the block is an exact-size heap copy; run under a sanitizer to see reads).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_stream.h"
#include "guarded_unpack.h"

namespace {

struct BadCase {
    const char* name;
    std::vector<uint8_t> block;
    size_t output_size;
    std::string written;  // what the run writes before it stops
    size_t cut = 0;       // bytes taken off the block's end
};

CodeStream Repeated(uint16_t declared, uint32_t code, int count) {
    CodeStream s(declared);
    for (int i = 0; i < count; ++i) s.Code(code, 9);
    return s;
}

std::vector<BadCase> Cases() {
    return {
        {"empty block", {}, 8, ""},
        {"one byte: half a length", {0x05}, 8, ""},
        {"length only", {0x05, 0x00}, 8, ""},
        {"declared length 0", CodeStream(0).Codes({'A', 'B', 0}, 9).bytes(), 8, ""},
        {"declared length beyond the output area", CodeStream(9).Codes({'A', 'B', 0}, 9).bytes(), 8, ""},
        {"first code not a root", CodeStream(2).Codes({256, 'B', 0}, 9).bytes(), 8, ""},
        {"code beyond the index being assigned", CodeStream(4).Codes({'A', 'B', 258, 0}, 9).bytes(), 8, "A"},
        {"stream ends before the declared length", CodeStream(5).Codes({'A', 'B', 'C'}, 9).bytes(), 8, "AB"},
        {"stream ends inside a code", CodeStream(5).Codes({'A', 'B', 'C'}, 9).bytes(), 8, "A", 1},
        {"string runs past the declared length", CodeStream(3).Codes({'A', 'B', 256, 0}, 9).bytes(), 8, "AB"},
        {"code of 4096 after escapes beyond 12 bits",
         CodeStream(2).Code('A', 9).Widen(9, 13).Code(4096, 13).Code(0, 13).bytes(), 8, ""},
        {"escapes up to 16 bits and beyond", CodeStream(2).Code('A', 9).Widen(9, 17).Code(0, 17).bytes(), 8, ""},
        {"escapes only", CodeStream(2).Widen(9, 12).bytes(), 8, ""},
        // 256 steps at 9 bits pass over 511; named after widening, it was never assigned.
        {"passed-over index named", Repeated(300, 'A', 257).Widen(9, 10).Code(511, 10).Code(0, 10).bytes(), 300,
         std::string(256, 'A')},
    };
}

TEST(UnpackBadStream, StopsAtTheFirstFaultAndTouchesNothingOutside) {
    for (const BadCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        GuardedOutput out = UnpackGuarded(c.block, c.output_size, c.block.size() - c.cut);
        EXPECT_TRUE(out.GuardsIntact());
        std::vector<uint8_t> expected(c.written.begin(), c.written.end());
        expected.resize(c.output_size, GuardedOutput::Guard);
        EXPECT_EQ(out.Output(), expected);
    }
}

TEST(UnpackBadStream, CodesAfterEscapesBeyond12BitsThatNameEntriesAreRead) {
    const auto block = CodeStream(2).Code('A', 9).Widen(9, 13).Codes({'B', 0}, 13).bytes();
    GuardedOutput out = UnpackGuarded(block, 2);
    EXPECT_EQ(out.Output(), (std::vector<uint8_t>{'A', 'B'}));
}

TEST(UnpackBadStream, ArbitraryBytesNeverReachOutside) {
    // Deterministic noise, and noise behind a valid opening so runs get deep.
    uint32_t seed = 2024;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (int run = 0; run < 3000; ++run) {
        const size_t size = next() % 200;
        std::vector<uint8_t> block(size);
        for (auto& b : block) b = next();
        if (run % 2 && size >= 2) block[1] = next() % 2;  // small lengths, so some runs end well
        const size_t output_size = next() % 300;
        GuardedOutput out = UnpackGuarded(block, output_size);
        ASSERT_TRUE(out.GuardsIntact()) << "run " << run;
    }
}

}  // namespace
