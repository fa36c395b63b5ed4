// A player test: the module under test lives in an exact-size heap copy, so a
// read past its end is a read past an allocation.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "hw/fm/hsc_player.h"
#include "tests/fm/module_builder.h"
#include "tests/fm/opl_recorder.h"

namespace fmtest {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fm::PlayerStop();
        OplRecorder::Reset();
    }
    void TearDown() override { fm::PlayerStop(); }

    void Start(const ModuleBuilder& b) { StartBytes(b.Bytes().data(), b.Bytes().size()); }
    void StartBytes(const uint8_t* data, size_t size) {
        fm::PlayerStop();
        module_.reset(new uint8_t[size ? size : 1]);
        if (size) std::memcpy(module_.get(), data, size);
        OplRecorder::Reset();
        fm::PlayerStart(module_.get(), static_cast<uint16_t>(size));
    }
    // Plays ticks and returns what they wrote.
    std::vector<OplWriteRecord> Play(int ticks = 1) {
        OplRecorder::ClearLog();
        OplRecorder::Tick(ticks);
        return OplRecorder::Log();
    }

    std::unique_ptr<uint8_t[]> module_;
};

}  // namespace fmtest
