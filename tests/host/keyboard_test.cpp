// Port 60h and the interrupt mask register as the intro relies on them.
#include <gtest/gtest.h>

#include <vector>

#include "hw/keyboard.h"
#include "hw/model/keyboard/keyboard_controller.h"
#include "hw/model/pic/pic.h"

namespace hw::model {
namespace {

TEST(KeyboardController, ReadsEachByteOnceInOrderThenRepeatsTheLast) {
    struct Case {
        const char* name;
        std::vector<int> script;  // >= 0: a byte arrives; -1: a read
        std::vector<uint8_t> reads;
    };
    const Case cases[] = {
        {"nothing sent yet: the release of the Enter key that started the program", {-1, -1}, {0x9C, 0x9C}},
        {"a press and its release before a read: both are seen, one a read",
         {0x01, 0x81, -1, -1, -1},
         {0x01, 0x81, 0x81}},
        {"a byte arriving between reads", {-1, 0x01, -1, -1, 0x81, -1}, {0x9C, 0x01, 0x01, 0x81}},
        {"an extended key keeps its prefix in order",
         {0xE0, 0x48, 0xE0, 0xC8, -1, -1, -1, -1, -1},
         {0xE0, 0x48, 0xE0, 0xC8, 0xC8}},
    };
    for (const Case& c : cases) {
        KeyboardController keyboard;
        std::vector<uint8_t> reads;
        for (int step : c.script) {
            if (step >= 0)
                keyboard.Receive(uint8_t(step));
            else
                reads.push_back(keyboard.ReadData());
        }
        EXPECT_EQ(reads, c.reads) << c.name;
    }
}

TEST(KeyboardController, KeepsWhatItsBufferHoldsAndLosesTheRest) {
    KeyboardController keyboard;
    for (int i = 0; i < 40; ++i) keyboard.Receive(uint8_t(i + 1));
    EXPECT_EQ(keyboard.waiting(), 1 + KeyboardController::KeyboardBufferBytes);
    for (size_t i = 0; i < 1 + KeyboardController::KeyboardBufferBytes; ++i) EXPECT_EQ(keyboard.ReadData(), i + 1);
    EXPECT_EQ(keyboard.ReadData(), 1 + KeyboardController::KeyboardBufferBytes);
}

TEST(KeyboardOps, ReadScanCodeReadsTheControllersPort) {
    TheKeyboardController().Receive(EscMakeCode);
    EXPECT_EQ(hw::ReadScanCode(), EscMakeCode);
    EXPECT_EQ(hw::ReadScanCode(), EscMakeCode);
}

TEST(KeyboardOps, MaskingTheKeyboardKeepsTheOtherLines) {
    EXPECT_EQ(ThePic().mask(), BiosInterruptMask);
    for (uint8_t start : {0x00, 0xB8, 0xFD, 0xFF, 0x5A}) {
        ThePic().Out(PicMaskPort, start);
        hw::MaskKeyboardIrq();
        EXPECT_EQ(ThePic().mask(), start | 0x02) << int(start);
        EXPECT_TRUE(ThePic().keyboard_masked());
        hw::UnmaskKeyboardIrq();
        EXPECT_EQ(ThePic().mask(), start & 0xFD) << int(start);
        EXPECT_FALSE(ThePic().keyboard_masked());
    }
}

}  // namespace
}  // namespace hw::model
