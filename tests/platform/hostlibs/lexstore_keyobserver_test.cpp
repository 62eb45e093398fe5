/*
 * Checks which keys the library reports to an observer when a dictionary is read or written. Note
 * is registered through LexObserveKeys with the address of a vector, and turns each report into a
 * Told that the tests compare with what they expect. The first test runs a table of calls in order
 * on one session, so what one case stores, deletes or leaves under the cursor is there for the
 * next. The second test goes by the number of reports alone.
 */
#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

using LexstoreKeyObserver = LexstoreTest;

// One report, with key and text copied into strings of its own, so it can be compared after the
// observed call has returned.
struct Told {
  int access;
  int table;
  std::string key;
  std::string text;
  // Comparing two vectors of Told needs this; being defaulted, it also takes in any field added
  // later.
  bool operator==(const Told&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Told.
void PrintTo(const Told& t, std::ostream* os) {
  *os << "{" << t.access << ", " << t.table << ", \"" << t.key << "\", \"" << t.text << "\"}";
}

// The context is the pointer handed to LexObserveKeys and is cast back unchecked, so each
// registration must pass a std::vector<Told>*.
void Note(void* context, int access, int table, const char* key, int keyLength, const char* text,
          int textLength) {
  // Both strings are built from pointer and length, which keeps bytes such as \x01. A null text
  // becomes "" and must come with length 0, as a larger length would read beyond the empty
  // literal.
  static_cast<std::vector<Told>*>(context)->push_back(
      {access, table, std::string(key, static_cast<std::size_t>(keyLength)),
       std::string(text == nullptr ? "" : text, static_cast<std::size_t>(textLength))});
}

// Every call that reads or writes a record by key tells the key, whether it found it or not,
// and a store tells what it was offered even when it refuses it as too long: the check of a
// word list learns from it which entries read what others write.
TEST_F(LexstoreKeyObserver, EveryCallByKeyTellsWhatItReadsAndWrites) {
  std::vector<Told> told;
  ASSERT_EQ(LexObserveKeys(h_, 0, &Note, &told), LEX_OK);
  // The buffers only give the calls somewhere to write; their contents are not checked.
  std::array<char, LEX_MAX_INDEX> index{};
  std::array<char, LEX_MAX_HEADWORD> headword{};
  std::vector<char> parts(LEX_MAX_SOURCE_PARTS);
  std::array<char, LEX_MAX_DESCRIPTION> description{};
  char base[LEX_MAX_BASE_FORM] = {};
  // As many characters as an index buffer has bytes, so with its terminating zero the text is one
  // byte too long for one.
  const std::string tooLong(LEX_MAX_INDEX, '7');
  struct Case {
    const char* what;
    // Results are dropped, since a call that finds nothing or is refused must be told too.
    std::function<void()> call;
    std::vector<Told> expected;
  };
  // The order matters: "Haus" is read before and after it is stored, and the seek from "Ha" leaves
  // the cursor on "Haus", the key the following step tells. For source parts the tab divides the
  // input: "Haus\t12\x01x" is told as key "Haus" and text "12\x01x".
  const std::vector<Case> cases = {
      {"a headword read, not found",
       [&] { DictGetLemmaIndexes(h_, 0, "Haus", LEX_MODE_EXACT, index.data(), headword.data()); },
       {{LEX_KEY_READ, LEX_KEYS_HEADWORDS, "Haus", ""}}},
      {"a headword stored",
       [&] {
         // The literal is split because a hex escape takes in every hex digit after it: "\x0112"
         // would be a single escape.
         DictUpdateLemmaIndexes(h_, 0, "Haus",
                                "Haus\x01"
                                "12");
       },
       {{LEX_KEY_WRITE, LEX_KEYS_HEADWORDS, "Haus",
         "Haus\x01"
         "12"}}},
      {"a headword read, found",
       [&] { DictGetLemmaIndexes(h_, 0, "Haus", LEX_MODE_EXACT, index.data(), headword.data()); },
       {{LEX_KEY_READ, LEX_KEYS_HEADWORDS, "Haus", ""}}},
      {"a seek",
       [&] { DictGetLemmaIndexes(h_, 0, "Ha", LEX_MODE_AT_OR_AFTER, nullptr, headword.data()); },
       {{LEX_KEY_READ_RANGE, LEX_KEYS_HEADWORDS, "Ha", ""}}},
      {"a step from the cursor",
       [&] { DictGetNextLemmaIndexes(h_, 0, nullptr, headword.data()); },
       {{LEX_KEY_READ_RANGE, LEX_KEYS_HEADWORDS, "Haus", ""}}},
      {"a headword asked for",
       [&] { DoesLemmaExist(h_, 0, "Hof"); },
       {{LEX_KEY_READ, LEX_KEYS_HEADWORDS, "Hof", ""}}},
      {"the first spelling of a word",
       [&] { LexFirstVariant(h_, 0, "HAUS", headword.data()); },
       {{LEX_KEY_READ, LEX_KEYS_HEADWORDS, "HAUS", ""}}},
      {"a visit of all headwords",
       [&] {
         // The whole visit is told once, as a range read with an empty key, not once for each
         // headword.
         LexVisitHeadwords(
             h_, 0, [](void*, const char*, int) { return 0; }, nullptr);
       },
       {{LEX_KEY_READ_RANGE, LEX_KEYS_HEADWORDS, "", ""}}},
      {"a headword deleted",
       [&] { DictDeleteLemmaIndexes(h_, 0, "Haus"); },
       {{LEX_KEY_WRITE, LEX_KEYS_HEADWORDS, "Haus", ""}}},
      {"a target lemma read",
       [&] { DictGetTargetLemmaIndexes(h_, 0, "house", LEX_MODE_EXACT, index.data(), 0); },
       {{LEX_KEY_READ, LEX_KEYS_TARGET_LEMMAS, "house", ""}}},
      {"a target lemma stored",
       [&] { DictUpdateTargetLemmaIndexes(h_, 0, "house", "12"); },
       {{LEX_KEY_WRITE, LEX_KEYS_TARGET_LEMMAS, "house", "12"}}},
      {"a target lemma refused as too long",
       [&] { DictUpdateTargetLemmaIndexes(h_, 0, "house", tooLong.c_str()); },
       {{LEX_KEY_WRITE, LEX_KEYS_TARGET_LEMMAS, "house", tooLong}}},
      {"a target lemma deleted",
       [&] { DictDeleteTargetLemmaIndexes(h_, 0, "house"); },
       {{LEX_KEY_WRITE, LEX_KEYS_TARGET_LEMMAS, "house", ""}}},
      {"a form stored",
       [&] { LexAddWordForm(h_, 0, "Häuser", "Haus"); },
       {{LEX_KEY_WRITE, LEX_KEYS_FORMS, "Häuser", ""}}},
      {"a form's base form",
       [&] { GetLemma(h_, "Häuser", base, 0); },
       {{LEX_KEY_READ, LEX_KEYS_FORMS, "Häuser", ""}}},
      {"source parts stored",
       [&] { DictUpdateSourcePartsChar(h_, 0, "Haus\t12\x01x"); },
       {{LEX_KEY_WRITE, LEX_KEYS_SOURCE_PARTS, "Haus", "12\x01x"}}},
      {"source parts read",
       [&] { DictGetSourcePartsChar(h_, 0, LEX_MODE_EXACT, "Haus", parts.data(), 0); },
       {{LEX_KEY_READ, LEX_KEYS_SOURCE_PARTS, "Haus", ""}}},
      {"source parts deleted",
       [&] { DictDeleteSourceParts(h_, 0, "Haus"); },
       {{LEX_KEY_WRITE, LEX_KEYS_SOURCE_PARTS, "Haus", ""}}},
      {"a source description stored",
       [&] { DictUpdateSourceDescription(h_, 0, "Haus", 12, "Gebäude"); },
       {{LEX_KEY_WRITE, LEX_KEYS_SOURCE_DESCRIPTIONS, "Haus", ""}}},
      {"a source description read",
       [&] { DictGetSourceDescription(h_, 0, "Haus", 12, description.data()); },
       {{LEX_KEY_READ, LEX_KEYS_SOURCE_DESCRIPTIONS, "Haus", ""}}},
  };
  for (const Case& c : cases) {
    // Clearing keeps the vector object itself, whose address the observer holds.
    told.clear();
    c.call();
    // Whole vectors are compared, so a missing, extra or reordered report fails the case, and the
    // later cases still run.
    EXPECT_EQ(told, c.expected) << c.what;
  }
}

// The observer belongs to one dictionary of one session: another dictionary's calls are not
// told, and a null observer ends it.
TEST_F(LexstoreKeyObserver, OnlyTheObservedDictionaryIsToldUntilTheObserverIsTakenAway) {
  AddDictionary(1, "other.lxd");
  std::vector<Told> told;
  ASSERT_EQ(LexObserveKeys(h_, 0, &Note, &told), LEX_OK);
  EXPECT_EQ(PutHeadword(1, "Hof"), LEX_OK);
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(PutHeadword(0, "Hof"), LEX_OK);
  EXPECT_EQ(told.size(), 1u);
  // The null function is what ends the observing; the context passed beside it makes no
  // difference.
  ASSERT_EQ(LexObserveKeys(h_, 0, nullptr, &told), LEX_OK);
  EXPECT_EQ(PutHeadword(0, "Haus"), LEX_OK);
  // Still the one report from "Hof", so storing "Haus" was not told.
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(LexObserveKeys(h_, 5, &Note, &told), LEX_E_DICT);
}

}  // namespace
}  // namespace lexstore_test
