// What a test hands a program it starts: this process's environment with changes
// ("NAME" removes the variable, "NAME=VALUE" sets it), and texts as the
// null-ended array of pointers that exec and posix_spawn take.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes);

// Pointers into `texts`, which must outlive them, and a null pointer last.
std::vector<char*> ExecPointers(std::vector<std::string>& texts);
