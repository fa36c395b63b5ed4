/*
 * Declares options on a CLI11 app and checks their values in two stages. As options are added, the
 * helpers note in a record kept per app where the frame numbers and paths will land, and attach
 * validators that refuse badly written values during the parse. ParseOptions then runs the parse,
 * takes the record out and makes the checks that need several options at once: frames against
 * --frames, and output paths against each other and the input. So options must be added before
 * ParseOptions, and the variables they fill must live until it returns.
 */
#include "app/common_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/output_path.h"
#include "base/output_target.h"

namespace app {

namespace {

// Collected as text and checked after parsing, so every problem is reported the same way.
struct RawFrameFiles {
    // CLI11 writes into these two vectors during the parse, so the record must stay at the same
    // address until then.
    std::vector<std::string> dumps;
    std::vector<std::string> shots;
    // This and the pointers below lead to the caller's variables, which hold the values given only
    // once the parse is done.
    std::vector<const std::string*> output_paths;  // from AddOutputPathOption, checked too
    std::vector<std::pair<std::string, const std::vector<uint32_t>*>> frame_lists;  // from AddFrameListOption
    std::vector<std::pair<std::string, const uint32_t*>> frame_options;             // from AddFrameOption
    const std::string* input = nullptr;                                             // from AddInputPathOption
};

// Keyed by the app so tests may build several; an app's entry goes with its parse.
std::map<const CLI::App*, RawFrameFiles>& RawByApp() {
    // A std::map leaves an entry where it is while others are added or erased, which the options
    // bound to its vectors rely on.
    static std::map<const CLI::App*, RawFrameFiles> raw;
    return raw;
}

// The first call for an app creates its empty record, so the helpers may be called in any order.
RawFrameFiles& Raw(const CLI::App& app) { return RawByApp()[&app]; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every number an option takes is written the one way people write numbers:
// decimal digits, and where a fraction is allowed a point with digits on both
// sides. No sign, no spaces, no exponent, no other base, no "inf" or "nan": a
// value the program would read differently from how it looks is refused.
bool IsPlainDecimal(const std::string& text, bool fraction_allowed) {
    // Counts the leading digits: "12.5" gives 2, and what follows must be a point with at least
    // one digit after it. ".5" fails with a count of 0, "12." because nothing follows the point.
    size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) ++digits;
    if (digits == 0) return false;
    if (digits == text.size()) return true;
    if (!fraction_allowed || text[digits] != '.' || digits + 1 == text.size()) return false;
    for (size_t i = digits + 1; i < text.size(); ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

bool ParseWholeNumber(const std::string& text, uint64_t* value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits; a greater number of 20 digits
    // is reported by from_chars as out of range. Leading zeros count towards the 20 but do not
    // change the base: "010" is 10.
    if (!IsPlainDecimal(text, false) || text.size() > 20) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseDecimal(const std::string& text, double* value) {
    if (!IsPlainDecimal(text, true)) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // A text of digits alone can still be too large for a double; from_chars then returns an error
    // and the text is refused.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

std::string Decimal(double value) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so a limit of 60 prints as "60"
    // and 0.001 as "0.001".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The F:PATH texts as frame files, every frame within the run's frames.
base::Status ReadFrameFiles(const std::string& option, const std::vector<std::string>& texts, uint32_t last_frame,
                            std::vector<FrameFile>* files) {
    // Stops at the first bad text. With --frames 100, "101:a.bin" fails as "a.bin: frame 101 comes
    // after --frames 100", while "100:a.bin" is accepted.
    for (const std::string& text : texts) {
        base::Result<FrameFile> parsed = ParseFrameFile(text);
        if (!parsed) return base::Failure(option + ": " + parsed.problem());
        const FrameFile& file = *parsed;
        // A frame after the last one the run will show would never be written.
        if (last_frame != 0 && file.frame > last_frame)
            return base::Failure(file.path + ": frame " + std::to_string(file.frame) + " comes after --frames " +
                                 std::to_string(last_frame));
        files->push_back(file);
    }
    return {};
}

}  // namespace

bool ParseFrameNumber(const std::string& text, uint32_t* frame) {
    uint64_t value = 0;
    // The value is read as 64 bits so that 4294967296 is seen to be too large; cast straight to 32
    // bits it would become 0. On a refusal *frame keeps its old value.
    if (!ParseWholeNumber(text, &value) || value == 0 || value > UINT32_MAX) return false;
    *frame = uint32_t(value);
    return true;
}

CLI::Validator FrameNumberCheck(uint32_t last) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the problem to
    // report. The limit is captured by value because the validator runs during the parse, long
    // after this function has returned.
    return CLI::Validator(
        [last](std::string& text) -> std::string {
            uint32_t frame = 0;
            if (!ParseFrameNumber(text, &frame) || frame > last)
                return "'" + text + "' is not a frame number from 1 to " + std::to_string(last);
            return {};
        },
        "");
}

// Both limits are themselves allowed. A badly written number and one out of range get the same
// message, which names the range.
CLI::Validator NumberCheck(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            double value = 0;
            if (!ParseDecimal(text, &value) || value < min || value > max)
                return "'" + text + "' is not a number from " + Decimal(min) + " to " + Decimal(max);
            return {};
        },
        "");
}

CLI::Validator WholeNumberCheck(uint64_t min, uint64_t max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            uint64_t value = 0;
            if (!ParseWholeNumber(text, &value) || value < min || value > max)
                return "'" + text + "' is not a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max);
            return {};
        },
        "");
}

CLI::Validator WholeNumberChoiceCheck(std::vector<uint64_t> choices) {
    std::string list;
    // Joined once for both the message and the help: 44100, 48000 and 49716 give
    // "44100,48000,49716", which the help shows in braces.
    for (uint64_t choice : choices) list += (list.empty() ? "" : ",") + std::to_string(choice);
    return CLI::Validator(
        [choices, list](std::string& text) -> std::string {
            uint64_t value = 0;
            if (!ParseWholeNumber(text, &value) || std::find(choices.begin(), choices.end(), value) == choices.end())
                return "'" + text + "' is not one of " + list;
            return {};
        },
        "{" + list + "}");
}

base::Result<FrameFile> ParseFrameFile(const std::string& text) {
    // Only the first colon separates, so a path may hold others: "10:a:b.png" is frame 10 and the
    // path "a:b.png".
    size_t colon = text.find(':');
    if (colon == std::string::npos)
        return base::Failure("'" + text + "' is not F:PATH (a frame number, a colon, a file name)");
    FrameFile file;
    if (!ParseFrameNumber(text.substr(0, colon), &file.frame))
        return base::Failure("'" + text.substr(0, colon) + "' in '" + text + "' is not a frame number (1 or more)");
    file.path = text.substr(colon + 1);
    if (file.path.empty()) return base::Failure("'" + text + "' names no file after the colon");
    return file;
}

CLI::Option* AddFrameListOption(CLI::App& app, const std::string& name, std::vector<uint32_t>& frames,
                                const std::string& description, uint32_t last) {
    // Records the vector's address under the option's name, which ParseOptions puts in the message
    // when a frame lies past --frames.
    Raw(app).frame_lists.emplace_back(name, &frames);
    return app.add_option(name, frames, description)->type_name("F")->check(FrameNumberCheck(last))->take_all();
}

CLI::Option* AddFrameOption(CLI::App& app, const std::string& name, uint32_t& frame, const std::string& description) {
    Raw(app).frame_options.emplace_back(name, &frame);
    return app.add_option(name, frame, description)->type_name("F")->check(FrameNumberCheck());
}

void AddCommonOptions(CLI::App& app, CommonOptions& options) {
    // This reference stays good while other helpers look up the same app, and --dump and --shot
    // below are bound to the vectors behind it.
    RawFrameFiles& raw = Raw(app);
    base::AddVersionFlag(app);
    app.add_flag("--headless", options.headless,
                 "no window, no pacing, no sound device: run as fast as the machine can");
    // The check refuses 0, so a given --frames cannot be mistaken for the 0 that means no limit.
    app.add_option("--frames", options.frames, "stop after display frame N if the program has not ended by itself")
        ->type_name("N")
        ->check(FrameNumberCheck());
    app.add_option("--dump", raw.dumps, "write the machine state of display frame F to PATH (repeatable)")
        ->type_name("F:PATH")
        ->take_all();
    app.add_option("--shot", raw.shots, "write a PNG picture of display frame F to PATH (repeatable)")
        ->type_name("F:PATH.png")
        ->take_all();
}

CLI::Validator PathCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "an empty name names no file" : ""; }, "");
}

CLI::Option* AddOutputPathOption(CLI::App& app, const std::string& name, std::string& path,
                                 const std::string& description) {
    RawFrameFiles& raw = Raw(app);
    raw.output_paths.push_back(&path);
    return app.add_option(name, path, description)->type_name("PATH")->check(PathCheck());
}

CLI::Option* AddInputPathOption(CLI::App& app, const std::string& name, std::string& path,
                                const std::string& description) {
    Raw(app).input = &path;
    return app.add_option(name, path, description)->type_name("PATH")->check(PathCheck());
}

CLI::Option* AddWavRateOption(CLI::App& app, uint32_t& rate_hz, CLI::Option* wav) {
    // --rate without the `wav` option is refused in the parse, so that option has to be added
    // first.
    return app.add_option("--rate", rate_hz, "the WAV's sample rate: 44100, 48000 or the card's own 49716 (default)")
        ->type_name("HZ")
        ->check(WholeNumberChoiceCheck({44100, 48000, 49716}))
        ->needs(wav);
}

base::ParseOutcome ParseOptions(CLI::App& app, int argc, char** argv, CommonOptions& options) {
    base::ParseOutcome parsed = base::ParseArguments(app, argc, argv);
    // The record is taken out only after the parse has filled it, and erased before the early
    // return, so a failed parse leaves no entry behind for a later app at the same address. The
    // options of this app are still bound to the erased record, so an app is parsed once.
    RawFrameFiles raw = std::move(Raw(app));
    RawByApp().erase(&app);
    if (!parsed.run) return parsed;
    // These checks wait for the whole parse because --frames may stand anywhere on the command
    // line, also after the options it limits.
    if (base::Status read = ReadFrameFiles("--dump", raw.dumps, options.frames, &options.dumps); !read)
        return base::UsageProblem(read);
    if (base::Status read = ReadFrameFiles("--shot", raw.shots, options.frames, &options.shots); !read)
        return base::UsageProblem(read);
    std::vector<std::pair<std::string, uint32_t>> frames_named;
    for (const auto& [name, frames] : raw.frame_lists)
        for (uint32_t frame : *frames) frames_named.emplace_back(name, frame);
    // An option left out adds its variable's starting value here; a start of 1 passes with any
    // --frames, which is at least 1.
    for (const auto& [name, frame] : raw.frame_options) frames_named.emplace_back(name, *frame);
    for (const auto& [name, frame] : frames_named)
        if (options.frames != 0 && frame > options.frames)
            return base::UsageProblem(base::Failure(name + " " + std::to_string(frame) + " comes after --frames " +
                                                    std::to_string(options.frames)));
    std::vector<std::string> paths;
    for (const auto* files : {&options.dumps, &options.shots})
        for (const FrameFile& file : *files) paths.push_back(file.path);
    for (const std::string* path : raw.output_paths) paths.push_back(*path);
    for (const std::string& path : paths) {
        // PathCheck refuses an empty name that was given, so an empty path here belongs to an
        // option left out.
        if (path.empty()) continue;
        if (base::Status writable = base::CheckOutputPath(path); !writable) return base::UsageProblem(writable);
    }
    // Compared over all the outputs together, so a --dump and a --trace naming one file are caught
    // as well as two --dumps.
    if (base::Status distinct = base::CheckDistinctOutputs(paths, raw.input ? *raw.input : ""); !distinct)
        return base::UsageProblem(distinct);
    return {};
}

}  // namespace app
