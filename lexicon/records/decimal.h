#pragma once
// Decimal numbers of the engine's texts, read as the C run time's atoi reads them:
// leading white space skipped, an optional sign, digits up to the first other byte, 0
// when there is no digit. Values beyond the int range saturate instead of overflowing.

#include <cstdint>
#include <string_view>

int ReadDecimal(std::string_view text);
// The same for a 16-bit field: values beyond its range saturate instead of wrapping.
std::int16_t ReadDecimal16(std::string_view text);
