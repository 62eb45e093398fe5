#pragma once
// Tables in an archive set for the interface tests: each test writes the tables it needs
// into a fresh folder's archive, opens it as the program's archive set and closes it again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/archives/baggage.h"
#include "tests/framework/tables/table_test_support.h"

class ArchiveSetScope {
 public:
  // Tables by item name ("_PRJ.ADB"); memo files go in beside them.
  explicit ArchiveSetScope(const std::vector<std::pair<std::string, tabletest::Table>>& tables) {
    std::vector<bagtest::BagItem> items;
    for (const auto& [name, table] : tables) {
      std::string main, memo;
      table.Build(main, memo);
      items.push_back({name, main});
      if (table.HasMemo()) items.push_back({name.substr(0, name.rfind('.')) + ".AMB", memo});
    }
    if (items.empty()) items.push_back({"OTHER.TXT", "x"});
    folder_.WriteArchive("set.bag", items);
    Baggage().Open(folder_.Wide("set.bag"));
  }
  ~ArchiveSetScope() { Baggage().Clear(); }

 private:
  TestFolder folder_;
};

// A text table: identifier, language, text.
// Rows are stored sorted by identifier and language, as tables keep them.
inline tabletest::Table TextTable(std::vector<std::tuple<int, int, std::string>> rows) {
  std::sort(rows.begin(), rows.end());
  tabletest::Table t;
  t.fields = {{3, 4, "ID"}, {2, 2, "LANGUAGE"}, {1, 60, "TEXT"}};
  t.keyFields = 2;
  for (const auto& [id, language, text] : rows)
    t.rows.push_back({tabletest::I(id), tabletest::I(language), tabletest::S(text)});
  return t;
}
