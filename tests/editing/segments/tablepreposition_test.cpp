// A segment's preposition look-up answers as the table's own look-up of the bare word and
// of the word with each case, for every language's table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/tablepreposition.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/family/closedclass_spanish.h"

namespace {

bool AskedOneByOne(const CRest& table, const CString& word) {
  if (table.FindTableEntry(word) >= 0) return true;
  for (const char* caseName : {"nom", "acc", "dat", "gen"})
    if (table.FindTableEntry(word, caseName) >= 0) return true;
  return false;
}

// Texts near each key of the table: the key, its word, the word changed at either end,
// with other cases and separators.
std::vector<std::string> TextsAround(CPreposition& table) {
  std::vector<std::string> texts = {"", "@", "@dat", "zzz", "\xff", " ", "a b"};
  const PrepositionRow* rows = table.GetPrepositionTable();
  for (int i = 0; rows != nullptr && i < table.GetPrepositionCount(); ++i) {
    const std::string key = rows[i].key;
    const std::string word = key.substr(0, key.find('@'));
    for (const std::string& text :
         {key, word, word + "@", word + "@da", word + "@dative", word + "@abl", word + " ",
          word + "-", word + "s", word.substr(0, word.size() > 0 ? word.size() - 1 : 0), "x" + word,
          word + "@nom@dat"})
      texts.push_back(text);
  }
  return texts;
}

TEST(TablePreposition, AnswersAsTheFiveKeysAskedOneByOne) {
  std::vector<std::unique_ptr<CPreposition>> tables;
  tables.push_back(std::make_unique<CGermanPreposition>());
  tables.push_back(std::make_unique<CEnglishPreposition>());
  tables.push_back(std::make_unique<CFrenchPreposition>());
  tables.push_back(std::make_unique<CSpanishPreposition>());
  tables.push_back(std::make_unique<CPreposition>());  // no table at all
  for (std::size_t t = 0; t < tables.size(); ++t) {
    CPreposition& table = *tables[t];
    int found = 0;
    for (const std::string& text : TextsAround(table)) {
      const CString word(text.c_str());
      const bool expected = AskedOneByOne(table, word);
      EXPECT_EQ(TableHoldsPreposition(table, word), expected)
          << "table " << t << " '" << text << "'";
      found += expected ? 1 : 0;
    }
    if (t < 3) {
      EXPECT_GT(found, 0) << "table " << t;
    }
  }
}

}  // namespace
