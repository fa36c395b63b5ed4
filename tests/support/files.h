// Reading what a program left behind.
#pragma once

#include <string>
#include <vector>

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// Names of the entries of a folder, "." and ".." left out.
std::vector<std::string> ListFolder(const std::string& folder);
