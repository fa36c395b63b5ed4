// How the order list leads playback from position to position.
#include "tests/fm/player_fixture.h"

#include <map>

namespace fmtest {
namespace {

constexpr uint16_t Fnums[12] = {363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686};

// A module in which each pattern p plays note 02h + p on channel 1 in its row
// 0 and breaks there, at speed 1: every tick plays one position.
ModuleBuilder OnePositionATick(const std::map<int, uint8_t>& order, int patterns) {
    ModuleBuilder b({}, patterns);
    for (const auto& [position, entry] : order) b.SetOrder(position, entry);
    for (int p = 0; p < patterns; ++p)
        b.SetCell(p, 0, 0, 0x00, 0x01).SetCell(p, 0, 1, uint8_t(0x02 + p), 0x00).SetCell(p, 0, 8, 0x00, 0xF0);
    return b;
}

// The position each of the next n rows comes from.
std::vector<int> Positions(int n) {
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
        seen.push_back(fm::PlayerWhere().position);
        OplRecorder::Tick();
    }
    return seen;
}

TEST_F(PlayerTest, OrderEntriesLeadFromPositionToPosition) {
    struct Case {
        const char* name;
        std::map<int, uint8_t> order;  // positions not named hold 00h
        std::vector<int> positions;
    };
    std::map<int, uint8_t> no_jump;
    const Case cases[] = {
        {"FFh starts again", {{1, 0x01}, {2, 0xFF}}, {0, 1, 0, 1, 0}},
        {"80h-B0h jump", {{1, 0x01}, {2, 0x84}, {3, 0x02}, {4, 0x01}, {5, 0xFF}}, {0, 1, 4, 0, 1, 4}},
        {"80h jumps to 0", {{1, 0x01}, {2, 0x80}}, {0, 1, 0, 1}},
        {"B0h jumps to 48", {{1, 0xB0}, {48, 0x01}, {49, 0xFF}}, {0, 48, 0, 48}},
        {"B1h jumps to 0", {{1, 0x01}, {2, 0xB1}}, {0, 1, 0, 1}},
        {"FEh jumps to 0", {{1, 0x02}, {2, 0xFE}}, {0, 1, 0, 1}},
        {"jump onto a jump is followed", {{1, 0x83}, {3, 0x85}, {5, 0x02}, {6, 0xFF}}, {0, 5, 0, 5}},
        {"jumps in a loop: start again", {{1, 0x01}, {2, 0x83}, {3, 0x82}}, {0, 1, 0, 1}},
        {"position 0 a jump", {{0, 0x82}, {2, 0x01}, {3, 0xFF}}, {2, 2, 2}},
        {"no jump: after 50 comes 0", no_jump, {}},
    };
    for (const Case& k : cases) {
        Start(OnePositionATick(k.order, 3));
        ASSERT_TRUE(fm::PlayerActive()) << k.name;
        std::vector<int> expected = k.positions;
        if (expected.empty())
            for (int i = 0; i < 53; ++i) expected.push_back(i % 51);
        EXPECT_EQ(Positions(int(expected.size())), expected) << k.name;
    }
}

// The entry at a position, and at a jump's target, names the pattern played.
TEST_F(PlayerTest, EachPositionPlaysThePatternItNames) {
    Start(OnePositionATick({{0, 0x02}, {1, 0x00}, {2, 0x83}, {3, 0x01}, {4, 0xFF}}, 3));
    std::vector<int> patterns;
    for (int i = 0; i < 5; ++i) {
        OplRecorder::Tick();
        int a1 = OplRecorder::Reg(0xA1);
        for (int p = 0; p < 12; ++p)
            if ((Fnums[p] & 0xFF) == a1) patterns.push_back(p);
    }
    EXPECT_EQ(patterns, (std::vector<int>{2, 0, 1, 2, 0}));
}

}  // namespace
}  // namespace fmtest
