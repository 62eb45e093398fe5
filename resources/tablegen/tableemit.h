#pragma once
// Writes the C++ source of the tables of one data file.

#include <string>

#include "resources/tablegen/tableparse.h"

namespace tablegen {

// A source that includes the file's headers and defines each table with its declaration;
// texts are string literals of Windows-1252 bytes (octal escapes from 0x80 on).
std::string EmitTables(const DataFile& file, const std::string& sourceName);

}  // namespace tablegen
