// The show in this process, to look into the BIOS key buffer when it ends: only the
// key that ended the show is consumed, the ones typed after it stay for DOS.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hw/model/fm/installed_card.h"
#include "hw/model/keyboard/bios_keyboard.h"
#include "hw/model/run_control.h"
#include "titlecard/entry.h"

namespace {

class KeysLeft : public hw::model::RunObserver {
public:
    void OnEnd(bool by_itself) override {
        std::fprintf(stderr, "ended %s at frame %u, keys left %d, next %04x\n", by_itself ? "by itself" : "cut short",
                     unsigned(hw::model::Run().frame()), hw::model::TheBiosKeyBuffer().size(),
                     hw::model::TheBiosKeyBuffer().Peek());
    }
};

void RunShowWithTwoKeys() {
    hw::model::InstallFmCard({.answers = false, .emulator = nullptr, .song = {}});
    hw::model::Run().SetProcessEnd(std::exit);
    static KeysLeft keys_left;
    hw::model::Run().AddObserver(&keys_left);
    hw::model::Run().At(10, [] { hw::model::TheBiosKeyBuffer().Push(hw::model::SpaceKey); });
    hw::model::Run().At(20, [] { hw::model::TheBiosKeyBuffer().Push(0x1C0D); });  // Enter
    TitleCardMain();
}

TEST(TitleCardKeys, OnlyTheFirstKeyIsConsumed) {
    EXPECT_EXIT(RunShowWithTwoKeys(), testing::ExitedWithCode(0),
                "ended by itself at frame 44, keys left 1, next 1c0d");
}

}  // namespace
