// Packs bytes into a block for UnpackBlock: the 16-bit length, then greedy
// variable-width LZW codes. The packer keeps the decoder's own bookkeeping
// (index order, passed-over escape values, widening) so that every index it
// emits means to the decoder exactly what it means here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "base/status.h"

namespace tools {

struct PackFigures {
    int block_bytes = 0;  // length field and code stream
    int stream_bytes = 0;
    int codes = 0;  // every code in the stream, escapes included
    int codes_at_width[17] = {};
    int escapes = 0;
    int entries_assigned = 0;
    int first_entry = 0;  // the range of indices assigned
    int last_entry = 0;
    std::vector<int> passed_over;
    int codes_being_assigned = 0;  // data codes naming the index assigned in that step
    int longest_string = 0;
    int largest_code = 0;  // among data codes
    int stream_bits = 0;   // code bits, fill excluded
    int fill_bits = 0;
    int last_code = 0;  // the extra code whose string is never written
};

struct PackedBlockData {
    std::vector<uint8_t> bytes;
    PackFigures figures;
};

// A failure when `data` is empty or longer than 65535 bytes, or when the block
// would be longer than 65535 bytes.
base::Result<PackedBlockData> PackBlock(std::span<const uint8_t> data);

// The figures as lines for people to read.
std::string DescribeFigures(const PackFigures& figures);

}  // namespace tools
