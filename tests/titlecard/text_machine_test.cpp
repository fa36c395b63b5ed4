// The text screen's mode set and teletype output, and the BIOS key buffer.
#include <gtest/gtest.h>

#include <string>

#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/run_control.h"
#include "hw/model/vga/text_screen.h"
#include "hw/text.h"

namespace {

std::string Row(const hw::model::TextScreen& screen, int row) {
    std::string text;
    for (int column = 0; column < 80; ++column) text += char(screen.memory[(row * 80 + column) * 2]);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextScreen, Mode03ClearsToGreySpacesWithTheNormalCursor) {
    hw::model::TextScreen screen;
    screen.memory.fill(0x41);
    screen.cursor_shape = 0x0800;
    screen.cursor_row = 5;
    screen.SetMode03();
    for (int cell = 0; cell < 2000; ++cell) {
        ASSERT_EQ(screen.memory[cell * 2], 0x20);
        ASSERT_EQ(screen.memory[cell * 2 + 1], 0x07);
    }
    EXPECT_EQ(screen.cursor_shape, 0x0607);
    EXPECT_EQ(screen.cursor_row, 0);
    EXPECT_EQ(screen.cursor_column, 0);
}

TEST(TextScreen, TeletypeHandlesLineBreaksWrapAndScroll) {
    hw::model::TextScreen screen;
    screen.SetMode03();
    screen.Write("- burp -\r\n");
    EXPECT_EQ(Row(screen, 0), "- burp -");
    EXPECT_EQ(screen.cursor_row, 1);
    EXPECT_EQ(screen.cursor_column, 0);

    screen.Write("ab\bc\x07\rX");  // backspace overwrites, the bell prints nothing, CR returns
    EXPECT_EQ(Row(screen, 1), "Xc");

    screen.Write("\r" + std::string(80, 'w') + "z");  // the 81st character wraps to the next row
    EXPECT_EQ(Row(screen, 1), std::string(80, 'w'));
    EXPECT_EQ(Row(screen, 2), "z");

    for (int i = 0; i < 23; ++i) screen.Write("\n");  // past the last row: everything moves up one
    EXPECT_EQ(screen.cursor_row, 24);
    EXPECT_EQ(Row(screen, 0), std::string(80, 'w'));
    EXPECT_EQ(Row(screen, 24), "");
    EXPECT_EQ(screen.memory[24 * 160 + 1], 0x07);
}

TEST(TextScreen, WhatDosPrintsLandsOnTheScreen) {
    hw::model::PrintDosTextOnTextScreen();
    hw::model::TheTextScreen().SetMode03();
    hw::model::ConsoleWrite("hello\r\n");
    EXPECT_EQ(Row(hw::model::TheTextScreen(), 0), "hello");
}

TEST(TextMemory, BlockMoveLandsAtTheOffsetAndStopsAtTheScreenEnd) {
    hw::model::TheTextScreen().SetMode03();
    const uint8_t bytes[4] = {'H', 0x1F, 'i', 0x1F};
    hw::WriteTextMemory(160, bytes, 4);
    EXPECT_EQ(Row(hw::model::TheTextScreen(), 1), "Hi");
    EXPECT_EQ(hw::model::TheTextScreen().memory[161], 0x1F);
    hw::WriteTextMemory(3998, bytes, 4);  // the rest lies in the undisplayed part of the window
    EXPECT_EQ(hw::model::TheTextScreen().memory[3998], 'H');
}

TEST(BiosKeyBuffer, HoldsFifteenKeysOldestFirst) {
    hw::model::BiosKeyBuffer buffer;
    EXPECT_FALSE(buffer.Waiting());
    EXPECT_EQ(buffer.Pop(), 0);
    for (uint16_t key = 1; key <= 15; ++key) EXPECT_TRUE(buffer.Push(key));
    EXPECT_FALSE(buffer.Push(16));  // full: the BIOS beeps and drops the key
    EXPECT_EQ(buffer.Peek(), 1);
    EXPECT_EQ(buffer.Peek(), 1);  // peeking leaves the key
    for (uint16_t key = 1; key <= 15; ++key) EXPECT_EQ(buffer.Pop(), key);
    EXPECT_FALSE(buffer.Waiting());
    for (uint16_t key = 20; key < 40; ++key) {  // round and round the ring
        EXPECT_TRUE(buffer.Push(key));
        EXPECT_EQ(buffer.Pop(), key);
    }
}

TEST(BiosKeyBuffer, IntSixteenPeeksThenReads) {
    hw::model::TheBiosKeyBuffer().Clear();
    EXPECT_FALSE(hw::KeyWaiting());
    hw::model::TheBiosKeyBuffer().Push(hw::model::SpaceKey);
    hw::model::TheBiosKeyBuffer().Push(0x1C0D);
    EXPECT_TRUE(hw::KeyWaiting());
    EXPECT_TRUE(hw::KeyWaiting());
    EXPECT_EQ(hw::ReadKey(), 0x3920);
    EXPECT_EQ(hw::ReadKey(), 0x1C0D);
    EXPECT_FALSE(hw::KeyWaiting());
}

TEST(BiosKeyBuffer, ShiftKeysStoreNothing) {
    EXPECT_EQ(hw::model::BiosKeyWord(0x39, ' '), 0x3920);
    EXPECT_EQ(hw::model::BiosKeyWord(0x01, 0x1B), 0x011B);
    EXPECT_EQ(hw::model::BiosKeyWord(0x3B, 0), 0x3B00);  // F1: scan code only
    for (uint8_t shift : {0x2A, 0x36, 0x1D, 0x38, 0x3A}) EXPECT_EQ(hw::model::BiosKeyWord(shift, 0), 0) << int(shift);
}

}  // namespace
