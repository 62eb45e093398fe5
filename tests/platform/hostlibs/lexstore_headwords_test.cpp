#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "lexstore_child.h"
#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/lexcollation.h"

namespace lexstore_test {
namespace {

using Headwords = LexstoreTest;

// The first headword of dictionary 0 at or after a text (each with index number 1), checked
// to be where the cursor stands; "rc N" when the engine answers N.
std::string HeadwordAtOrAfter(long h, const char* text) {
  char hw[LEX_MAX_HEADWORD];
  char index[LEX_MAX_INDEX];
  const int rc = DictGetLemmaIndexes(h, 0, text, LEX_MODE_AT_OR_AFTER, index, hw);
  if (rc != 0) return "rc " + std::to_string(rc);
  EXPECT_EQ(index, std::string(hw) +
                       "\x01"
                       "1");
  char cursor[LEX_MAX_HEADWORD];
  EXPECT_EQ(LexGetCursor(h, 0, cursor), 0);
  EXPECT_STREQ(cursor, hw);
  return hw;
}

// A second process stores the headword "Haus" with that index text in the dictionary of
// the folder and ends.
void OtherProcessStoresHaus(const std::filesystem::path& folder, const std::string& index =
                                                                     "Haus\x01"
                                                                     "1") {
  std::ofstream(folder / "index") << index << "\n";
  const pid_t child = StartChild(folder, "HeadwordChild.DISABLED_StoreHaus");
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A word form's base form, or "rc N".
std::string BaseFormOf(long h, const char* form) {
  char out[LEX_MAX_BASE_FORM];
  const int rc = GetLemma(h, form, out, 0);
  return rc == 0 ? out : "rc " + std::to_string(rc);
}

std::vector<std::string> WalkForward(long h, int dict) {
  std::vector<std::string> words;
  char hw[LEX_MAX_HEADWORD];
  if (DictGetLemmaIndexes(h, dict, "", LEX_MODE_AT_OR_AFTER, nullptr, hw) != 0) return words;
  do words.push_back(hw);
  while (DictGetNextLemmaIndexes(h, dict, nullptr, hw) == 0);
  return words;
}

// Readers end an index text at a NUL or a line feed, which no writer stores: a damaged
// file holding one is refused by every read, so that the entries behind it are not lost
// unseen and then for good by writing back what was read.
TEST_F(Headwords, IndexTextsHoldingANulOrALineFeedAreRefused) {
  for (const char* w : {"Apfel", "Birne", "Kirsche"}) ASSERT_EQ(PutHeadword(0, w), 0);
  ASSERT_EQ(DictUpdateTargetLemmaIndexes(h_, 0, "pear.",
                                         "4\x02"
                                         "5"),
            0);
  ASSERT_EQ(DictUpdateTargetLemmaIndexes(h_, 0, "plum.",
                                         "6\x02"
                                         "7"),
            0);
  DamageWith(
      "UPDATE lemma SET idx=CAST('Birne'||char(1)||'1'||char(10)||'Birne'||char(1)||'2' "
      "AS BLOB) WHERE headword='Birne';"
      "UPDATE lemma SET idx=CAST('Kirsche'||char(1)||'1' AS BLOB)||x'0002'||"
      "CAST('Kirsche'||char(1)||'2' AS BLOB) WHERE headword='Kirsche';"
      "UPDATE target SET idx=CAST('4' AS BLOB)||x'0002'||CAST('5' AS BLOB) "
      "WHERE lemma=CAST('pear.' AS BLOB);"
      "UPDATE target SET idx=CAST('6'||char(10)||'7' AS BLOB) WHERE lemma=CAST('plum.' AS BLOB);");
  char index[LEX_MAX_INDEX];
  char hw[LEX_MAX_HEADWORD];
  for (const char* word : {"Birne", "Kirsche"}) {
    EXPECT_EQ(DictGetLemmaIndexes(h_, 0, word, LEX_MODE_EXACT, index, hw), LEX_E_FORMAT) << word;
    EXPECT_EQ(DictGetLemmaIndexes(h_, 0, word, LEX_MODE_AT_OR_AFTER, index, hw), LEX_E_FORMAT);
    EXPECT_EQ(DictGetLemmaIndexes(h_, 0, word, LEX_MODE_AT_OR_BEFORE, index, hw), LEX_E_FORMAT);
  }
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "Apfel", LEX_MODE_EXACT, index, hw), 0) << "undamaged";
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT) << "a walk onto Birne";
  ASSERT_EQ(LexSetCursor(h_, 0, "Z"), 0);
  EXPECT_EQ(DictGetPrevLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT) << "a walk onto Kirsche";
  for (const char* lemma : {"pear.", "plum."}) {
    EXPECT_EQ(DictGetTargetLemmaIndexes(h_, 0, lemma, LEX_MODE_EXACT, index, 0), LEX_E_FORMAT)
        << lemma;
  }
}

// A walk steps over a row it cannot take, either way: the step onto it answers LEX_E_FORMAT
// with its headword (cut to the buffer when longer), and the next step goes on past it, so
// one damaged row hides no headword behind it. A seek that lands on it does the same; a
// cursor standing on a headword too long for the buffer is not handed out.
TEST_F(Headwords, AWalkStepsOverADamagedRowAndNamesIt) {
  for (const char* w : {"Apfel", "Birne", "Kirsche", "Pflaume"}) ASSERT_EQ(PutHeadword(0, w), 0);
  DamageWith(
      "UPDATE lemma SET idx=CAST('Birne'||char(1)||'1'||char(10)||'x' AS BLOB) "
      "WHERE headword='Birne';"
      "UPDATE lemma SET headword='Kirsche'||printf('%.1100c', 'e') WHERE headword='Kirsche';");
  const std::string longWord = "Kirsche" + std::string(LEX_MAX_HEADWORD - 1 - 7, 'e');
  char index[LEX_MAX_INDEX];
  char hw[LEX_MAX_HEADWORD];
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "Apfel", LEX_MODE_EXACT, index, hw), 0);
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT);
  EXPECT_STREQ(hw, "Birne");
  EXPECT_STREQ(index, "");
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT);
  EXPECT_EQ(std::string(hw), longWord);
  char cursor[LEX_MAX_HEADWORD];
  EXPECT_EQ(LexGetCursor(h_, 0, cursor), LEX_E_TOO_LONG);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), 0);
  EXPECT_STREQ(hw, "Pflaume");
  EXPECT_EQ(DictGetPrevLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT);
  EXPECT_EQ(std::string(hw), longWord);
  EXPECT_EQ(DictGetPrevLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT);
  EXPECT_STREQ(hw, "Birne");
  ASSERT_EQ(DictGetPrevLemmaIndexes(h_, 0, index, hw), 0);
  EXPECT_STREQ(hw, "Apfel");
  EXPECT_EQ(DictGetLemmaIndexes(h_, 0, "Bi", LEX_MODE_AT_OR_AFTER, index, hw), LEX_E_FORMAT);
  EXPECT_STREQ(hw, "Birne");
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), LEX_E_FORMAT);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), 0);
  EXPECT_STREQ(hw, "Pflaume");
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), LEX_NOT_FOUND);
  // The name it was handed out by finds it again, damaged, as readers given that name ask.
  EXPECT_EQ(DictGetLemmaIndexes(h_, 0, longWord.c_str(), LEX_MODE_EXACT, index, hw), LEX_E_FORMAT);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, index, hw), 0);
  EXPECT_STREQ(hw, "Pflaume");
  EXPECT_EQ(DictGetLemmaIndexes(h_, 0, longWord.substr(1).c_str(), LEX_MODE_EXACT, index, hw),
            LEX_NOT_FOUND);
}

// Inside a write an index read again answers what is stored at that moment: after each
// change, a change that failed and was undone, and the end or abort of the transaction.
TEST_F(Headwords, AnIndexReadAgainInsideAWriteIsWhatIsStored) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "1"),
            0);
  char index[LEX_MAX_INDEX];
  char hw[LEX_MAX_HEADWORD];
  const auto read = [&](const char* word) -> std::string {
    std::memset(hw, 'x', sizeof hw);
    const int rc = DictGetLemmaIndexes(h_, 0, word, LEX_MODE_EXACT, index, hw);
    if (rc != 0) return "rc " + std::to_string(rc);
    EXPECT_STREQ(hw, word);
    char cursor[LEX_MAX_HEADWORD];
    EXPECT_EQ(LexGetCursor(h_, 0, cursor), 0);
    EXPECT_STREQ(cursor, word);
    return index;
  };
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "1");
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "2"),
            0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  EXPECT_EQ(read("haus"), "rc 80") << "another spelling is another headword";
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Maus",
                                   "Maus\x01"
                                   "3"),
            0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  lexstore::FailNextWritesForTesting(1);
  EXPECT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "4"),
            LEX_E_IO);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  lexstore::FailNextWritesForTesting(0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Haus"), 0);
  EXPECT_EQ(read("Haus"), "rc 80");
  EXPECT_EQ(DictDeleteLemmaIndexes(h_, 0, "Haus"), LEX_NOT_FOUND);
  EXPECT_EQ(read("Haus"), "rc 80");
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "6"),
            0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "6");
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "1");
  EXPECT_EQ(read("Maus"), "rc 80");

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "1");
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "7"),
            0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  // Another session changes it; this one reads the change.
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(other, 0, "Haus",
                                   "Haus\x01"
                                   "8"),
            0);
  ASSERT_EQ(LexCloseSession(other), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "8");
}

// A second process: stores user.lxd's "Haus" with the index text the folder's "index" file
// holds.
TEST(HeadwordChild, DISABLED_StoreHaus) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  std::string index;
  std::getline(std::ifstream(std::filesystem::path(folder) / "index"), index);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, "Haus", index.c_str()), 0);
  ASSERT_EQ(LexCloseSession(h), 0);
}

// Reads held in one snapshot ask the file once for a headword read again; the next
// snapshot, and this session's own changes, are seen by the next look-up, and so is a
// change another process committed before this session's write began.
TEST_F(Headwords, AHeadwordReadAgainInOneSnapshotIsAskedOnceAndChangesAreSeenAfter) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Haus",
                                   "Haus\x01"
                                   "1"),
            0);
  const auto read = [&](const char* word) -> std::string {
    char index[LEX_MAX_INDEX];
    char hw[LEX_MAX_HEADWORD];
    const int rc = DictGetLemmaIndexes(h_, 0, word, LEX_MODE_EXACT, index, hw);
    if (rc != 0) return "rc " + std::to_string(rc);
    EXPECT_STREQ(hw, word);
    return index;
  };
  const auto otherProcessStores = [&](const char* index) {
    OtherProcessStoresHaus(folder_, index);
  };
  const auto started = [&] { return lexstore::StatementsStartedForTesting(h_, 0); };

  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "1");
  EXPECT_EQ(read("Maus"), "rc 80");
  const unsigned long long before = started();
  EXPECT_EQ(read("Maus"), "rc 80");
  EXPECT_EQ(read("Maus"), "rc 80");
  EXPECT_EQ(started(), before) << "a headword read again in the snapshot";
  otherProcessStores(
      "Haus\x01"
      "2");
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "1")
      << "the snapshot shows what it showed";
  ASSERT_EQ(LexEndReads(h_), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");

  // An edit: its reads held, then its change, which goes on in their snapshot.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Maus",
                                   "Maus\x01"
                                   "3"),
            0);
  const unsigned long long inWrite = started();
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "2");
  EXPECT_EQ(read("Maus"),
            "Maus\x01"
            "3");
  EXPECT_EQ(started(), inWrite) << "what the reads and the change know";
  ASSERT_EQ(LexEndReads(h_), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);

  // Another process commits between the reads and the change: the change starts afresh.
  // (Read without taking the entry, which the other process then changes.)
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(LexBeginReads(h_), 0);
  char hw[LEX_MAX_HEADWORD];
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "Haus", LEX_MODE_EXACT, nullptr, hw), 0);
  otherProcessStores(
      "Haus\x01"
      "4");
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Maus",
                                   "Maus\x01"
                                   "5"),
            0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "4");
  ASSERT_EQ(LexEndReads(h_), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(read("Haus"),
            "Haus\x01"
            "4");
  EXPECT_EQ(read("Maus"),
            "Maus\x01"
            "5");
}

// The same holds for a word's base form and for the first headword at or after a text.
TEST_F(Headwords, ABaseFormAndAFollowingHeadwordAskedAgainInOneSnapshotAreAskedOnce) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 0, "Hunde", "Hund"), 0);
  const auto after = [&](const char* text) { return HeadwordAtOrAfter(h_, text); };
  const auto base = [&](const char* form) { return BaseFormOf(h_, form); };
  const auto started = [&] { return lexstore::StatementsStartedForTesting(h_, 0); };

  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_EQ(after("H"), "Hund");
  EXPECT_EQ(after("Z"), "rc 80");
  EXPECT_EQ(base("Hunde"), "Hund");
  EXPECT_EQ(base("Katzen"), "rc 80");
  const unsigned long long before = started();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(after("H"), "Hund");
    EXPECT_EQ(after("Z"), "rc 80");
    EXPECT_EQ(base("Hunde"), "Hund");
    EXPECT_EQ(base("Katzen"), "rc 80");
  }
  EXPECT_EQ(started(), before) << "asked again in the snapshot";
  OtherProcessStoresHaus(folder_);
  EXPECT_EQ(after("H"), "Hund") << "the snapshot shows what it showed";
  ASSERT_EQ(LexEndReads(h_), 0);
  EXPECT_EQ(after("H"), "Haus") << "another process's headword";

  // This session's own changes inside its transaction.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(LexBeginReads(h_), 0);
  EXPECT_EQ(after("H"), "Haus");
  EXPECT_EQ(base("Katzen"), "rc 80");
  ASSERT_EQ(PutHeadword(0, "Hafen"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 0, "Katzen", "Katze"), 0);
  EXPECT_EQ(after("H"), "Hafen");
  EXPECT_EQ(base("Katzen"), "Katze");
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Hafen"), 0);
  EXPECT_EQ(after("H"), "Haus");
  ASSERT_EQ(LexEndReads(h_), 0);
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(base("Katzen"), "rc 80") << "undone";
}

// Base forms and following headwords stay known from one snapshot to the next (an import
// reads each line in one): only the rows they depend on, changed by this session, a commit
// of another process, or a transaction undone, make the next snapshot ask the file again.
TEST_F(Headwords, BaseFormsAndFollowingHeadwordsStayKnownUntilTheirRowsChange) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 0, "Hunde", "Hund"), 0);
  const auto after = [&](const char* text) { return HeadwordAtOrAfter(h_, text); };
  const auto base = [&](const char* form) { return BaseFormOf(h_, form); };
  // The texts each snapshot asks for, with what it should answer.
  struct Expected {
    const char* text;
    std::string answer;
  };
  const auto snapshot = [&](const std::vector<Expected>& headwords,
                            const std::vector<Expected>& forms) {
    EXPECT_EQ(LexBeginReads(h_), 0);
    for (const Expected& e : headwords) EXPECT_EQ(after(e.text), e.answer) << e.text;
    for (const Expected& e : forms) EXPECT_EQ(base(e.text), e.answer) << e.text;
    EXPECT_EQ(LexEndReads(h_), 0);
  };
  const auto started = [&] { return lexstore::StatementsStartedForTesting(h_, 0); };
  const auto otherProcessStoresHaus = [&] { OtherProcessStoresHaus(folder_); };

  snapshot({{"H", "Hund"}, {"Z", "rc 80"}}, {{"Hunde", "Hund"}, {"Katzen", "rc 80"}});
  unsigned long long before = started();
  // Texts between one asked and the headword found, or after one that found none, are
  // answered too; so are forms after one that found no form at or after it.
  snapshot({{"H", "Hund"}, {"Hat", "Hund"}, {"HUND", "Hund"}, {"Z", "rc 80"}, {"Zz", "rc 80"}},
           {{"Hunde", "Hund"}, {"Katzen", "rc 80"}, {"Katzenjammer", "rc 80"}});
  EXPECT_LE(started(), before + 1) << "only the check of the file's version";

  // This session's own changes, in a transaction and outside one.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Hafen"), 0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Zoo"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 0, "Katzen", "Katze"), 0);
  snapshot({{"H", "Hafen"}, {"Hat", "Hund"}, {"Z", "Zoo"}, {"Zz", "rc 80"}},
           {{"Hunde", "Hund"}, {"Katzen", "Katze"}, {"Katze", "rc 80"}});
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Hafen"), 0);
  snapshot({{"H", "Hund"}, {"Hat", "Hund"}}, {});

  // A commit of another process.
  otherProcessStoresHaus();
  snapshot({{"H", "Haus"}, {"Hat", "Haus"}, {"Hav", "Hund"}}, {{"Hunde", "Hund"}});

  // A transaction undone, after its reads saw its own changes.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Hase"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 0, "Hasen", "Hase"), 0);
  snapshot({{"Has", "Hase"}, {"Hb", "Hund"}}, {{"Hasen", "Hase"}});
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  snapshot({{"Has", "Haus"}, {"Hb", "Hund"}}, {{"Hasen", "rc 80"}});
  before = started();
  snapshot({{"Has", "Haus"}, {"Hb", "Hund"}}, {{"Hasen", "rc 80"}});
  EXPECT_LE(started(), before + 1) << "known again after the undone transaction";
}

// The first spelling of a text among the headwords, or "rc N"; the cursor stays where it
// was put.
std::string FirstVariant(long h, const std::string& text) {
  char hw[LEX_MAX_HEADWORD];
  EXPECT_EQ(LexSetCursor(h, 0, "Hund"), 0);
  const int rc = LexFirstVariant(h, 0, text.c_str(), hw);
  char cursor[LEX_MAX_HEADWORD];
  EXPECT_EQ(LexGetCursor(h, 0, cursor), 0);
  EXPECT_STREQ(cursor, "Hund") << text;
  return rc == 0 ? hw : "rc " + std::to_string(rc);
}

// The first headword equal to a text but for case and accents, where the collation begins
// and ends as well: Windows-1252 bytes (ä E4, Ä C4, ß DF, ÷ F7 sorts after every letter).
TEST_F(Headwords, FirstVariantIsTheFirstHeadwordEqualButForCaseAndAccents) {
  for (const char* w : {"AAL", "Haus", "haus", "H\xC4USER", "h\xE4user", "Hund",
                        "Stra\xDF"
                        "e",
                        "STRASSEN", "\xF7"})
    ASSERT_EQ(PutHeadword(0, w), 0);
  struct Case {
    std::string text;
    std::string first;
  };
  const Case cases[] = {
      {"aal", "AAL"},  // the first headword
      {"AA", "rc 80"},
      {"A", "rc 80"},  // before the first headword
      {"haus", "Haus"},
      {"HAUS", "Haus"},
      {"Ha", "rc 80"},
      {"Hausen", "rc 80"},
      {"h\xE4user", "H\xC4USER"},
      {"hauser", "H\xC4USER"},  // accents make no difference
      {"STRASSE",
       "Stra\xDF"
       "e"},
      {"Strass", "rc 80"},
      {"stra\xDF"
       "en",
       "STRASSEN"},
      {"\xF7", "\xF7"},       // the last headword
      {"\xF7\xF7", "rc 80"},  // after it
      {"Zebra", "rc 80"},
      {"", "rc " + std::to_string(LEX_E_ARGUMENT)},
      {std::string(600, '\xDF'), "rc " + std::to_string(LEX_E_TOO_LONG)},
  };
  for (const bool held : {false, true}) {
    if (held) {
      ASSERT_EQ(LexBeginReads(h_), 0);
    }
    // Twice: the second time from what the first learnt.
    for (int round = 0; round < 2; ++round)
      for (const Case& c : cases) EXPECT_EQ(FirstVariant(h_, c.text), c.first) << c.text;
    if (held) {
      ASSERT_EQ(LexEndReads(h_), 0);
    }
  }
}

// A word asked again is answered from what the session learnt, and as the rows are now:
// after this session's own writes and deletes, another process's commit and an undone
// transaction.
TEST_F(Headwords, FirstVariantAskedAgainAsksTheFileOnlyAfterItsRowsChanged) {
  ASSERT_EQ(PutHeadword(0, "Hund"), 0);
  struct Expected {
    const char* text;
    const char* first;
  };
  const auto snapshot = [&](const std::vector<Expected>& expected) {
    EXPECT_EQ(LexBeginReads(h_), 0);
    for (const Expected& e : expected) EXPECT_EQ(FirstVariant(h_, e.text), e.first) << e.text;
    EXPECT_EQ(LexEndReads(h_), 0);
  };
  const auto started = [&] { return lexstore::StatementsStartedForTesting(h_, 0); };
  const std::vector<Expected> before = {
      {"Haus", "rc 80"}, {"HAUS", "rc 80"}, {"Katze", "rc 80"}, {"Zebra", "rc 80"}};
  snapshot(before);
  const unsigned long long asked = started();
  snapshot(before);
  // Texts between one asked and the next headword need no statement either, nor any after
  // the last headword once one past it was asked.
  snapshot({{"Hiebe", "rc 80"}, {"Igel", "rc 80"}, {"Zz", "rc 80"}});
  EXPECT_LE(started(), asked + 2) << "only the checks of the file's version";

  // This session's writes, in a transaction and outside one, and a delete.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  snapshot(before);
  ASSERT_EQ(PutHeadword(0, "katze"), 0);
  snapshot({{"Katze", "katze"}, {"KATZE", "katze"}, {"Kat", "rc 80"}, {"Haus", "rc 80"}});
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Katze"), 0);
  snapshot({{"katze", "Katze"}, {"Katzen", "rc 80"}});
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Katze"), 0);
  snapshot({{"katze", "katze"}, {"Katzen", "rc 80"}});

  // Another process's commit.
  OtherProcessStoresHaus(folder_);
  snapshot({{"haus", "Haus"}, {"Hans", "rc 80"}, {"Hausen", "rc 80"}});

  // A transaction undone after its reads saw its change.
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(PutHeadword(0, "Zebra"), 0);
  snapshot({{"ZEBRA", "Zebra"}, {"Zz", "rc 80"}});
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  snapshot({{"ZEBRA", "rc 80"}, {"Zz", "rc 80"}, {"katze", "katze"}});
}

TEST_F(Headwords, ModesFindExactFollowingAndPreceding) {
  for (const char* w : {"Apfel", "Birne", "Kirsche"}) ASSERT_EQ(PutHeadword(0, w), 0);
  struct Case {
    const char* text;
    int mode;
    int result;
    const char* found;
  } cases[] = {
      {"Birne", LEX_MODE_EXACT, 0, "Birne"},
      {"Birn", LEX_MODE_EXACT, 80, ""},
      {"birne", LEX_MODE_EXACT, 80, ""},
      {"B", LEX_MODE_AT_OR_AFTER, 0, "Birne"},
      {"Birne", LEX_MODE_AT_OR_AFTER, 0, "Birne"},
      {"Z", LEX_MODE_AT_OR_AFTER, 80, ""},
      {"C", LEX_MODE_AT_OR_BEFORE, 0, "Birne"},
      {"A", LEX_MODE_AT_OR_BEFORE, 80, ""},
      {"Birne", 7, LEX_E_ARGUMENT, ""},
  };
  for (const Case& c : cases) {
    char index[LEX_MAX_INDEX] = "";
    char hw[LEX_MAX_HEADWORD] = "";
    EXPECT_EQ(DictGetLemmaIndexes(h_, 0, c.text, c.mode, index, hw), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_STREQ(hw, c.found);
      EXPECT_EQ(std::string(index), std::string(c.found) +
                                        "\x01"
                                        "1");
    }
  }
}

TEST_F(Headwords, NextAndPreviousWalkFromThePositionFoundAndStopAtTheEnds) {
  for (const char* w : {"a", "b", "c"}) ASSERT_EQ(PutHeadword(0, w), 0);
  char hw[LEX_MAX_HEADWORD];
  EXPECT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 80) << "no cursor yet";
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "b", LEX_MODE_EXACT, nullptr, hw), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "c");
  EXPECT_NE(DictGetNextLemmaIndexes(h_, 0, nullptr, hw), 0);
  ASSERT_EQ(DictGetPrevLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "b");
  ASSERT_EQ(DictGetPrevLemmaIndexes(h_, 0, nullptr, hw), 0);
  EXPECT_STREQ(hw, "a");
  EXPECT_NE(DictGetPrevLemmaIndexes(h_, 0, nullptr, hw), 0);
}

TEST_F(Headwords, TheTextMayBeTheHeadwordBufferItself) {
  for (const char* w : {"Haus", "Hund"}) ASSERT_EQ(PutHeadword(0, w), 0);
  char buffer[LEX_MAX_HEADWORD] = "Hau";
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, buffer, LEX_MODE_AT_OR_AFTER, nullptr, buffer), 0);
  EXPECT_STREQ(buffer, "Haus");
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, buffer, LEX_MODE_EXACT, nullptr, buffer), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(h_, 0, nullptr, buffer), 0);
  EXPECT_STREQ(buffer, "Hund");
}

TEST_F(Headwords, EachDictionaryOfASessionKeepsItsOwnCursor) {
  AddDictionary(1, "passive.lxd");
  for (const char* w : {"a1", "a2", "a3"}) ASSERT_EQ(PutHeadword(0, w), 0);
  for (const char* w : {"b1", "b2", "b3"}) ASSERT_EQ(PutHeadword(1, w), 0);
  char hw0[LEX_MAX_HEADWORD];
  char hw1[LEX_MAX_HEADWORD];
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "", LEX_MODE_AT_OR_AFTER, nullptr, hw0), 0);
  ASSERT_EQ(DictGetLemmaIndexes(h_, 1, "", LEX_MODE_AT_OR_AFTER, nullptr, hw1), 0);
  std::vector<std::string> interleaved{hw0, hw1};
  while (DictGetNextLemmaIndexes(h_, 0, nullptr, hw0) == 0 &&
         DictGetNextLemmaIndexes(h_, 1, nullptr, hw1) == 0) {
    interleaved.push_back(hw0);
    interleaved.push_back(hw1);
  }
  EXPECT_EQ(interleaved, (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3", "b3"}));

  // A second session over the same file walks on its own.
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
  ASSERT_EQ(DictGetLemmaIndexes(other, 0, "a2", LEX_MODE_EXACT, nullptr, hw1), 0);
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "a1", LEX_MODE_EXACT, nullptr, hw0), 0);
  ASSERT_EQ(DictGetNextLemmaIndexes(other, 0, nullptr, hw1), 0);
  EXPECT_STREQ(hw1, "a3");
  LexCloseSession(other);
}

TEST_F(Headwords, WalkOrderIsTheCollationOfDictStrCmp) {
  // Windows-1252: "\xC4" Ä, "\xE4" ä, "\xDF" ß, "\xE9" é.
  const std::vector<std::string> expected{"Abend",
                                          "abend",
                                          "\xC4"
                                          "bend",
                                          "Abende",
                                          "apfel",
                                          "\xC4"
                                          "pfel",
                                          "Aquarium",
                                          "cafe",
                                          "caf\xE9",
                                          "Ma\xDF",
                                          "Masse",
                                          "Mast",
                                          "Zebra",
                                          "zz"};
  std::vector<std::string> shuffled = expected;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  for (const auto& w : shuffled) ASSERT_EQ(PutHeadword(0, w), 0);
  EXPECT_EQ(WalkForward(h_, 0), expected);
  for (size_t i = 0; i + 1 < expected.size(); ++i) {
    const auto& a = expected[i];
    const auto& b = expected[i + 1];
    EXPECT_LT(DictStrCmp(h_, 0, a.c_str(), int(a.size()), b.c_str(), int(b.size())), 0)
        << a << " / " << b;
    EXPECT_GT(DictStrCmp(h_, 0, b.c_str(), int(b.size()), a.c_str(), int(a.size())), 0);
  }
  EXPECT_EQ(DictStrCmp(h_, 0, "Mast", 4, "Mast", 4), 0);
  EXPECT_LT(DictStrCmp(h_, 0, "Mast", 3, "Mast", 4), 0) << "lengths count, not the NUL";
}

// The keys the engine keeps following headwords under sort in byte order exactly as the
// headwords sort: letters that fold to two, case and accent variants, a text and its
// prefix, bytes below and above the letters.
const std::vector<std::string> kKeyWords{
    "",     "a",    "A",  "ab",   "Ab",  "a b",    "a[",    "[",        "~",     "\x01",
    "\x80", "\xC6", "ae", "AE",   "aef", "Ma\xDF", "Masse", "mass",     "Mast",  "\x8C",
    "oe",   "\x9F", "y",  "\xFF", "th",  "\xDE",   "z",     "\xE4pfel", "apfel", "Apfel"};

// The key of a text's floor, made in one pass, is the key of the floor; a key ends with the
// text itself after a NUL.
TEST(HeadwordKeys, AFloorKeyIsTheKeyOfTheFloor) {
  for (const std::string& word : kKeyWords) {
    EXPECT_EQ(lexstore::FloorKey(word), lexstore::CollationKey(lexstore::CollationFloor(word)))
        << word;
    const std::string key = lexstore::CollationKey(word);
    ASSERT_GT(key.size(), word.size()) << word;
    EXPECT_EQ(key.substr(key.size() - word.size() - 1), std::string(1, '\0') + word) << word;
  }
}

TEST(HeadwordKeys, SortInByteOrderAsTheHeadwords) {
  const std::vector<std::string>& words = kKeyWords;
  const auto sign = [](int n) { return (n > 0) - (n < 0); };
  for (const std::string& a : words) {
    for (const std::string& b : words) {
      const auto* ua = reinterpret_cast<const unsigned char*>(a.data());
      const auto* ub = reinterpret_cast<const unsigned char*>(b.data());
      EXPECT_EQ(sign(lexstore::CollationKey(a).compare(lexstore::CollationKey(b))),
                sign(lexstore::CollateHeadwords(ua, static_cast<int>(a.size()), ub,
                                                static_cast<int>(b.size()))))
          << a << " / " << b;
    }
  }
}

TEST_F(Headwords, UpdateReplacesAndDeleteRemovesTheIndexText) {
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Tisch",
                                   "Tisch\x01"
                                   "5"),
            0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "Tisch",
                                   "Tisch\x01"
                                   "5\x02Tisch\x01"
                                   "6"),
            0);
  char index[LEX_MAX_INDEX];
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "Tisch", LEX_MODE_EXACT, index, nullptr), 0);
  EXPECT_STREQ(index,
               "Tisch\x01"
               "5\x02Tisch\x01"
               "6");
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(h_, 0, "3", &count), 0);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(DictDeleteLemmaIndexes(h_, 0, "Tisch"), 0);
  EXPECT_EQ(DictGetLemmaIndexes(h_, 0, "Tisch", LEX_MODE_EXACT, index, nullptr), 80);
  EXPECT_EQ(DictDeleteLemmaIndexes(h_, 0, "Tisch"), 80);
  ASSERT_EQ(DictGetEntryCount(h_, 0, "3", &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(Headwords, TextsThatWouldNotFitTheirBuffersAreRefusedWhole) {
  const std::string longWord(LEX_MAX_HEADWORD, 'x');
  const std::string longIndex(LEX_MAX_INDEX, 'y');
  const std::string fitIndex(LEX_MAX_INDEX - 1, 'y');
  EXPECT_NE(DictUpdateLemmaIndexes(h_, 0, longWord.c_str(), "i"), 0);
  EXPECT_EQ(DictUpdateLemmaIndexes(h_, 0, "w", longIndex.c_str()), LEX_E_TOO_LONG);
  EXPECT_EQ(DictUpdateTargetLemmaIndexes(h_, 0, "w", longIndex.c_str()), LEX_E_TOO_LONG);
  char index[LEX_MAX_INDEX];
  EXPECT_EQ(DictGetLemmaIndexes(h_, 0, "w", LEX_MODE_EXACT, index, nullptr), 80);
  ASSERT_EQ(DictUpdateLemmaIndexes(h_, 0, "w", fitIndex.c_str()), 0);
  ASSERT_EQ(DictGetLemmaIndexes(h_, 0, "w", LEX_MODE_EXACT, index, nullptr), 0);
  EXPECT_EQ(std::strlen(index), fitIndex.size());
}

TEST_F(Headwords, QuotesAndSqlInHeadwordsAreStoredAsPlainText) {
  const std::string word = "x'); DROP TABLE lemma; --";
  ASSERT_EQ(PutHeadword(0, word), 0);
  ASSERT_EQ(PutHeadword(0, "y"), 0);
  EXPECT_EQ(WalkForward(h_, 0), (std::vector<std::string>{word, "y"}));
}

TEST_F(Headwords, TargetLemmaIndexesAreKeptByExactLemma) {
  char text[LEX_MAX_INDEX];
  EXPECT_EQ(DictGetTargetLemmaIndexes(h_, 0, "house.", 3, text, 0), 80);
  ASSERT_EQ(DictUpdateTargetLemmaIndexes(h_, 0, "house.",
                                         "12\x02"
                                         "112"),
            0);
  ASSERT_EQ(DictGetTargetLemmaIndexes(h_, 0, "house.", 3, text, 0), 0);
  EXPECT_STREQ(text,
               "12\x02"
               "112");
  EXPECT_EQ(DictGetTargetLemmaIndexes(h_, 0, "House.", 3, text, 0), 80);
  ASSERT_EQ(DictDeleteTargetLemmaIndexes(h_, 0, "house."), 0);
  EXPECT_EQ(DictGetTargetLemmaIndexes(h_, 0, "house.", 3, text, 0), 80);
  EXPECT_EQ(DictDeleteTargetLemmaIndexes(h_, 0, "house."), 80) << "as for headwords";
}

TEST_F(Headwords, DoesLemmaExistSearchesADictionaryOrASet) {
  AddDictionary(40, "passive40.lxd");
  AddDictionary(63, "system.lxd");
  ASSERT_EQ(PutHeadword(0, "user"), 0);
  ASSERT_EQ(PutHeadword(40, "passive"), 0);
  ASSERT_EQ(PutHeadword(63, "system"), 0);
  struct Case {
    int selector;
    const char* word;
    bool exists;
  } cases[] = {
      {0, "user", true},
      {0, "system", false},
      {63, "system", true},
      {LEX_SET_ALL, "user", true},
      {LEX_SET_ALL, "passive", true},
      {LEX_SET_ALL, "nothing", false},
      {LEX_SET_0_TO_31, "passive", false},
      {LEX_SET_63_TO_32, "system", true},
      {LEX_SET_PASSIVE, "passive", true},
      {LEX_SET_PASSIVE, "system", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DoesLemmaExist(h_, c.selector, c.word) != 0, c.exists) << c.selector << c.word;
}

TEST_F(Headwords, GetLemmaGivesKnownBaseFormsSystemDictionaryFirst) {
  AddDictionary(63, "system.lxd");
  ASSERT_EQ(LexAddWordForm(h_, 0, "went", "user-go"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 63, "went", "go"), 0);
  ASSERT_EQ(LexAddWordForm(h_, 0, "mice", "mouse"), 0);
  char base[LEX_MAX_BASE_FORM];
  ASSERT_EQ(GetLemma(h_, "went", base, 0), 0);
  EXPECT_STREQ(base, "go");
  ASSERT_EQ(GetLemma(h_, "mice", base, 0), 0);
  EXPECT_STREQ(base, "mouse");
  EXPECT_EQ(GetLemma(h_, "unknown", base, 0), 80);
  EXPECT_EQ(LexAddWordForm(h_, 0, "x", std::string(LEX_MAX_BASE_FORM, 'b').c_str()),
            LEX_E_TOO_LONG);

  // The callers with the smallest buffers pass 200 bytes: the longest base form fills it.
  const std::string longest(199, 'b');
  ASSERT_EQ(LexAddWordForm(h_, 0, "y", longest.c_str()), 0);
  std::vector<char> small(200 + 8, '\x7f');
  ASSERT_EQ(GetLemma(h_, "y", small.data(), 0), 0);
  EXPECT_EQ(std::string(small.data()), longest);
  EXPECT_EQ(small[200], '\x7f') << "nothing written past 200 bytes";
  EXPECT_EQ(LexAddWordForm(h_, 0, "z", std::string(200, 'b').c_str()), LEX_E_TOO_LONG);
}

TEST_F(Headwords, BadHandlesAndDictionaryNumbersGiveErrorCodes) {
  char hw[LEX_MAX_HEADWORD];
  EXPECT_EQ(DictGetLemmaIndexes(9999, 0, "a", 3, nullptr, hw), LEX_E_HANDLE);
  EXPECT_EQ(DictGetLemmaIndexes(h_, 5, "a", 3, nullptr, hw), LEX_E_DICT);
  EXPECT_EQ(DictGetLemmaIndexes(h_, 64, "a", 3, nullptr, hw), LEX_E_DICT);
  EXPECT_EQ(DictGetLemmaIndexes(h_, -1, "a", 3, nullptr, hw), LEX_E_DICT);
  EXPECT_EQ(DictGetLemmaIndexes(h_, 0, nullptr, 3, nullptr, hw), LEX_E_ARGUMENT);
  EXPECT_EQ(DictUpdateLemmaIndexes(h_, 0, "", "x"), LEX_E_ARGUMENT);
}

}  // namespace
}  // namespace lexstore_test
