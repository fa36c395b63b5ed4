// The DOS programs' BBS archive as a BBS and a DOS user get it: 8.3 names dated
// from the release, a FILE_ID.DIZ as BBS software shows it (at most 10 lines of
// at most 45 characters), a README.TXT of 80 columns, both in code page 437 with
// CR LF lines; and the two programs, unpacked from it, run in DOSBox with keys
// typed as a user would and end with their lines and return code 0.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/dos/dosbox.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace {

class DosZip : public testing::Test {
protected:
    void SetUp() override {
        RunResult unzip = RunProgram("/usr/bin/unzip", {"-q", DOS_ZIP, "-d", folder.path()});
        ASSERT_EQ(unzip.exit_code, 0) << unzip.err;
    }
    TempFolder folder;
};

// The lines of a DOS text file, which must each end in CR LF.
std::vector<std::string> DosLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text does not end in CR LF";
    for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    return lines;
}

// The text's source (UTF-8, LF lines, @VERSION@) as the archive should hold it,
// against the archive's file read back from code page 437.
void ExpectCodePage437Of(const std::string& dos_file, const std::string& source) {
    RunResult utf8 = RunProgram("/usr/bin/iconv", {"-f", "CP437", "-t", "UTF-8", dos_file});
    ASSERT_EQ(utf8.exit_code, 0) << utf8.err;
    std::string expected = std::regex_replace(ReadFile(source), std::regex("@VERSION@"), PROJECT_VERSION);
    expected = std::regex_replace(expected, std::regex("\n"), "\r\n");
    EXPECT_EQ(utf8.out, expected) << dos_file;
}

TEST_F(DosZip, HoldsTheProgramsAndTheirTextsUnderDosNamesDatedFromTheRelease) {
    std::vector<std::string> names = ListFolder(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FILE_ID.DIZ", "README.TXT", "SPHERE.COM", "TITLE.COM"}));
    EXPECT_EQ(ReadFile(folder / "SPHERE.COM"), ReadFile(SPHERE_COM));
    EXPECT_EQ(ReadFile(folder / "TITLE.COM"), ReadFile(TITLE_COM));

    // zipinfo's times: the entries' DOS date and time, which counts seconds in
    // twos; zip rounds an odd second up.
    const std::time_t release = (std::time_t(RELEASE_EPOCH) + 1) & ~std::time_t(1);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d.%H%M%S", std::gmtime(&release));
    RunResult listing = RunProgram("/usr/bin/unzip", {"-Z", "-T", DOS_ZIP});
    int entries = 0;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, std::regex(R"( (\d{8}\.\d{6}) (\S+)$)"))) continue;
        ++entries;
        EXPECT_TRUE(std::regex_match(match[2].str(), std::regex(R"([A-Z0-9_]{1,8}(\.[A-Z0-9]{1,3})?)"))) << line;
        EXPECT_EQ(match[1].str(), stamp) << line;
    }
    EXPECT_EQ(entries, 4) << listing.out;
}

TEST_F(DosZip, DescribesItselfInAFileIdDizOfTenLinesOf45Characters) {
    const std::vector<std::string> lines = DosLines(ReadFile(folder / "FILE_ID.DIZ"));
    EXPECT_GE(lines.size(), 3u);
    EXPECT_LE(lines.size(), 10u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 45u) << line;
    ExpectCodePage437Of(folder / "FILE_ID.DIZ", DIZ_SOURCE);
}

TEST_F(DosZip, SaysInAReadmeOf80ColumnsWhatTheProgramsAreNeedAndHowToStartThem) {
    const std::string readme = ReadFile(folder / "README.TXT");
    for (const std::string& line : DosLines(readme)) EXPECT_LE(line.size(), 80u) << line;
    for (const char* said : {"SPHERE.COM", "TITLE.COM", "386", "VGA", "AdLib", "SPHERE ", "TITLE ", "ESC"})
        EXPECT_NE(readme.find(said), std::string::npos) << said;
    ExpectCodePage437Of(folder / "README.TXT", README_SOURCE);
}

// A program from the archive between two runs of CHECK.COM, in a DOSBox window;
// `key` is typed `key_after` its start. What it printed and its return code.
void RunFromTheArchive(const TempFolder& run, const std::string& program, std::chrono::seconds key_after,
                       const std::string& key) {
    CopyInto(run.path(), CHECK_COM, "CHECK.COM");
    DosBoxSetup setup;
    setup.cycles = "fixed 20000";
    setup.commands = {"CHECK.COM >> BEFORE.TXT", program + " >> OUT.TXT", "if errorlevel 1 echo failed >> RC.TXT",
                      "if not errorlevel 1 echo 0 >> RC.TXT", "CHECK.COM >> AFTER.TXT"};
    VirtualDisplay display;
    ASSERT_FALSE(display.name().empty()) << "no X server";
    DosBoxResult result = RunDosBoxInWindow(run.path(), setup, display.name(), [&](const std::string& window) {
        ASSERT_FALSE(window.empty()) << "no DOSBox window";
        ASSERT_TRUE(WaitForFile(run / "BEFORE.TXT", std::chrono::seconds(30)));
        std::this_thread::sleep_for(key_after);
        TypeKeys(display.name(), window, key);
        WaitForFile(run / "AFTER.TXT", std::chrono::seconds(60));
    });
    EXPECT_TRUE(result.ended) << result.log;
    EXPECT_EQ(ReadFile(run / "RC.TXT").substr(0, 1), "0") << ReadFile(run / "RC.TXT");
    EXPECT_EQ(ReadFile(run / "AFTER.TXT"), ReadFile(run / "BEFORE.TXT"));
}

TEST_F(DosZip, SphereRunsInDosBoxFromIt) {
    RunFromTheArchive(folder, "SPHERE", std::chrono::seconds(5), "Escape");
    RunResult host = RunProgram(SPHEREINTRO_BIN, {"--headless", "--esc-at", "300"});
    EXPECT_EQ(ReadFile(folder / "OUT.TXT"), WithDosLineEnds(host.out));
}

TEST_F(DosZip, TitleRunsInDosBoxFromIt) {
    RunFromTheArchive(folder, "TITLE", std::chrono::seconds(3), "space");
    EXPECT_EQ(ReadFile(folder / "OUT.TXT"), "- burp -\r\n");
}

}  // namespace
