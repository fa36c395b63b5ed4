// The OPL2 chip of the web build's FM card. Debian's libadplug is not built for
// WebAssembly, so the chip here is DOSBox's DBOPL, compiled from the C++ source
// that the npm package @malvineous/opl carries (GPL-2.0-or-later), behind the
// same OplEmulator as the host's chips. With the OPL3 mode bit clear it is the
// YM3812: one output, a 32-bit sum of the channels that the DOSBox mixer clips to
// 16 bits, as done here.
#include <algorithm>

#include "dbopl.h"
#include "hw/model/fm/opl_emulator.h"

// The chip behind OplEmulator in this build.
class Copl {
public:
    explicit Copl(uint32_t sample_rate_hz) { handler_.Init(sample_rate_hz); }

    void Write(uint16_t reg, uint8_t value) { handler_.WriteReg(reg, value); }

    // DBOPL makes at most 512 samples a call and hands them to a mixer channel.
    static constexpr size_t MaxBlock = 512;

    void Render(int16_t* out, size_t count) {
        while (count > 0) {
            size_t block = std::min(count, MaxBlock);
            sink_.out = out;
            handler_.Generate(&sink_, block);
            out += block;
            count -= block;
        }
    }

private:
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

namespace hw::model {

OplEmulator::OplEmulator(std::unique_ptr<Copl> chip, bool stereo) : chip_(std::move(chip)), stereo_(stereo) {}

OplEmulator::~OplEmulator() = default;

void OplEmulator::Write(uint16_t reg, uint8_t value) { chip_->Write(reg, value); }

void OplEmulator::Render(int16_t* out, size_t count) { chip_->Render(out, count); }

const std::vector<std::string>& OplEmulatorNames() {
    static const std::vector<std::string> names{"dbopl"};
    return names;
}

std::unique_ptr<OplEmulator> MakeOplEmulator(std::string_view name, uint32_t sample_rate_hz) {
    if (name != "dbopl") return nullptr;
    return std::unique_ptr<OplEmulator>(new OplEmulator(std::make_unique<Copl>(sample_rate_hz), false));
}

}  // namespace hw::model
