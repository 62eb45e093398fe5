#pragma once
// Packing of course deliveries, the reverse of what the launcher reads: ZIP archives
// written with libzip. The build uses it for the demo course and the tests for their
// fixtures (including the damaged and hostile archives the launcher must refuse).

#include <cstdint>
#include <string>
#include <vector>

struct TPackItem {
  std::string Name;  // UTF-8, "/" between folders, stored as given
  std::string Data;
  int64_t TimeStamp = 0;      // seconds since 1970
  bool SymbolicLink = false;  // stored as a Unix symbolic link to Data
};

// The bytes of a ZIP archive holding the items in order; std::runtime_error on failure.
std::string BuildZipArchive(const std::vector<TPackItem>& Items);
