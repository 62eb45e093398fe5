#pragma once
// Parser of the table data files that the build turns into constant C++ tables.
//
// A data file is UTF-8 text, one line per row, and may hold several tables:
//
//   # A line that starts with '#' is a comment; blank lines are skipped.
//   @include lexicon/complements/semtypetable.h     header the generated source includes
//   @table const SemTypeRecord SemTypeTable[SemTypeTableSize]
//   @rows 1322                                       optional: the rows the table must have
//   language:int<TAB>code:text[24]<TAB>label:text[42]   the header line: one name:type a column
//   0<TAB>abaffv<TAB><TAB>0                             one row: cells split by single tabs
//   @endrow                                          a row of empty texts and zeros
//
// "@table" takes the declaration that the generated definition starts with, verbatim; the
// first line after it that is not a comment is the header. Column types:
//   text     a text, converted to Windows-1252; an empty cell is the empty text
//   text[N]  the same, and it must fit an array of N bytes with its terminating zero
//   int      a decimal number (or 0x and hex digits), optionally signed, 32 bits
// Escapes inside text cells: "\\" backslash, "\t" tab, "\#" and "\@" for a cell that would
// otherwise start a comment or a directive. Every row has exactly as many cells as the
// header names columns. A character without a Windows-1252 form, a control character or
// malformed UTF-8 is refused, as is everything else that breaks these rules: the error
// names the place as "file:line: what".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tablegen {

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class ColumnKind { Text, Int };

struct Column {
  std::string name;
  ColumnKind kind = ColumnKind::Text;
  int capacity = 0;  // text[N]: N; 0 when unbounded
};

// One cell: Windows-1252 bytes for a text column, the number for an int column.
struct Cell {
  std::string text;
  std::int64_t number = 0;
};

struct Table {
  std::string declaration;  // as written after "@table"
  int expectedRows = -1;    // from "@rows", -1 when not given
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;
};

struct DataFile {
  std::vector<std::string> includes;
  std::vector<Table> tables;
};

// Parses the UTF-8 text of one data file; fileName is only used in error messages.
DataFile ParseDataFile(std::string_view text, const std::string& fileName);

// The Windows-1252 bytes of a UTF-8 text; throws TableError(what) for a character without
// such a byte, a control character or malformed UTF-8.
std::string Utf8ToStrict1252(std::string_view utf8);

}  // namespace tablegen
