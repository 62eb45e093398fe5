#include "editing/tablepreposition.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

// The five keys one at a time: for an empty word, whose search may meet the closing row.
bool AskedOneByOne(const CRest& table, const CString& word) {
  if (table.FindTableEntry(word) >= 0) return true;
  for (const char* caseName : {"nom", "acc", "dat", "gen"})
    if (table.FindTableEntry(word, caseName) >= 0) return true;
  return false;
}

}  // namespace

bool TableHoldsPreposition(CPreposition& table, const CString& word) {
  const PrepositionRow* const rows = table.GetPrepositionTable();
  const int count = table.GetPrepositionCount();
  if (rows == nullptr || count <= 0) return false;
  const std::string_view text(word.GetString());
  if (text.empty()) return AskedOneByOne(table, word);
  // The rows stand in byte order but for the closing one, whose key is empty.
  const PrepositionRow* const end = rows + (rows[count - 1].key[0] == '\0' ? count - 1 : count);
  const auto before = [](const PrepositionRow& row, std::string_view key) {
    return std::string_view(row.key) < key;
  };
  const PrepositionRow* bare = std::lower_bound(rows, end, text, before);
  if (bare != end && text == bare->key) return true;
  // The keys with a case follow one another from "word@" on.
  const std::string withCase = std::string(text) + '@';
  static constexpr std::array<std::string_view, 4> kCases = {"nom", "acc", "dat", "gen"};
  for (const PrepositionRow* row = std::lower_bound(bare, end, withCase, before); row != end;
       ++row) {
    const std::string_view key(row->key);
    if (!key.starts_with(withCase)) break;
    if (std::find(kCases.begin(), kCases.end(), key.substr(withCase.size())) != kCases.end())
      return true;
  }
  return false;
}
