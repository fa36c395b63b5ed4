// The intro's row table: entry y is 80 * y, the byte offset of row y of the 400
// within a page.
#pragma once
#include <string>

namespace tools {

// The source file of the stored RowTable.
std::string RowTableSource();

}  // namespace tools
