// The lines a program says on standard error, each "name: what happened": the
// program's name comes from here alone, set once by its main.
#pragma once

#include <string>
#include <string_view>

namespace base {

void SetProgramName(std::string_view name);
const std::string& ProgramName();

// Writes "name: line" and a line break to standard error.
void PrintMessage(std::string_view line);

// A line kept up to date on standard error (a progress bar on a terminal): each
// call draws it again in place. It is cleared before any message, and before
// the program's own text goes to standard output (ClearStatusLine), so that no
// line runs on from it.
void ShowStatusLine(std::string_view text);
void ClearStatusLine();

// `text` as one line: control characters (a newline in a file name) shown as \xHH.
std::string OneLine(std::string_view text);

}  // namespace base
