// A message's date as FidoNet writes it ("05 Mar 96  14:03:00"), made from
// the binary dates of Squish and JAM.
#pragma once

#include <cstdint>
#include <string>

namespace tamrix {

// From a DOS packed date and time: the low 16 bits the date (day 5 bits,
// month 4, years since 1980 7), the high 16 the time (seconds / 2 5 bits,
// minutes 6, hours 5). Empty for 0.
std::string DateFromDos(uint32_t packed);

// From seconds since 1970-01-01 (taken as they are, with no time zone).
// Empty for 0.
std::string DateFromSeconds(uint32_t seconds);

}  // namespace tamrix
