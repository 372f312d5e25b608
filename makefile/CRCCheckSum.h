#ifndef MAKEFILE_CRCCHECKSUM_H
#define MAKEFILE_CRCCHECKSUM_H

#include <array>
#include <cstdint>

namespace LanugageV4 {

// CRC-16 of the YLC file: polynomial 0x1021, initial value 0, no reflection and no
// final XOR (the XMODEM variant). Entry i is the CRC of the single byte i.
extern const std::array<uint16_t, 256> CRCTABLE;

} // namespace LanugageV4

#endif
