// A man page from its hand-written source and the program's options. The source
// is roff (man macros) with markers that the page's facts replace:
//   @SYNOPSIS@, @OPTIONS@  (each on a line of its own) the program's usage line and
//                          every option with its value, description and relations
//                          (what --help says after the options, its keys and
//                          examples, the page's own sections say)
//   @VERSION@, @DATE@, @DATADIR@  the release, its date (YYYY-MM-DD) and the folder
//                          of the installed data
#pragma once

#include <string>
#include <vector>

#include "dist/man/program_options.h"

namespace dist {

struct PageFacts {
    std::string program;
    std::string version;
    std::string date;
    std::string data_dir;
};

// The page, or "" with `problem` set when the source has a marker it does not know.
std::string ManPage(const std::string& source, const std::vector<OptionFacts>& options, const PageFacts& facts,
                    std::string* problem);

// Text as roff shows it as it stands: backslashes, the dashes of option names
// (a hyphen at a word's start is a minus sign to copy) and a line's leading dot.
std::string RoffText(const std::string& text);

}  // namespace dist
