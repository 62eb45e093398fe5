/*
 * Checks the semantic type table and the lookups built on it. The first tests walk the whole table
 * for its record counts, field lengths and order, which the search from code to label depends on.
 * The later ones use chosen records to check the search from label to code, the mapping of codes
 * between languages, and the label conversion that joins these steps. The last two cover byte-wise
 * helpers for German letters and apostrophes, which do not use the table.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "lexicon/complements/semtypetable.h"

namespace {

TEST(SemTypeTable, HoldsTheRecordCountsOfEachLanguage) {
  std::map<int, int> perLanguage;
  int labelled = 0;
  int flagged = 0;
  std::set<std::string> codes;
  for (const SemTypeRecord& r : SemTypeTable) {
    // A missing key starts at 0, so the map ends up with just the language numbers that occur.
    // Comparing the complete map below therefore also fails on a record with an unexpected
    // language.
    ++perLanguage[r.language];
    if (r.label[0] != '\0') ++labelled;
    if (r.nounFlag != 0 || r.properNounFlag != 0) {
      ++flagged;
      EXPECT_NE(r.label[0], '\0') << "flagged record without label: " << r.code;
    }
    codes.insert(r.code);
  }
  EXPECT_EQ(perLanguage, (std::map<int, int>{{0, 408}, {1, 445}, {2, 233}, {4, 236}}));
  EXPECT_EQ(labelled, 1031);
  EXPECT_EQ(flagged, 163);
  // The four languages hold 1322 records together, so a code is often used more than once. The set
  // counts each code once.
  EXPECT_EQ(codes.size(), 729u);
}

TEST(SemTypeTable, SharesCodesBetweenLanguages) {
  std::map<std::string, std::set<int>> languagesOfCode;
  // Collecting languages in a set means that a code held twice in one language still counts as one
  // language. 119 codes occur in exactly three languages and 97 in all four.
  for (const SemTypeRecord& r : SemTypeTable) languagesOfCode[r.code].insert(r.language);
  std::map<std::size_t, int> codesByLanguageCount;
  for (const auto& [code, languages] : languagesOfCode) ++codesByLanguageCount[languages.size()];
  EXPECT_EQ(codesByLanguageCount[3], 119);
  EXPECT_EQ(codesByLanguageCount[4], 97);
}

// Spanish shows the French labels, apart from a few types labelled in Spanish.
TEST(SemTypeTable, SpanishRecordsCarryTheFrenchLabels) {
  const std::set<std::string> ownLabels = {"art0", "avehicle", "bird", "program"};
  int compared = 0;
  for (const SemTypeRecord& es : SemTypeTable) {
    if (es.language != 2) continue;
    for (const SemTypeRecord& fr : SemTypeTable) {
      if (fr.language != 4 || std::strcmp(fr.code, es.code) != 0) continue;
      ++compared;
      if (ownLabels.count(es.code) != 0) {
        // The exceptions must really differ. If one of them took over the French label, this would
        // fail and the list above would have to shrink.
        EXPECT_STRNE(es.label, fr.label) << es.code;
      } else {
        EXPECT_STREQ(es.label, fr.label) << es.code;
      }
    }
  }
  // Guards against a pass without any comparison, for instance if the language numbers changed and
  // the loops skipped every record.
  EXPECT_GT(compared, 200);
}

TEST(SemTypeTable, FieldsAreTerminatedWithinTheirWidth) {
  for (const SemTypeRecord& r : SemTypeTable) {
    // strnlen returns the full width when there is no terminator, so a strictly smaller length
    // proves that one lies inside the field. The strcmp calls in these tests rely on that.
    EXPECT_LT(::strnlen(r.code, sizeof r.code), sizeof r.code);
    EXPECT_LT(::strnlen(r.label, sizeof r.label), sizeof r.label);
    EXPECT_NE(r.code[0], '\0');
  }
}

// The binary search depends on this order: language, then unsigned bytes of the code.
TEST(SemTypeTable, IsSortedByLanguageThenUnsignedCodeBytes) {
  for (int i = 1; i < SemTypeTableSize; ++i) {
    const SemTypeRecord& a = SemTypeTable[i - 1];
    const SemTypeRecord& b = SemTypeTable[i];
    if (a.language != b.language) {
      EXPECT_LT(a.language, b.language) << i;
      continue;
    }
    // Equal neighbours are allowed because a code may occur twice in one language. strcmp compares
    // bytes as unsigned, which is the order required here.
    EXPECT_LE(std::strcmp(a.code, b.code), 0) << a.code << " before " << b.code;
  }
}

TEST(SemTypeTable, FindsEveryCodeInItsOwnLanguage) {
  for (const SemTypeRecord& r : SemTypeTable) {
    int found = 0;
    const char* label = SemTypeLabelFromCode(r.code, r.language, &found);
    EXPECT_EQ(found, 1) << r.code;
    // Codes held twice (English "school") may answer either record's label.
    bool matchesARecord = false;
    // A binary search may land on either of two equal codes, so the label is checked against each
    // record with this code and language.
    for (const SemTypeRecord& s : SemTypeTable) {
      if (s.language == r.language && std::strcmp(s.code, r.code) == 0 &&
          std::strcmp(s.label, label) == 0) {
        matchesARecord = true;
      }
    }
    EXPECT_TRUE(matchesARecord) << r.code;
  }
}

TEST(SemTypeTable, KeepsTheFlagsAndLabelsCallersRelyOn) {
  struct Case {
    int language;
    const char* code;
    const char* label;
    int noun;
    int properNoun;
  };
  const Case cases[] = {
      {0, "human", "Mensch", 1, 1},
      {0, "companyname", "Firmenname", 0, 1},
      {0, "measure", "Ma\xDF", 1, 0},
      {0, "zeitung", "Zeitung/Zeitschrift", 0, 1},
      {1, "h&f", "female human being", 1, 1},
      {1, "vname&m&h", "male first name", 0, 1},
      {2, "program", "programa", 0, 0},
      {2, "fem", "f\xE9minin", 1, 0},
      {2, "sta", "lieu", 0, 0},
      {4, "sta", "lieu", 0, 1},
      {4, "program", "logiciel", 0, 1},
      {4, "vorgang0", "processus", 1, 0},
  };
  for (const Case& c : cases) {
    const SemTypeRecord* hit = nullptr;
    for (const SemTypeRecord& r : SemTypeTable) {
      // The loop runs on after a hit, so with a repeated code the last record would be the one
      // examined.
      if (r.language == c.language && std::strcmp(r.code, c.code) == 0) hit = &r;
    }
    // Has to stop the test, because the lines below read through the pointer.
    ASSERT_NE(hit, nullptr) << c.code;
    EXPECT_STREQ(hit->label, c.label) << c.code;
    // Both sides are reduced to zero or not zero, so the exact number stored as a flag does not
    // matter.
    EXPECT_EQ(hit->nounFlag != 0, c.noun != 0) << c.code;
    EXPECT_EQ(hit->properNounFlag != 0, c.properNoun != 0) << c.code;
  }
}

TEST(SemTypeLabelFromCode, AnswersLabelsAndSetsTheFoundFlagOnlyForRecords) {
  int found = 0;
  EXPECT_STREQ(SemTypeLabelFromCode("human", 0, &found), "Mensch");
  EXPECT_EQ(found, 1);

  found = 0;
  EXPECT_STREQ(SemTypeLabelFromCode("abaffv", 0, &found), "");  // record without label
  // The found flag is the one way to tell a record with an empty label from a code that is not in
  // the table.
  EXPECT_EQ(found, 1);

  // A miss does not write the flag, so the 7 remains. A caller who tests it must set it to 0
  // before the call.
  found = 7;
  EXPECT_STREQ(SemTypeLabelFromCode("nosuchtype", 0, &found), "");
  EXPECT_EQ(found, 7);

  found = 0;
  EXPECT_STREQ(SemTypeLabelFromCode("human", 1, &found), "");  // German code, English table
  EXPECT_EQ(found, 0);

  // The flag pointer may be null, and so may the code, which then gives an empty label.
  EXPECT_STREQ(SemTypeLabelFromCode("human", 0, nullptr), "Mensch");
  EXPECT_STREQ(SemTypeLabelFromCode(nullptr, 0, &found), "");
}

TEST(SemTypeLabelFromCode, RejectsCodesOfTwentyFourBytesOrMore) {
  int found = 0;
  // A table code followed by enough characters to reach the field width.
  const std::string longCode = std::string("human") + std::string(19, 'x');
  ASSERT_EQ(longCode.size(), 24u);
  EXPECT_STREQ(SemTypeLabelFromCode(longCode.c_str(), 0, &found), "");
  EXPECT_EQ(found, 0);
  // The longest codes of the table (20 bytes) are still found.
  EXPECT_STREQ(SemTypeLabelFromCode("programming_language", 0, &found), "Programmiersprache");
}

TEST(SemTypeLabelFromCode, SortsUnsignedBytesAboveAscii) {
  int found = 0;
  // The literal is split because a hex escape takes in every hex digit that follows: in "\xFCbel"
  // the b and e would join the number. The byte 0xFC is 252 and sorts after the ASCII letters;
  // compared as a signed char it would be -4, sort before them, and the search would go the wrong
  // way.
  EXPECT_STREQ(SemTypeLabelFromCode("\xFC"
                                    "bel",
                                    0, &found),
               "\xDC"
               "bel");
  EXPECT_STREQ(SemTypeLabelFromCode("k\xF6rnig", 0, &found), "k\xF6rniger Stoff");
  EXPECT_STREQ(SemTypeLabelFromCode("cityname&inst", 4, &found), "ville");
}

TEST(SemTypeCodeFromLabel, HonoursModeAndAnyFlag) {
  struct Case {
    const char* label;
    int language;
    int mode;
    int any;
    const char* code;
  };
  const Case cases[] = {
      {"Mensch", 0, 1, 0, "human"},
      {"Firmenname", 0, 1, 0, ""},  // proper nouns only
      {"Firmenname", 0, 2, 0, "companyname"},
      {"Firmenname", 0, 1, 1, "companyname"},
      {"Mensch", 0, 3, 0, ""},  // other modes need the any flag
      {"Mensch", 0, 3, 1, "human"},
      {"Feiertag", 0, 5, 1, "at_feiertag"},  // first of several equal labels
      {"menschlich", 0, 1, 1, "genh"},
      {"Mensch", 1, 1, 1, ""},  // other language
      {"", 0, 1, 1, "abaffv"},  // the empty label is a label like any other
  };
  for (const Case& c : cases) {
    // Mode 1 accepts records with the noun flag and mode 2 those with the proper noun flag, so
    // "Firmenname", flagged 0 and 1, is found by mode 2. The any flag switches this filter off.
    // Several codes can share a label, and the first in table order is returned.
    EXPECT_STREQ(SemTypeCodeFromLabel(c.label, c.language, c.mode, c.any), c.code)
        << c.label << " mode " << c.mode << " any " << c.any;
  }
}

TEST(MapSemTypeCode, TakesTheFirstMatchingRowOfTheSourceColumn) {
  struct Case {
    const char* code;
    int from;
    int to;
    const char* result;
  };
  const Case cases[] = {
      {"h", 1, 0, "human"},  // row 2, never row 3
      {"h", 2, 4, "human"},   {"a", 1, 4, "liv"},      {"liv", 0, 1, "a"},
      {"sent", 0, 1, "h"},    {"genh1", 0, 4, "genh"}, {"genh", 4, 0, "genh"},
      {"sent", 4, 0, "sent"}, {"human", 0, 2, "h"},    {"animal", 0, 1, "animal"},
      {"liv", 1, 0, "liv"},  // column of other languages has no "liv"
  };
  for (const Case& c : cases) {
    // A code without a row in the source column comes back unchanged, so "animal" stays "animal".
    // The result is thus never a sign of failure, and whether the target language knows the code
    // has to be looked up separately.
    EXPECT_STREQ(MapSemTypeCode(c.code, c.from, c.to), c.result)
        << c.code << " " << c.from << "->" << c.to;
  }
}

TEST(ConvertSemTypeLabel, CarriesLabelsBetweenLanguages) {
  EXPECT_STREQ(ConvertSemTypeLabel("Lebendes", 0, 1), "living being");
  // The label "menschlich" leads to the code "genh", which French has too, so the result must
  // equal the direct lookup of that code.
  EXPECT_STREQ(ConvertSemTypeLabel("menschlich", 0, 4), SemTypeLabelFromCode("genh", 4, nullptr));
  // "human" is not an English code, as the lookup test above shows, so this label can be reached
  // only if the code is mapped between the two lookups.
  EXPECT_STREQ(ConvertSemTypeLabel("Mensch", 0, 1), "human being");
  EXPECT_STREQ(ConvertSemTypeLabel("Tier", 0, 4), "animal");
  EXPECT_STREQ(ConvertSemTypeLabel("unbekannt", 0, 1), "");
  // Known in German, but no English record with that code.
  EXPECT_STREQ(ConvertSemTypeLabel("Bundesland", 0, 1), "");
}

TEST(GermanCase, MapsUmlautsAndLeavesSharpS) {
  EXPECT_EQ(GermanToUpper('\xE4'), '\xC4');
  EXPECT_EQ(GermanToUpper('\xF6'), '\xD6');
  EXPECT_EQ(GermanToUpper('\xFC'), '\xDC');
  // Capital and small umlauts lie 0x20 apart, but the sharp s has no capital in this character set
  // and must stay out of that rule.
  EXPECT_EQ(GermanToUpper('\xDF'), '\xDF');
  EXPECT_EQ(GermanToUpper('a'), 'A');
  EXPECT_EQ(GermanToUpper('1'), '1');
  EXPECT_EQ(GermanToLower('\xC4'), '\xE4');
  EXPECT_EQ(GermanToLower('\xD6'), '\xF6');
  EXPECT_EQ(GermanToLower('\xDC'), '\xFC');
  EXPECT_EQ(GermanToLower('Z'), 'z');
  EXPECT_EQ(GermanToLower('\xC9'), '\xC9');  // default locale: only A-Z
}

TEST(UndoubleApostrophes, ShrinksEachRunOfApostrophesToOne) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"l''eau", "l'eau"}, {"a''''b", "a'b"}, {"a'''b", "a'b"},   {"''x", "'x"},
      {"'", "'"},          {"", ""},          {"a'b'c", "a'b'c"}, {"x''", "x'"},
  };
  for (const Case& c : cases) {
    // Works on a copy because the function changes the text in place and a string literal must not
    // be written to. The text can only get shorter, so it fits the same buffer.
    std::string buffer = c.in;
    EXPECT_EQ(UndoubleApostrophes(buffer.data()), 0);
    EXPECT_STREQ(buffer.c_str(), c.out) << c.in;
  }
  EXPECT_EQ(UndoubleApostrophes(nullptr), 0);
}

}  // namespace
