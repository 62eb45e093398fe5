#pragma once
// The accent-folding table: Windows-1252 bytes with the upper-case accented letters (and a
// few marks) folded to plain ASCII; lower-case letters stay as they are.

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

using TAccentFolding = std::array<uint8_t, 256>;

// The program's table; the identity until AccentFoldingStartup fills it.
const TAccentFolding& AccentFolding();
void AccentFoldingStartup();
void AccentFoldingShutdown();  // back to the identity
AnsiString FoldAccents(const AnsiString& Text);
