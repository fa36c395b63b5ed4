// The intro's sine table: 16384 * sin(2 pi i / 1024), rounded, for 1284 entries;
// the cosine of angle a is entry a + 256, so it runs past the full turn.
#pragma once
#include <string>
#include <vector>

namespace tools {

constexpr int SineEntries = 1284;
constexpr int AngleSteps = 1024;
constexpr int QuarterTurn = 256;

std::vector<int> SineValues();

// The source file of the stored SineTable.
std::string SineTableSource(const std::vector<int>& sine);

}  // namespace tools
