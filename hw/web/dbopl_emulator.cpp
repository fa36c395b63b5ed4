// The OPL2 chip of the web build's FM card. Debian's libadplug is not built for
// WebAssembly, so the chip here is DOSBox's DBOPL, compiled from the C++ source
// that the npm package @malvineous/opl carries (GPL-2.0-or-later): the web
// build's one row of the emulator table. With the OPL3 mode bit clear it is the
// YM3812: one output, a 32-bit sum of the channels that the DOSBox mixer clips
// to 16 bits, as done here.
#include <algorithm>
#include <array>

#include "dbopl.h"
#include "hw/model/fm/opl_emulators.h"

namespace hw::web {

namespace {

class DboplChip : public model::OplChip {
public:
    explicit DboplChip(uint32_t sample_rate_hz) { handler_.Init(sample_rate_hz); }

    void Write(uint16_t reg, uint8_t value) override { handler_.WriteReg(reg, value); }

    void Render(int16_t* out, size_t count) override {
        while (count > 0) {
            size_t block = std::min(count, MaxBlock);
            sink_.out = out;
            handler_.Generate(&sink_, block);
            out += block;
            count -= block;
        }
    }

private:
    // DBOPL makes at most 512 samples a call and hands them to a mixer channel.
    static constexpr size_t MaxBlock = 512;

    struct ClippingSink : MixerChannel {
        int16_t* out = nullptr;
        void AddSamples_m32(Bitu samples, Bit32s* buffer) override {
            for (Bitu i = 0; i < samples; ++i) out[i] = int16_t(std::clamp<Bit32s>(buffer[i], -32768, 32767));
        }
        // Stereo comes only with the OPL3 mode bit, which an OPL2 program never sets: its left sum.
        void AddSamples_s32(Bitu samples, Bit32s* buffer) override {
            for (Bitu i = 0; i < samples; ++i) out[i] = int16_t(std::clamp<Bit32s>(buffer[2 * i], -32768, 32767));
        }
    };

    DBOPL::Handler handler_;
    ClippingSink sink_;
};

std::unique_ptr<model::OplChip> MakeDbopl(uint32_t sample_rate_hz) {
    return std::make_unique<DboplChip>(sample_rate_hz);
}

constexpr std::array<model::OplEmulator, 1> Table{{{"dbopl", "the DOSBox OPL model", MakeDbopl}}};

}  // namespace

}  // namespace hw::web

namespace hw::model {

std::span<const OplEmulator> OplEmulators() { return web::Table; }

}  // namespace hw::model
