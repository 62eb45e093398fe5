// A system record whose transfer counter went back onto a number that a stored translation
// carries (a damaged file): the new translation of another entry is refused as damaged
// numbering, and the entry that carries the number stays as it was, its untouched save
// included.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/partrecords.h"
#include "tests/editing/entry_builder.h"

namespace {

using entrybuilder::EntryBuilderTest;
using entrybuilder::SenseAt;

constexpr int kGermanToEnglish = 0;

class DamagedNumbering : public EntryBuilderTest {
 protected:
  // Sets the active dictionary's transfer counter (int 3 of the system record, stored
  // little-endian) with SQL, as a damaged file has it.
  void DamageTransferCounter(int value) {
    char bytes[9];
    std::snprintf(bytes, sizeof bytes, "%02X%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, (value >> 24) & 0xFF);
    const std::string sql = "UPDATE sysrec SET data = CAST(substr(data, 1, 12) || x'" +
                            std::string(bytes) + "' || substr(data, 17) AS BLOB) WHERE id = 1";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(temp_.Native("user.lxd").c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
  }
  struct Translation {
    std::string text;
    int number = 0;
    std::string description;
  };
  // The first translation of the headword's first sense, as loaded from the active dictionary.
  Translation Loaded(const char* headword) {
    CLemma lemma(kGermanToEnglish, const_cast<char*>(headword));
    EXPECT_EQ(lemma.Load(0), 0) << headword;
    if (lemma.m_Senses.GetSize() == 0 || lemma.GetSense(0)->m_Transfers.GetSize() == 0) return {};
    const CTStruct* t = lemma.GetSense(0)->Transfer(0);
    return {t->m_pWord->m_Lemma.str(), t->m_TransferPart.number, t->m_pWord->m_Description.str()};
  }
};

TEST_F(DamagedNumbering, ANewTranslationIsRefusedAndTheEntryCarryingTheNumberKeepsIt) {
  Build(kGermanToEnglish, "Haus", {{.translations = {{.text = "house"}}}});
  const Translation before = Loaded("Haus");
  ASSERT_EQ(before.text, "house");
  ASSERT_GT(before.number, 1);
  ASSERT_EQ(before.description, "");
  DamageTransferCounter(before.number);

  // A new entry with a translation that has a description, saved as the entry dialog does.
  int source = 0;
  int target = 0;
  GetLanguageCodes(kGermanToEnglish, &source, &target);
  int unused = 0;
  CEditLemma baum(kGermanToEnglish, 0, const_cast<char*>("Baum"), &unused);
  CEditSense* view = baum.AddSense(0, source, target, 1, "tree", "", "colloquial", 0, "", "");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  EXPECT_EQ(baum.SaveInDB(0), LEX_E_NUMBERING);
  ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
  CLemma stored(kGermanToEnglish, const_cast<char*>("Baum"));
  EXPECT_EQ(stored.Load(0), LEX_NOT_FOUND) << "nothing of it stored";

  // The other entry shows nothing of the new translation, and its untouched save keeps it:
  // the save deletes the translation before it numbers it anew, so the number is free then.
  EXPECT_EQ(Loaded("Haus").description, "");
  int result = -1;
  CEditLemma haus(kGermanToEnglish, 0, const_cast<char*>("Haus"), &result);
  ASSERT_EQ(result, 0);
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  EXPECT_EQ(haus.SaveInDB(0), 0);
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  const Translation after = Loaded("Haus");
  EXPECT_EQ(after.text, "house");
  EXPECT_EQ(after.description, "");
  char text[LEX_MAX_DESCRIPTION] = {};
  EXPECT_EQ(DictGetTransferDescription(handle_, 0, after.number, text), LEX_NOT_FOUND) << text;

  // Mended (the counter above every number in use), the new entry saves.
  DamageTransferCounter(after.number + 100);
  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  EXPECT_EQ(baum.SaveInDB(0), 0);
  ASSERT_EQ(DictEndTransaction(handle_, 0), 0);
  EXPECT_EQ(Loaded("Baum").description, "colloquial");
  EXPECT_EQ(Loaded("Haus").text, "house");
  EXPECT_EQ(Loaded("Haus").description, "");
}

}  // namespace
