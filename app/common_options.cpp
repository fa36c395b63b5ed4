#include "app/common_options.h"

#include "hw/host/files/output_path.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace host {

namespace {

// Collected as text and checked after parsing, so every problem is reported the same way.
struct RawFrameFiles {
    std::vector<std::string> dumps;
    std::vector<std::string> shots;
    std::vector<const std::string*> output_paths;  // from AddOutputPathOption, checked too
    std::vector<std::pair<std::string, const std::vector<uint32_t>*>> frame_lists;  // from AddFrameListOption
};

RawFrameFiles& Raw(const CLI::App& app) {
    // One parse per process; keyed by the app so tests may build several.
    static std::map<const CLI::App*, RawFrameFiles> raw;
    return raw[&app];
}

}  // namespace

bool ParseFrameNumber(const std::string& text, uint32_t* frame) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value == 0 || value > UINT32_MAX) return false;
    *frame = uint32_t(value);
    return true;
}

CLI::Validator FrameNumberCheck(uint32_t last) {
    return CLI::Validator(
        [last](std::string& text) -> std::string {
            uint32_t frame = 0;
            if (!ParseFrameNumber(text, &frame) || frame > last)
                return "'" + text + "' is not a frame number from 1 to " + std::to_string(last);
            return {};
        },
        "");
}

bool ParseFrameFile(const std::string& text, FrameFile* file, std::string* problem) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) {
        *problem = "'" + text + "' is not F:PATH (a frame number, a colon, a file name)";
        return false;
    }
    if (!ParseFrameNumber(text.substr(0, colon), &file->frame)) {
        *problem = "'" + text.substr(0, colon) + "' in '" + text + "' is not a frame number (1 or more)";
        return false;
    }
    file->path = text.substr(colon + 1);
    if (file->path.empty()) {
        *problem = "'" + text + "' names no file after the colon";
        return false;
    }
    return true;
}

CLI::Option* AddFrameListOption(CLI::App& app, const std::string& name, std::vector<uint32_t>& frames,
                                const std::string& description, uint32_t last) {
    Raw(app).frame_lists.emplace_back(name, &frames);
    return app.add_option(name, frames, description)->type_name("F")->check(FrameNumberCheck(last))->take_all();
}

void AddCommonOptions(CLI::App& app, CommonOptions& options) {
    RawFrameFiles& raw = Raw(app);
    AddVersionFlag(app);
    app.add_flag("--headless", options.headless,
                 "no window, no pacing, no sound device: run as fast as the machine can");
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

CLI::Option* AddOutputPathOption(CLI::App& app, const std::string& name, std::string& path,
                                 const std::string& description) {
    RawFrameFiles& raw = Raw(app);
    raw.output_paths.push_back(&path);
    return app.add_option(name, path, description)->type_name("PATH");
}

CLI::Option* AddWavRateOption(CLI::App& app, uint32_t& rate_hz, CLI::Option* wav) {
    return app.add_option("--rate", rate_hz, "the WAV's sample rate: 44100, 48000 or the card's own 49716 (default)")
        ->type_name("HZ")
        ->check(CLI::IsMember({44100u, 48000u, 49716u}))
        ->needs(wav);
}

void ParseOptionsOrExit(CLI::App& app, int argc, char** argv, CommonOptions& options) {
    ParseOrExit(app, argc, argv);

    RawFrameFiles& raw = Raw(app);
    std::string problem;
    std::set<std::string> paths;
    auto check_path = [&](const std::string& path) {
        if (!CheckOutputPath(path, &problem)) UsageError(app, problem);
        if (!paths.insert(path).second) UsageError(app, path + ": named by two options");
    };
    for (auto [texts, files] : {std::pair{&raw.dumps, &options.dumps}, std::pair{&raw.shots, &options.shots}}) {
        for (const std::string& text : *texts) {
            FrameFile file;
            if (!ParseFrameFile(text, &file, &problem)) UsageError(app, problem);
            check_path(file.path);
            files->push_back(file);
        }
    }
    // A frame after the last one the run will show would never be written.
    for (const auto* files : {&options.dumps, &options.shots})
        for (const FrameFile& file : *files)
            if (options.frames != 0 && file.frame > options.frames)
                UsageError(app, file.path + ": frame " + std::to_string(file.frame) + " comes after --frames " +
                                    std::to_string(options.frames));
    for (const auto& [name, frames] : raw.frame_lists)
        for (uint32_t frame : *frames)
            if (options.frames != 0 && frame > options.frames)
                UsageError(app, name + " " + std::to_string(frame) + " comes after --frames " +
                                    std::to_string(options.frames));
    for (const std::string* path : raw.output_paths)
        if (!path->empty()) check_path(*path);
}

}  // namespace host
