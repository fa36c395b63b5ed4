// The readable description of the title card: its four field texts, read from a
// "key = value" file, with errors that name the line.
#pragma once

#include "base/status.h"

#include <string>

namespace tools::frameset {

inline constexpr int FieldCells = 17;

struct CardText {
    std::string name;   // the board's name, 17 cells at most
    std::string phone;  // the board's number
    std::string sysop;  // after "Sysop : ", 9 cells at most
    std::string coder;  // after "Coded by: ", 7 cells at most
};

// Reads and checks a card file; a failure says "PATH:LINE: problem".
base::Result<CardText> ReadCardText(const std::string& path);

}  // namespace tools::frameset
