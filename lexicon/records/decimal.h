#pragma once
// Decimal numbers of the engine's texts, read as the C run time's atoi reads them:
// leading white space skipped, an optional sign, digits up to the first other byte, 0
// when there is no digit. Values beyond the int range saturate instead of overflowing.

#include <string_view>

int ReadDecimal(std::string_view text);
