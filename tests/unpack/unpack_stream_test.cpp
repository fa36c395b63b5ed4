// Valid streams at the edges of the code rules, and packer/unpacker round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "code_stream.h"
#include "guarded_unpack.h"
#include "sphereintro/unpack_work.h"
#include "tools/fontpack/lzw_packer.h"

namespace {

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

TEST(UnpackStream, CodeEqualToTheIndexBeingAssigned) {
    // "A", then 256 before it exists: "A" + its own first byte; then 257 the same
    // way: "AA" + "A".
    const auto block = CodeStream(6).Codes({'A', 256, 257, 0}, 9).bytes();
    GuardedOutput out = UnpackGuarded(block, 6);
    EXPECT_EQ(out.Output(), Text("AAAAAA"));
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(uint16_t{UnpackWorkArea.Dictionary[257].prefix}, 256);
    EXPECT_EQ(UnpackWorkArea.Dictionary[257].suffix, 'A');
}

TEST(UnpackStream, TwoEscapesInARowWidenByTwoBits) {
    const auto block = CodeStream(4).Code('A', 9).Widen(9, 11).Codes({'B', 256, 0}, 11).bytes();
    GuardedOutput out = UnpackGuarded(block, 4);
    EXPECT_EQ(out.Output(), Text("ABAB"));
    EXPECT_EQ(UnpackWorkArea.CodeWidth, 11);
}

TEST(UnpackStream, StringEndingAtTheDeclaredLengthEndsTheRun) {
    // The code after the last string is read but never written, whatever it is.
    const auto block = CodeStream(4).Codes({'A', 'B', 256, 'Z'}, 9).bytes();
    GuardedOutput out = UnpackGuarded(block, 5);
    EXPECT_EQ(out.Output(), (std::vector<uint8_t>{'A', 'B', 'A', 'B', GuardedOutput::Guard}));
    EXPECT_EQ(UnpackWorkArea.CurrentCode, 'Z');
    EXPECT_EQ(UnpackWorkArea.WrittenCount, 4);
}

TEST(UnpackStream, EscapeValueIsAssignedWhenTheWidthHasGrownPastIt) {
    // Widen to 10 bits at once; when the index 511 comes up it is assigned and
    // may be named, and 1023 is the index passed over instead.
    CodeStream stream(259);
    stream.Code('A', 9).Widen(9, 10);
    for (int i = 0; i < 255; ++i) stream.Code('A', 10);  // assigns 256..510
    stream.Codes({'B', 511, 0}, 10);                     // 511 = ("A", 'B'), then named
    GuardedOutput out = UnpackGuarded(stream.bytes(), 259);
    EXPECT_EQ(out.Output(), Text(std::string(256, 'A') + "BAB"));
    EXPECT_EQ(uint16_t{UnpackWorkArea.Dictionary[511].prefix}, 'A');
}

TEST(UnpackStream, EscapeValueOfTheWidthInForceIsPassedOver) {
    // One step past the all-ones value of the width in force when the entry is
    // assigned: at 9 bits 511 is passed over and the entry goes to 512; widened
    // to 10 before then, 511 is assigned and 1023 is passed over, the entry going
    // to 1024. Each step writes one "A"; the last code "B" makes the entry
    // ("A", "B") and is read but not written.
    struct Case {
        int width;  // taken before the second code
        uint16_t passed_over;
        int steps;  // steps up to and including the one that passes it over
    };
    const Case cases[] = {{9, 511, 256}, {10, 1023, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed_over);
        CodeStream stream(static_cast<uint16_t>(c.steps));
        stream.Code('A', 9).Widen(9, c.width);
        for (int i = 1; i < c.steps; ++i) stream.Code('A', c.width);
        stream.Code('B', c.width);
        const DictionaryEntry sentinel{0xBEEF, 0x5A};
        UnpackWorkArea.Dictionary[c.passed_over] = sentinel;
        GuardedOutput out = UnpackGuarded(stream.bytes(), c.steps);
        EXPECT_EQ(out.Output(), Text(std::string(c.steps, 'A')));
        EXPECT_EQ(UnpackWorkArea.LastEntry, c.passed_over + 1);
        EXPECT_EQ(uint16_t{UnpackWorkArea.Dictionary[c.passed_over + 1].prefix}, 'A');
        EXPECT_EQ(UnpackWorkArea.Dictionary[c.passed_over + 1].suffix, 'B');
        EXPECT_EQ(uint16_t{UnpackWorkArea.Dictionary[c.passed_over].prefix}, uint16_t{sentinel.prefix});
        EXPECT_EQ(UnpackWorkArea.Dictionary[c.passed_over].suffix, sentinel.suffix);
    }
}

TEST(UnpackStream, TwelveBitCodesNeverAssign4095NorWritePastTheDictionary) {
    // A long stream over a small alphabet fills the Dictionary at 12 bits.
    std::vector<uint8_t> data(40000);
    uint32_t seed = 12345;
    for (auto& b : data) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>('a' + ((seed >> 16) % 6));
    }
    base::Result<tools::PackedBlockData> pack = tools::PackBlock(data);
    ASSERT_TRUE(pack) << pack.problem();
    const tools::PackedBlockData& packed = *pack;
    ASSERT_LE(packed.bytes.size(), 0xFFFFu);
    EXPECT_EQ(packed.figures.escapes, 3);
    EXPECT_EQ(packed.figures.passed_over.back(), 4095);
    EXPECT_EQ(packed.figures.last_entry, 4094);

    const DictionaryEntry sentinel{0xBEEF, 0x5A};
    UnpackWorkArea.Dictionary[4095] = sentinel;
    GuardedOutput out = UnpackGuarded(packed.bytes, data.size());
    EXPECT_EQ(out.Output(), data);
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(UnpackWorkArea.LastEntry, 4096);  // 4094 assigned last, 4095 passed over
    EXPECT_EQ(UnpackWorkArea.CodeWidth, 12);
    EXPECT_EQ(uint16_t{UnpackWorkArea.Dictionary[4095].prefix}, uint16_t{sentinel.prefix});
    EXPECT_EQ(UnpackWorkArea.Dictionary[4095].suffix, sentinel.suffix);
}

TEST(UnpackStream, PackerAndUnpackerAgree) {
    struct Case {
        const char* name;
        size_t size;
        int alphabet;  // 0: one repeated byte
    };
    const Case cases[] = {{"one byte", 1, 256}, {"a run", 5000, 0},          {"two symbols", 20000, 2},
                          {"bytes", 3000, 256}, {"longest block", 65535, 3}, {"text-like", 30000, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data(c.size);
        uint32_t seed = 99;
        for (auto& b : data) {
            seed = seed * 1664525u + 1013904223u;
            b = c.alphabet ? static_cast<uint8_t>((seed >> 13) % c.alphabet) : 0x7F;
        }
        base::Result<tools::PackedBlockData> pack = tools::PackBlock(data);
        ASSERT_TRUE(pack) << pack.problem();
        const tools::PackedBlockData& packed = *pack;
        ASSERT_LE(packed.bytes.size(), 0xFFFFu);
        GuardedOutput out = UnpackGuarded(packed.bytes, data.size());
        EXPECT_EQ(out.Output(), data);
        EXPECT_TRUE(out.GuardsIntact());
        EXPECT_EQ(UnpackWorkArea.BitsLeft, packed.figures.fill_bits);
    }
}

TEST(UnpackStream, PackerWidensBeforeTheIndexItNamesAsTheDecoderWill) {
    // A run of one byte names, in every step, the index that step assigns: its
    // strings are 1, 2, ... 257 bytes long. When the index after 510 comes up
    // the 9-bit escape value is in the way: the packer sends the escape first, so
    // at 10 bits 511 is the index assigned and named, and nothing is passed over.
    const std::vector<uint8_t> data(257 * 258 / 2, 0x7F);
    base::Result<tools::PackedBlockData> pack = tools::PackBlock(data);
    ASSERT_TRUE(pack) << pack.problem();
    const tools::PackedBlockData& packed = *pack;
    EXPECT_EQ(packed.figures.escapes, 1);
    EXPECT_TRUE(packed.figures.passed_over.empty());
    EXPECT_EQ(packed.figures.largest_code, 511);
    EXPECT_EQ(packed.figures.codes_being_assigned, packed.figures.entries_assigned - 1);  // all but the extra code
    GuardedOutput out = UnpackGuarded(packed.bytes, data.size());
    EXPECT_EQ(out.Output(), data);
    EXPECT_EQ(uint16_t{UnpackWorkArea.Dictionary[511].prefix}, 510);
}

TEST(UnpackStream, PackerRefusesBlocksItCannotDescribe) {
    EXPECT_FALSE(tools::PackBlock(std::vector<uint8_t>{}));
    base::Result<tools::PackedBlockData> too_long = tools::PackBlock(std::vector<uint8_t>(65536, 1));
    EXPECT_FALSE(too_long);
    EXPECT_NE(too_long.problem().find("65536"), std::string::npos);

    // Bytes that do not pack: the block would outgrow its 16-bit size.
    std::vector<uint8_t> noise(65535);
    uint32_t seed = 7;
    for (auto& b : noise) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    base::Result<tools::PackedBlockData> grown = tools::PackBlock(noise);
    EXPECT_FALSE(grown);
    EXPECT_NE(grown.problem().find("65535"), std::string::npos) << grown.problem();
}

}  // namespace

// The fuzz target's seeds made by make_unpack_seeds reach what mutations of the
// font block never do: every Dictionary index assigned, at the widest codes.
TEST(UnpackStream, FuzzSeedsFillTheDictionary) {
    for (const char* name : {"dictionary_full", "dictionary_full_wide"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(FUZZ_SEEDS) + "/" + name, std::ios::binary);
        std::vector<uint8_t> input((std::istreambuf_iterator<char>(in)), {});
        ASSERT_GT(input.size(), 4u);
        const size_t output_size = input[0] | input[1] << 8;
        GuardedOutput out = UnpackGuarded(std::vector<uint8_t>(input.begin() + 2, input.end()), output_size);
        EXPECT_TRUE(out.GuardsIntact());
        EXPECT_EQ(UnpackWorkArea.WrittenCount, output_size);
        EXPECT_GE(UnpackWorkArea.LastEntry, DictionarySize - 2);
        EXPECT_EQ(UnpackWorkArea.CodeWidth, 12);
    }
}
