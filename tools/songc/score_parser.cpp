// The score's text, line by line:
//
//   order 0 1 1 2 2 end            pattern numbers, "jump N", "end" (back to the start)
//
//   instrument 3 bass              number 0-127 and a name for "@bass" in patterns
//     multiple      1   2          operator fields: carrier value, then modulator value
//     attenuation   0   18
//     feedback      5              channel fields: one value
//   end
//
//   pattern 1 verse
//     00 | C-4 .. | ... C2 | ...   row number, then nine cells: a note token and an
//   end                            optional effect token in hexadecimal
//
// A "#" at the start of a word begins a comment that runs to the end of the line.
#include "tools/songc/score_parser.h"

#include <charconv>
#include <utility>
#include <vector>

namespace tools::songc {
namespace {

// Thrown inside the parser only, from wherever a fault is found however deep;
// ParseScore turns it into its failure.
struct Fault {
    int line;
    std::string message;
};

[[noreturn]] void Fail(int line, std::string message) { throw Fault{line, std::move(message)}; }

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string_view Trim(std::string_view s) {
    const char* space = " \t\r";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    size_t last = s.find_last_not_of(space);
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::optional<int> ParseInt(std::string_view s, int base = 10) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

int IntInRange(int line, std::string_view what, std::string_view word, int low, int high) {
    auto value = ParseInt(word);
    if (!value || *value < low || *value > high)
        Fail(line, std::string(what) + " must be a number from " + std::to_string(low) + " to " + std::to_string(high) +
                       ", not " + Quote(word));
    return *value;
}

bool YesNo(int line, std::string_view what, std::string_view word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    Fail(line, std::string(what) + " must be yes or no, not " + Quote(word));
}

// The frequency multiple as a factor; the chip has no distinct 11, 13 or 14.
uint8_t MultipleCode(int line, std::string_view word) {
    if (word == "0.5") return 0;
    auto value = ParseInt(word);
    if (value && ((*value >= 1 && *value <= 10) || *value == 12 || *value == 15)) return uint8_t(*value);
    Fail(line, "multiple must be 0.5, 1 to 10, 12 or 15, not " + Quote(word));
}

// Key-scale level in dB an octave, as the chip's two-bit field.
uint8_t KeyScaleCode(int line, std::string_view word) {
    if (word == "0") return 0;
    if (word == "3") return 1;
    if (word == "1.5") return 2;
    if (word == "6") return 3;
    Fail(line, "key-scale must be 0, 1.5, 3 or 6 (dB an octave), not " + Quote(word));
}

uint8_t Waveform(int line, std::string_view word) {
    static const std::pair<std::string_view, uint8_t> names[] = {
        {"sine", 0}, {"half-sine", 1}, {"abs-sine", 2}, {"pulse-sine", 3}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3},
    };
    for (auto [name, code] : names)
        if (word == name) return code;
    Fail(line, "waveform must be sine, half-sine, abs-sine or pulse-sine, not " + Quote(word));
}

// Operator fields: each line gives the carrier's value, then the modulator's.
struct OperatorField {
    std::string_view name;
    bool required;
    void (*set)(int line, std::string_view word, Operator& op);
};

const OperatorField OperatorFields[] = {
    {"multiple", true, [](int l, std::string_view w, Operator& o) { o.multiple_code = MultipleCode(l, w); }},
    {"attack", true,
     [](int l, std::string_view w, Operator& o) { o.attack = uint8_t(IntInRange(l, "attack", w, 0, 15)); }},
    {"decay", true,
     [](int l, std::string_view w, Operator& o) { o.decay = uint8_t(IntInRange(l, "decay", w, 0, 15)); }},
    {"sustain-level", true,
     [](int l, std::string_view w, Operator& o) {
         o.sustain_level = uint8_t(IntInRange(l, "sustain-level", w, 0, 15));
     }},
    {"release", true,
     [](int l, std::string_view w, Operator& o) { o.release = uint8_t(IntInRange(l, "release", w, 0, 15)); }},
    {"attenuation", true,
     [](int l, std::string_view w, Operator& o) { o.attenuation = uint8_t(IntInRange(l, "attenuation", w, 0, 63)); }},
    {"key-scale", false, [](int l, std::string_view w, Operator& o) { o.key_scale_code = KeyScaleCode(l, w); }},
    {"waveform", false, [](int l, std::string_view w, Operator& o) { o.waveform = Waveform(l, w); }},
    {"tremolo", false, [](int l, std::string_view w, Operator& o) { o.tremolo = YesNo(l, "tremolo", w); }},
    {"vibrato", false, [](int l, std::string_view w, Operator& o) { o.vibrato = YesNo(l, "vibrato", w); }},
    {"sustained", false, [](int l, std::string_view w, Operator& o) { o.sustained = YesNo(l, "sustained", w); }},
    {"key-scale-rate", false,
     [](int l, std::string_view w, Operator& o) { o.key_scale_rate = YesNo(l, "key-scale-rate", w); }},
};

const std::string_view ChannelFields[] = {"feedback", "connection", "fine-tune"};

const char* const NoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};

// "C-4" or "F#2": octave 0-7 is the block, the name picks the F-number.
std::optional<uint8_t> NoteValue(std::string_view word) {
    if (word.size() != 3 || word[2] < '0' || word[2] > '7') return std::nullopt;
    for (int semitone = 0; semitone < 12; ++semitone)
        if (word.substr(0, 2) == NoteNames[semitone]) return uint8_t(2 + 12 * (word[2] - '0') + semitone);
    return std::nullopt;
}

bool ValidEffect(uint8_t effect) {
    uint8_t kind = effect >> 4;
    if (kind == 0) return effect <= fm::EffectBreak;
    return kind == 0x1 || kind == 0x2 || kind == 0xA || kind == 0xB || kind == 0xC || kind == 0xF;
}

bool StartsBlock(std::string_view word) { return word == "order" || word == "instrument" || word == "pattern"; }

// A "#" that begins a word starts a comment; inside a note name (C#4) it is a sharp.
size_t CommentStart(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t' || line[i - 1] == '|')) return i;
    return line.size();
}

// An "@name" or "@number" cell, resolved once every instrument is known.
struct InstrumentReference {
    int line;
    std::string target;
    Cell* cell;
};

class Parser {
public:
    explicit Parser(std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            line = line.substr(0, CommentStart(line));
            lines_.push_back(Trim(line));
            start = end + 1;
        }
    }

    Score Run() {
        while (next_ < lines_.size()) {
            int line = int(next_) + 1;
            auto words = Words(lines_[next_++]);
            if (words.empty()) continue;
            if (words[0] == "order")
                ReadOrder(line, words);
            else if (words[0] == "instrument")
                ReadInstrument(line, words);
            else if (words[0] == "pattern")
                ReadPattern(line, words);
            else
                Fail(line, "expected order, instrument or pattern, not " + Quote(words[0]));
        }
        ResolveReferences();
        CheckSong();
        return std::move(score_);
    }

private:
    // The next non-empty line of a block, or a fault naming the block left open.
    std::pair<int, std::string_view> BlockLine(int opened_at, std::string_view block) {
        while (next_ < lines_.size()) {
            int line = int(next_) + 1;
            std::string_view text = lines_[next_++];
            if (!text.empty()) return {line, text};
        }
        Fail(opened_at, std::string(block) + " has no end line");
    }

    void ReadOrder(int line, const std::vector<std::string_view>& words) {
        if (score_.order_line)
            Fail(line, "a second order list (the first is on line " + std::to_string(score_.order_line) + ")");
        score_.order_line = line;
        for (size_t i = 1; i < words.size(); ++i) {
            if (!score_.order.empty() && score_.order.back().value == fm::OrderRestart)
                Fail(line, "nothing may follow end in the order list");
            if (words[i] == "end") {
                score_.order.push_back({line, fm::OrderRestart});
            } else if (words[i] == "jump") {
                if (i + 1 == words.size()) Fail(line, "jump needs a position");
                int target = IntInRange(line, "a jump's position", words[++i], 0, 48);
                score_.order.push_back({line, uint8_t(fm::OrderJumpBase + target)});
            } else {
                auto pattern = ParseInt(words[i]);
                if (!pattern || *pattern < 0 || *pattern > 127)
                    Fail(line, "order entries are pattern numbers 0-127, jump N or end, not " + Quote(words[i]));
                score_.order.push_back({line, uint8_t(*pattern)});
            }
        }
        if (score_.order.size() > fm::PositionCount)
            Fail(line, "the order list has " + std::to_string(score_.order.size()) + " entries; it holds " +
                           std::to_string(fm::PositionCount));
    }

    void ReadInstrument(int line, const std::vector<std::string_view>& words) {
        if (words.size() != 3) Fail(line, "expected: instrument NUMBER NAME");
        int number = IntInRange(line, "an instrument's number", words[1], 0, fm::InstrumentCount - 1);
        if (auto it = score_.instruments.find(number); it != score_.instruments.end())
            Fail(line, "instrument " + std::to_string(number) + " is already defined on line " +
                           std::to_string(it->second.line));
        for (auto& [other, instrument] : score_.instruments)
            if (instrument.name == words[2])
                Fail(line, "the name " + Quote(words[2]) + " is already instrument " + std::to_string(other));
        if (ParseInt(words[2])) Fail(line, "an instrument's name must not be a number");

        Instrument instrument;
        instrument.line = line;
        instrument.name = std::string(words[2]);
        std::map<std::string_view, int> seen;
        for (;;) {
            auto [at, text] = BlockLine(line, "instrument " + std::to_string(number));
            auto fields = Words(text);
            if (fields[0] == "end") break;
            if (StartsBlock(fields[0]))
                Fail(line,
                     "instrument " + std::to_string(number) + " has no end line before line " + std::to_string(at));
            if (auto it = seen.find(fields[0]); it != seen.end())
                Fail(at, Quote(fields[0]) + " is already given on line " + std::to_string(it->second));
            seen[fields[0]] = at;
            ReadInstrumentField(at, fields, instrument);
        }
        for (const auto& field : OperatorFields)
            if (field.required && !seen.count(field.name))
                Fail(line, "instrument " + std::to_string(number) + " has no " + std::string(field.name) + " line");
        for (auto field : ChannelFields)
            if (field != "fine-tune" && !seen.count(field))
                Fail(line, "instrument " + std::to_string(number) + " has no " + std::string(field) + " line");
        score_.instruments[number] = std::move(instrument);
    }

    void ReadInstrumentField(int line, const std::vector<std::string_view>& fields, Instrument& instrument) {
        std::string_view name = fields[0];
        for (const auto& field : OperatorFields) {
            if (field.name != name) continue;
            if (fields.size() != 3)
                Fail(line, std::string(name) + " needs two values: the carrier's, then the modulator's");
            field.set(line, fields[1], instrument.carrier);
            field.set(line, fields[2], instrument.modulator);
            return;
        }
        for (auto channel_field : ChannelFields) {
            if (channel_field != name) continue;
            if (fields.size() != 2) Fail(line, std::string(name) + " needs one value");
            if (name == "feedback") {
                instrument.feedback = uint8_t(IntInRange(line, "feedback", fields[1], 0, 7));
            } else if (name == "fine-tune") {
                instrument.fine_tune = uint8_t(IntInRange(line, "fine-tune", fields[1], 0, 15));
            } else if (fields[1] == "fm" || fields[1] == "additive") {
                instrument.additive = fields[1] == "additive";
            } else {
                Fail(line, "connection must be fm or additive, not " + Quote(fields[1]));
            }
            return;
        }
        std::string known;
        for (const auto& field : OperatorFields)
            known += std::string(known.empty() ? "" : ", ") + std::string(field.name);
        for (auto field : ChannelFields) known += ", " + std::string(field);
        Fail(line, "unknown instrument field " + Quote(name) + " (known: " + known + ")");
    }

    void ReadPattern(int line, const std::vector<std::string_view>& words) {
        if (words.size() != 3) Fail(line, "expected: pattern NUMBER NAME");
        int number = IntInRange(line, "a pattern's number", words[1], 0, 127);
        if (auto it = score_.patterns.find(number); it != score_.patterns.end())
            Fail(line, "pattern " + std::to_string(number) + " is already defined on line " +
                           std::to_string(it->second.line));
        Pattern& pattern = score_.patterns[number];
        pattern.line = line;
        pattern.name = std::string(words[2]);
        int last_row = -1;
        for (;;) {
            auto [at, text] = BlockLine(line, "pattern " + std::to_string(number));
            if (text == "end") break;
            if (auto first = Words(text); StartsBlock(first[0]))
                Fail(line, "pattern " + std::to_string(number) + " has no end line before line " + std::to_string(at));
            last_row = ReadRow(at, text, last_row, pattern);
        }
    }

    int ReadRow(int line, std::string_view text, int last_row, Pattern& pattern) {
        std::vector<std::string_view> parts;
        size_t start = 0;
        for (;;) {
            size_t bar = text.find('|', start);
            parts.push_back(Trim(text.substr(start, bar == std::string_view::npos ? bar : bar - start)));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
        auto row = ParseInt(parts[0]);
        if (!row) Fail(line, "a pattern line starts with its row number, not " + Quote(parts[0]));
        if (*row < 0 || *row >= fm::RowsPerPattern) Fail(line, "row " + std::to_string(*row) + " is outside 0-63");
        if (*row <= last_row)
            Fail(line, "row " + std::to_string(*row) + " comes after row " + std::to_string(last_row) +
                           "; rows go in rising order");
        if (parts.size() != fm::ChannelCount + 1)
            Fail(line, "row " + std::to_string(*row) + " has " + std::to_string(parts.size() - 1) +
                           " cells; a row has one for each of the 9 channels, split by |");
        for (int channel = 0; channel < fm::ChannelCount; ++channel)
            ReadCell(line, channel, parts[channel + 1], pattern.rows[*row][channel]);
        return *row;
    }

    void ReadCell(int line, int channel, std::string_view text, Cell& cell) {
        auto tokens = Words(text);
        std::string where = " (channel " + std::to_string(channel) + ")";
        if (tokens.size() > 2) Fail(line, "a cell holds a note and an effect, not " + Quote(text) + where);
        if (tokens.empty()) return;
        std::string_view note = tokens[0];
        if (note == "..." || note == "---") {
            cell.note = fm::NoteNone;
        } else if (note == "cut") {
            cell.note = fm::NoteSilence;
        } else if (note == "off") {
            cell.note = fm::NoteRelease;
        } else if (note[0] == '@') {
            if (tokens.size() == 2 && tokens[1] != "..") Fail(line, "an instrument change carries no effect" + where);
            cell.note = fm::NoteInstrument;
            references_.push_back({line, std::string(note.substr(1)), &cell});
            return;
        } else if (auto value = NoteValue(note)) {
            cell.note = *value;
        } else {
            Fail(line, "unknown note " + Quote(note) +
                           "; notes are C-0 to B-7 (C- C# D- D# E- F- F# G- G# A- A# B-), "
                           "... none, off, cut or @instrument" +
                           where);
        }
        if (tokens.size() == 2 && tokens[1] != "..") {
            auto effect = tokens[1].size() == 2 ? ParseInt(tokens[1], 16) : std::nullopt;
            if (!effect || *effect < 0 || !ValidEffect(uint8_t(*effect)))
                Fail(line, "unknown effect " + Quote(tokens[1]) +
                               "; effects are 01, 1x, 2x, Ax, Bx, Cx, Fx in hexadecimal, or .." + where);
            cell.effect = uint8_t(*effect);
        }
    }

    void ResolveReferences() {
        for (auto& ref : references_) {
            int number = -1;
            if (auto value = ParseInt(ref.target)) {
                if (score_.instruments.count(*value)) number = *value;
            } else {
                for (auto& [n, instrument] : score_.instruments)
                    if (instrument.name == ref.target) number = n;
            }
            if (number < 0) Fail(ref.line, "no instrument " + Quote(ref.target) + " for @" + ref.target);
            ref.cell->effect = uint8_t(number);
        }
    }

    void CheckSong() {
        if (!score_.order_line) Fail(0, "the score has no order list");
        const auto& order = score_.order;
        if (order.empty() || order[0].value >= fm::OrderJumpBase)
            Fail(score_.order_line, "the order list must start with a pattern number");
        int highest = -1;
        bool jumps = false;
        for (size_t pos = 0; pos < order.size(); ++pos) {
            uint8_t value = order[pos].value;
            if (value >= fm::OrderJumpBase) {
                jumps = true;
                if (value == fm::OrderRestart) continue;
                size_t target = value - fm::OrderJumpBase;
                if (target >= order.size() || order[target].value >= fm::OrderJumpBase)
                    Fail(score_.order_line, "jump " + std::to_string(target) + " does not land on a pattern");
                continue;
            }
            if (!score_.patterns.count(value))
                Fail(score_.order_line,
                     "the order list plays pattern " + std::to_string(value) + ", which is not defined");
            if (value > highest) highest = value;
        }
        if (!jumps) Fail(score_.order_line, "the order list must end in end or a jump");
        for (int p = 0; p < highest; ++p)
            if (!score_.patterns.count(p))
                Fail(score_.order_line, "pattern " + std::to_string(p) +
                                            " is missing; the module stores every pattern up to the highest played");
        for (auto& [number, pattern] : score_.patterns)
            if (number > highest) Fail(pattern.line, "pattern " + std::to_string(number) + " is not in the order list");
    }

    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    Score score_;
    std::vector<InstrumentReference> references_;
};

}  // namespace

base::Result<Score> ParseScore(std::string_view text) {
    try {
        return Parser(text).Run();
    } catch (const Fault& fault) {
        return base::Failure(fault.line != 0 ? std::to_string(fault.line) + ": " + fault.message : fault.message);
    }
}

}  // namespace tools::songc
