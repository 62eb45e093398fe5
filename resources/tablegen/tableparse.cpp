/*
 * Turns the text of one data file into tables of typed cells, in a single pass over its lines.
 * Directive lines steer which table is being filled; the first plain line after a table's
 * directive becomes its columns, and later ones become rows checked against those columns. A text
 * cell is split off, unescaped and then converted to Windows-1252, in that order; an int cell goes
 * straight to the number parser. Helpers throw errors without a place, and the line loop adds file
 * and line on the way out. The first error ends the parse, so a caller never gets a partly filled
 * result.
 */
#include "resources/tablegen/tableparse.h"

#include <charconv>
#include <limits>

#include "platform/win/codepage.h"

namespace tablegen {
namespace {

// Pads to four digits, or to six above U+FFFF: 0x20AC gives "U+20AC" and 0x1F600 gives "U+01F600".
std::string Hex(char32_t cp) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (int shift = cp > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) s += digits[(cp >> shift) & 0xF];
  return "U+" + s;
}

// Splits at single tabs; "a\t\tb" has an empty middle cell.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return cells;
    start = tab + 1;
  }
}

// Runs after the line is split, so a tab made from an escape stays inside its cell. It can work on
// raw UTF-8 bytes because a backslash byte never occurs within a multibyte sequence.
std::string Unescape(std::string_view cell) {
  std::string out;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out += cell[i];
      continue;
    }
    if (i + 1 == cell.size()) throw TableError("a backslash ends the cell");
    switch (cell[++i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case '#':
        out += '#';
        break;
      case '@':
        out += '@';
        break;
      default:
        throw TableError(std::string("unknown escape \\") + cell[i]);
    }
  }
  return out;
}

// The value is built in 64 bits, so the sign can be applied before the range check. Blanks around
// the number are refused, since nothing here strips them.
std::int64_t ParseInt(std::string_view cell) {
  std::string_view digits = cell;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // std::from_chars accepts neither a leading plus nor a "0x" prefix, so both are taken off first.
  // A bare "0x" keeps base 10, stops at the "x" and is refused.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    throw TableError("\"" + std::string(cell) + "\" is not a number");
  if (negative) value = -value;
  // The range joins signed and unsigned 32-bit values: -2147483648 and 4294967295 both pass.
  // 0xFFFFFFFF stays 4294967295 and does not turn into -1.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::uint32_t>::max())
    throw TableError(std::string(cell) + " does not fit 32 bits");
  return value;
}

Column ParseColumn(std::string_view spec) {
  const std::size_t colon = spec.find(':');
  if (colon == spec.npos || colon == 0)
    throw TableError("header column \"" + std::string(spec) + "\" is not name:type");
  Column c;
  c.name = spec.substr(0, colon);
  const std::string_view type = spec.substr(colon + 1);
  if (type == "int") {
    c.kind = ColumnKind::Int;
  } else if (type == "text") {
    c.kind = ColumnKind::Text;
  } else if (type.size() > 6 && type.substr(0, 5) == "text[" && type.back() == ']') {
    const std::string_view n = type.substr(5, type.size() - 6);
    int cap = 0;
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), cap);
    if (ec != std::errc() || end != n.data() + n.size() || cap < 1)
      throw TableError("column " + c.name + ": bad size in " + std::string(type));
    c.capacity = cap;
  } else {
    throw TableError("column " + c.name + ": unknown type \"" + std::string(type) +
                     "\" (text, text[N] or int)");
  }
  return c;
}

// Used for directive arguments only; blanks in a text cell are data and are kept.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// Decodes one code point per round, checks it, and appends exactly one byte for it. For example E2
// 82 AC gives 0x02, then 0x82, then 0x20AC, the euro sign, which becomes byte 0x80.
std::string Utf8ToStrict1252(std::string_view utf8) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    const unsigned char lead = *p;
    char32_t cp;
    int extra;
    if (lead < 0x80) {
      cp = lead, extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F, extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07, extra = 3;
    } else {
      throw TableError("malformed UTF-8");
    }
    // The lead byte counts too: with extra = 2 at least 3 bytes must remain. This check keeps the
    // loop below from reading past the end.
    if (end - p <= extra) throw TableError("malformed UTF-8 (sequence cut short)");
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) throw TableError("malformed UTF-8");
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Smallest code point for each sequence length, indexed by extra. It refuses overlong forms:
    // C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      throw TableError("malformed UTF-8");
    p += extra + 1;
    // Control characters other than the tab (the C1 block included, which Windows-1252 passes
    // through only for its five undefined bytes) never belong in a table text.
    if ((cp < 0x20 && cp != 0x09) || cp == 0x7F || (cp >= 0x80 && cp < 0xA0))
      throw TableError("control character " + Hex(cp) + " in a text");
    const int byte = win::UnicodeToCp1252(cp);
    if (byte < 0) throw TableError("character " + Hex(cp) + " has no Windows-1252 form");
    out += static_cast<char>(byte);
  }
  return out;
}

DataFile ParseDataFile(std::string_view text, const std::string& fileName) {
  DataFile file;
  // Points at the last element of file.tables. Adding a table may move the elements, so it has to
  // be set again right after each emplace_back.
  Table* table = nullptr;
  bool wantHeader = false;
  int lineNo = 0;
  int tableLine = 0;
  // Closes the current table, so it runs both when the next @table begins and after the last line.
  // Its errors name the line of the @table directive, not the line where the lack was noticed.
  auto checkRows = [&] {
    if (table && table->expectedRows >= 0 &&
        static_cast<int>(table->rows.size()) != table->expectedRows)
      throw TableError(fileName + ":" + std::to_string(tableLine) + ": the table has " +
                       std::to_string(table->rows.size()) + " rows, @rows says " +
                       std::to_string(table->expectedRows));
    if (table && wantHeader)
      throw TableError(fileName + ":" + std::to_string(tableLine) +
                       ": table without a header line");
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == text.npos) nl = text.size();
    std::string_view line = text.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      // A blank line is skipped even in a one-column table, so an empty row there needs @endrow.
      if (line.empty() || line[0] == '#') continue;
      if (line[0] == '@') {
        // Only a space ends the directive word; without one the whole line is the word and the
        // argument is empty.
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        const std::string_view arg =
            blank == line.npos ? std::string_view() : Trim(line.substr(blank));
        if (word == "@include") {
          if (arg.empty()) throw TableError("@include needs a header");
          file.includes.emplace_back(arg);
        } else if (word == "@table") {
          if (arg.empty()) throw TableError("@table needs a declaration");
          // Must come before the new table is added, while table and tableLine still describe the
          // previous one.
          checkRows();
          file.tables.emplace_back();
          table = &file.tables.back();
          table->declaration = arg;
          wantHeader = true;
          tableLine = lineNo;
        } else if (word == "@rows") {
          // Accepted before or after the header, but not once a row has been stored.
          if (!table || !table->rows.empty()) throw TableError("@rows belongs right after @table");
          const std::int64_t n = ParseInt(arg);
          if (n < 0) throw TableError("@rows needs a count");
          table->expectedRows = static_cast<int>(n);
        } else if (word == "@endrow") {
          if (!table || wantHeader) throw TableError("@endrow before a table's header");
          // Makes one default cell per column, hence the need for a header first. The row counts
          // towards @rows like a written one.
          table->rows.emplace_back(table->columns.size());
        } else {
          throw TableError("unknown directive " + std::string(word));
        }
        continue;
      }
      if (!table) throw TableError("a row before the first @table");
      const std::vector<std::string_view> cells = SplitTabs(line);
      if (wantHeader) {
        for (const std::string_view spec : cells) table->columns.push_back(ParseColumn(spec));
        wantHeader = false;
        continue;
      }
      if (cells.size() != table->columns.size())
        throw TableError(std::to_string(cells.size()) + " cells, the header names " +
                         std::to_string(table->columns.size()) + " columns");
      std::vector<Cell> row(cells.size());
      for (std::size_t i = 0; i < cells.size(); ++i) {
        const Column& col = table->columns[i];
        try {
          if (col.kind == ColumnKind::Int) {
            row[i].number = ParseInt(cells[i]);
          } else {
            row[i].text = Utf8ToStrict1252(Unescape(cells[i]));
            // The size is measured after conversion, one byte per character, and ">=" leaves room
            // for the zero: text[4] takes "abc" and refuses "abcd".
            if (col.capacity > 0 && static_cast<int>(row[i].text.size()) >= col.capacity)
              throw TableError(std::to_string(row[i].text.size()) + " bytes do not fit " +
                               std::to_string(col.capacity) + " with the terminating zero");
          }
        } catch (const TableError& e) {
          // Adds the column name here; the outer handler then puts file and line in front, giving
          // "file:line: column name: what".
          throw TableError("column " + col.name + ": " + e.what());
        }
      }
      table->rows.push_back(std::move(row));
    } catch (const TableError& e) {
      const std::string what = e.what();
      // Errors raised above for a whole table already carry their place.
      if (what.rfind(fileName + ":", 0) == 0) throw;
      throw TableError(fileName + ":" + std::to_string(lineNo) + ": " + what);
    }
  }
  // No further @table follows the last table, so its check happens here, outside the try block;
  // the message already carries its place.
  checkRows();
  if (file.tables.empty()) throw TableError(fileName + ": no @table");
  return file;
}

}  // namespace tablegen
