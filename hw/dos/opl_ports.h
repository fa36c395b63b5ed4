// The OPL2 on an AdLib-compatible card. The chip needs time between accesses:
// 3.3 us after an address write and 23 us after a data write, which the card's
// documentation gives as 6 and 35 reads of the address (status) port.
#pragma once
#include <stdint.h>

#include "hw/dos/port_io.h"
#include "hw/music.h"

namespace dos {

constexpr int AddressSettleReads = 6;
constexpr int DataSettleReads = 35;

inline uint8_t ReadOplStatus() { return InByte(hw::AdLibAddressPort); }

inline void SettleOpl(int reads) {
    for (int i = 0; i < reads; ++i) ReadOplStatus();
}

inline void WriteOpl(uint8_t reg, uint8_t value) {
    OutByte(hw::AdLibAddressPort, reg);
    SettleOpl(AddressSettleReads);
    OutByte(hw::AdLibDataPort, value);
    SettleOpl(DataSettleReads);
}

}  // namespace dos
