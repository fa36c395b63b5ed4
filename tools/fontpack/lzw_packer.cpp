#include "tools/fontpack/lzw_packer.h"

#include <map>
#include <utility>

namespace tools {
namespace {

constexpr int DictionarySize = 4096;
constexpr int FirstCodeWidth = 9;
constexpr int MaxDataCodeWidth = 12;
constexpr uint16_t Pending = 0xFFFF;  // the entry the decoder assigns with the next code
constexpr uint16_t ExtraCode = 0;     // read by the decoder, never written

int AllOnes(int width) { return (1 << width) - 1; }

class BitWriter {
public:
    void Put(int value, int width) {
        for (int bit = width - 1; bit >= 0; --bit) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if ((value >> bit) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
            ++used_;
        }
    }
    int bits() const { return used_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};

class Packer {
public:
    explicit Packer(std::span<const uint8_t> data) : data_(data) {}

    void Run() {
        size_t pos = 0;
        uint16_t previous = Match(pos);  // the first code: a root, at 9 bits
        EmitData(previous, pos);
        while (pos < data_.size()) {
            // The decoder assigns previous string + next byte when it reads the next
            // code. Offer it to the match; its index is known only once the next
            // code's escapes are.
            const std::pair<uint16_t, uint8_t> key{previous, data_[pos]};
            const bool offered = last_entry_ < DictionarySize - 1;
            if (offered) entries_[key] = Pending;
            size_t end = pos;
            uint16_t code = Match(end);
            if (code == Pending) {
                const int index = WidenFor(code);
                if (index < 0) {
                    // The Dictionary fills before the pending index exists: match without it.
                    entries_.erase(key);
                    end = pos;
                    code = Match(end);
                    WidenFor(code);
                } else {
                    code = static_cast<uint16_t>(index);
                    ++figures_.codes_being_assigned;
                }
            } else {
                WidenFor(code);
            }
            const int index = Assign();
            if (index >= 0)
                entries_[key] = static_cast<uint16_t>(index);
            else
                entries_.erase(key);
            EmitData(code, end - pos);
            previous = code;
            pos = end;
        }
        // One more code: the decoder writes a string only after reading the next one.
        WidenFor(ExtraCode);
        Assign();
        Emit(ExtraCode);
        figures_.last_code = ExtraCode;
    }

    PackedBlockData Result() const {
        PackedBlockData out;
        const uint16_t length = static_cast<uint16_t>(data_.size());
        out.bytes = {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8)};
        out.bytes.insert(out.bytes.end(), writer_.bytes().begin(), writer_.bytes().end());
        out.figures = figures_;
        out.figures.stream_bytes = static_cast<int>(writer_.bytes().size());
        out.figures.block_bytes = static_cast<int>(out.bytes.size());
        out.figures.stream_bits = writer_.bits();
        out.figures.fill_bits = out.figures.stream_bytes * 8 - writer_.bits();
        out.figures.first_entry = 256;
        return out;
    }

private:
    // Longest dictionary string at `pos`; advances `pos` past it.
    uint16_t Match(size_t& pos) const {
        uint16_t code = data_[pos++];
        while (pos < data_.size()) {
            auto found = entries_.find({code, data_[pos]});
            if (found == entries_.end()) break;
            code = found->second;
            ++pos;
        }
        return code;
    }

    // The index AddEntry gives at `width`, or -1 if the Dictionary is full.
    int NextIndex(int width) const {
        if (last_entry_ >= DictionarySize - 1) return -1;
        int next = last_entry_ + 1;
        if (next == AllOnes(width)) ++next;
        return next < DictionarySize ? next : -1;
    }

    // Emits the escapes the next code needs and returns its value: for the
    // pending entry the index it gets at the width reached, for others the code.
    // -1 (and nothing emitted) when the pending entry would get no index.
    int WidenFor(uint16_t code) {
        int width = width_;
        int value;
        for (;;) {
            value = code == Pending ? NextIndex(width) : code;
            if (value < 0) return -1;
            if (value < AllOnes(width)) break;
            if (width == MaxDataCodeWidth) return -1;
            ++width;
        }
        for (; width_ < width; ++width_) {
            Emit(static_cast<uint16_t>(AllOnes(width_)));
            ++figures_.escapes;
        }
        return value;
    }

    // The decoder's AddEntry at the width now in force.
    int Assign() {
        if (last_entry_ >= DictionarySize - 1) return -1;
        ++last_entry_;
        if (last_entry_ == AllOnes(width_)) {
            figures_.passed_over.push_back(last_entry_);
            ++last_entry_;
        }
        if (last_entry_ >= DictionarySize) return -1;
        ++figures_.entries_assigned;
        figures_.last_entry = last_entry_;
        return last_entry_;
    }

    void Emit(uint16_t value) {
        writer_.Put(value, width_);
        ++figures_.codes;
        ++figures_.codes_at_width[width_];
    }

    void EmitData(uint16_t code, size_t length) {
        Emit(code);
        if (code > figures_.largest_code) figures_.largest_code = code;
        if (static_cast<int>(length) > figures_.longest_string) figures_.longest_string = static_cast<int>(length);
    }

    std::span<const uint8_t> data_;
    std::map<std::pair<uint16_t, uint8_t>, uint16_t> entries_;
    int last_entry_ = 255;
    int width_ = FirstCodeWidth;
    BitWriter writer_;
    PackFigures figures_;
};

}  // namespace

base::Result<PackedBlockData> PackBlock(std::span<const uint8_t> data) {
    if (data.empty() || data.size() > 0xFFFF)
        return base::Failure("a block holds 1 to 65535 bytes, not " + std::to_string(data.size()));
    Packer packer(data);
    packer.Run();
    PackedBlockData result = packer.Result();
    // The unpacker takes the block's size as a 16-bit value.
    if (result.bytes.size() > 0xFFFF)
        return base::Failure("the bytes pack into " + std::to_string(result.bytes.size()) +
                             " bytes, more than a block's 65535");
    return result;
}

std::string DescribeFigures(const PackFigures& f) {
    std::string s;
    auto line = [&s](const std::string& name, const std::string& value) { s += name + ": " + value + "\n"; };
    line("block bytes",
         std::to_string(f.block_bytes) + " (2 length, " + std::to_string(f.stream_bytes) + " code stream)");
    line("code bits", std::to_string(f.stream_bits) + " + " + std::to_string(f.fill_bits) + " fill");
    std::string widths;
    for (int w = 9; w <= 16; ++w) {
        if (f.codes_at_width[w])
            widths += (widths.empty() ? "" : ", ") + std::to_string(f.codes_at_width[w]) + " at " + std::to_string(w) +
                      " bits";
    }
    line("codes", std::to_string(f.codes) + " (" + widths + ")");
    line("escapes", std::to_string(f.escapes));
    line("entries assigned", std::to_string(f.entries_assigned) + " (" + std::to_string(f.first_entry) + " to " +
                                 std::to_string(f.last_entry) + ")");
    std::string passed;
    for (int i : f.passed_over) passed += (passed.empty() ? "" : ", ") + std::to_string(i);
    line("passed over", passed.empty() ? "none" : passed);
    line("codes equal to the index being assigned", std::to_string(f.codes_being_assigned));
    line("longest string", std::to_string(f.longest_string) + " bytes");
    line("largest code", std::to_string(f.largest_code));
    line("last code", std::to_string(f.last_code) + " (read, never written)");
    return s;
}

}  // namespace tools
