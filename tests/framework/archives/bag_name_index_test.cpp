#include "framework/archives/bag_name_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

BagEntry Entry(const std::string& Name, uint32_t Offset) {
  BagEntry entry{};
  entry.NameLength = static_cast<uint8_t>(Name.size());
  std::memcpy(entry.Name, Name.data(), std::min<std::size_t>(Name.size(), sizeof entry.Name));
  entry.Offset = Offset;
  return entry;
}

std::vector<BagEntry> Directory(const std::vector<std::string>& Names, bool Sort) {
  std::vector<BagEntry> entries;
  for (const std::string& name : Names) {
    entries.push_back(Entry(name, static_cast<uint32_t>(entries.size())));
  }
  if (Sort) SortBaggageDirectory(entries, 0, static_cast<int>(entries.size()) - 1);
  return entries;
}

std::string Lower(std::string Text) {
  for (char& c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

// Every name of the directory, in its case and in lower case, plus names it lacks.
std::vector<std::string> Keys(const std::vector<BagEntry>& Entries) {
  std::vector<std::string> keys = {"", "MISSING.DAT", "A", "ZZZZZZZZZZZZ", "\xC9T\xC9.TXT"};
  for (const BagEntry& e : Entries) {
    keys.emplace_back(e.NameView());
    keys.push_back(Lower(std::string(e.NameView())));
  }
  return keys;
}

std::vector<std::string> Numbered(int Count) {
  std::vector<std::string> names;
  for (int i = 0; i < Count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "I%07d.DAT", i);
    names.push_back(name);
  }
  return names;
}

struct DirectoryCase {
  const char* what;
  std::vector<std::string> names;
  bool sort;
};

// The index must answer as the binary search does, whatever the directory holds: the same
// entry among equal names, the same miss where the names are out of order.
TEST(BagNameIndex, FindsWhatTheBinarySearchFinds) {
  const std::vector<DirectoryCase> cases = {
      {"unique names", Numbered(3000), true},
      {"names equal but for case", {"ALPHA.DAT", "alpha.dat", "Beta", "BETA", "beta", "c"}, true},
      {"repeated names", {"X", "X", "X", "Y", "Y", "Z"}, true},
      {"Windows-1252 letters", {"\xE9t\xE9.txt", "\xC9T\xC9.TXT", "\xFC", "\xDC", "e"}, true},
      {"out of order", {"ZETA", "ALPHA", "MID", "BETA", "OMEGA", "ALPHA"}, false},
      {"one entry", {"ONLY.BAG"}, true},
      {"empty", {}, true},
  };
  for (const DirectoryCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BagEntry> entries = Directory(c.names, c.sort);
    TBagNameIndex index;
    index.Build(entries);
    std::vector<std::string> keys = Keys(entries);
    // In order, backwards and in order again: the guess of the next entry must never answer
    // differently.
    std::vector<std::string> walk = keys;
    walk.insert(walk.end(), keys.rbegin(), keys.rend());
    walk.insert(walk.end(), keys.begin(), keys.end());
    for (const std::string& key : walk) {
      EXPECT_EQ(index.Find(entries, key), SearchBagDirectory(entries, key)) << key;
    }
  }
}

TEST(BagNameIndex, DirectoryChangedBehindItsBackIsSearched) {
  std::vector<BagEntry> entries = Directory({"A", "B", "C"}, true);
  TBagNameIndex index;
  index.Build(entries);
  entries.push_back(Entry("D", 3));  // a later entry the index does not know
  EXPECT_EQ(index.Find(entries, "D"), SearchBagDirectory(entries, "D"));
  EXPECT_EQ(index.Find(entries, "D"), 3);
  index.Clear();
  EXPECT_EQ(index.Find(entries, "b"), 1);
}

}  // namespace
