// The demo source's parser: what a well-formed block gives, and that every malformed block
// stops the reading with the file and line of the fault.

#include "apps/parlora/maker/demosource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/expect_error.h"

namespace {

using demo::DemoEntry;
using demo::DemoSourceError;
using demo::ParseDemoSource;

// Reads the text through a string stream, so no file is opened. "de-en.txt" is only the name that
// error messages carry, and each expected message below begins with it.
std::vector<DemoEntry> Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseDemoSource(in, "de-en.txt");
}

// Drops the parsed entries and hands back only the DemoSourceError text, so the tests pin the
// exact wording, file name and line number included.
std::string ErrorOf(const std::string& text) {
  return testsupport::ErrorMessage<DemoSourceError>([&] { Parse(text); });
}

TEST(DemoSource, ReadsSensesTranslationsAndOptions) {
  // The first block ends its lines with LF, the second with CRLF and padding around its
  // translation. Neither the carriage return nor the spaces may reach the values checked below.
  const auto entries = Parse(
      "# a comment\n"
      "\n"
      "Aufzug\n"
      "+ noun m Aufzugs Aufzüge ; desc: Fahrstuhl\n"
      "= lift ; region: GB\n"
      "# a comment inside a block\n"
      "= elevator ; region: US ; desc: Kabine\n"
      "+ noun m Aufzugs Aufzüge\n"
      "= act ; area: Theater, Kunst\n"
      "\n\n"
      "warten\r\n"
      "+ verb intr auf+acc sein\r\n"
      "=   wait   ; prep: for\r\n");
  ASSERT_EQ(entries.size(), 2u);
  const DemoEntry& aufzug = entries[0];
  EXPECT_EQ(aufzug.line, 3);
  EXPECT_EQ(aufzug.headword, "Aufzug");
  // The comment between the two translations does not end the block. Both senses are nouns, which
  // is accepted because only the first has a description; two alike would be refused.
  ASSERT_EQ(aufzug.senses.size(), 2u);
  const demo::DemoSense& first = aufzug.senses[0];
  EXPECT_EQ(first.pos, 1);
  EXPECT_EQ(first.gender, 1);
  EXPECT_EQ(first.genitive, "Aufzugs");
  // The ü of the source is two bytes in UTF-8 (C3 BC) and is held as the single byte FC.
  EXPECT_EQ(first.plural,
            "Aufz\xFC"
            "ge");  // Windows-1252
  EXPECT_EQ(first.nounClass, "d");
  EXPECT_EQ(first.description, "Fahrstuhl");
  ASSERT_EQ(first.translations.size(), 2u);
  EXPECT_EQ(first.translations[0].text, "lift");
  EXPECT_EQ(first.translations[0].region, 1);
  EXPECT_EQ(first.translations[1].text, "elevator");
  EXPECT_EQ(first.translations[1].region, 2);
  EXPECT_EQ(first.translations[1].description, "Kabine");
  EXPECT_EQ(first.translations[1].line, 7);
  // A list of areas stays one string, comma included; it is not split.
  EXPECT_EQ(aufzug.senses[1].translations[0].areas, "Theater, Kunst");

  // Two blank lines in a row separate the blocks without making an empty entry between them, so
  // index 1 is "warten".
  const demo::DemoSense& verb = entries[1].senses[0];
  EXPECT_EQ(verb.pos, 3);
  EXPECT_TRUE(verb.intransitive);
  EXPECT_TRUE(verb.perfectWithSein);
  // The item "auf+acc" is divided at the plus sign: the preposition goes here, the case into
  // caseName.
  EXPECT_EQ(verb.preposition, "auf");
  EXPECT_EQ(verb.caseName, "acc");
  EXPECT_EQ(verb.translations[0].text, "wait");
  EXPECT_EQ(verb.translations[0].preposition, "for");
}

// The block gives only gender, genitive and plural; the parser works out the inflection class from
// these and the headword.
TEST(DemoSource, NounFormsChooseTheInflectionClass) {
  struct Case {
    const char* block;
    int gender;
    // Expected in Windows-1252, while the block beside it is UTF-8: C3 A4 goes in and E4 comes
    // out.
    const char* plural;
    const char* nounClass;
  };
  // Genders are 1 for m, 2 for f and 4 for n. A plural of "-" gives an empty string, and "pl"
  // gives gender 0 with the headword itself as the plural.
  const Case cases[] = {
      {"Haus\n+ noun n Hauses H\xC3\xA4user\n= house\n", 4, "H\xE4user", "e1"},
      {"Frau\n+ noun f Frau Frauen\n= woman\n", 2, "Frauen", "f"},
      {"Wasser\n+ noun n Wassers -\n= water\n", 4, "", "a_nsg"},
      {"Leute\n+ noun pl\n= people\n", 0, "Leute", "nurpl1"},
  };
  for (const Case& c : cases) {
    const auto entries = Parse(c.block);
    // An assertion, because entries[0] is read next; a wrong count ends the whole test and leaves
    // the later rows unchecked.
    ASSERT_EQ(entries.size(), 1u) << c.block;
    const demo::DemoSense& sense = entries[0].senses[0];
    EXPECT_EQ(sense.gender, c.gender) << c.block;
    EXPECT_EQ(sense.plural, c.plural) << c.block;
    EXPECT_EQ(sense.nounClass, c.nounClass) << c.block;
  }
}

TEST(DemoSource, VerbItemsAndClosedKinds) {
  // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
  // and the "b" and "e" of "ber" are hex digits.
  const auto entries = Parse(
      "freuen\n+ verb sich \xC3\xBC"
      "ber+acc\n= be glad ; prep: about\n\n"
      "merken\n+ verb sich+dat\n= remember\n\n"
      "helfen\n+ verb dat\n= help\n\n"
      "und\n+ conj\n= and\n");
  ASSERT_EQ(entries.size(), 4u);
  // Plain "sich" gives 1 and "sich+dat" gives 2. A bare "dat", as for "helfen", sets dativeObject
  // instead.
  EXPECT_EQ(entries[0].senses[0].reflexive, 1);
  EXPECT_EQ(entries[0].senses[0].preposition,
            "\xFC"
            "ber");
  EXPECT_EQ(entries[1].senses[0].reflexive, 2);
  EXPECT_TRUE(entries[2].senses[0].dativeObject);
  EXPECT_EQ(entries[3].senses[0].pos, demo::kConjunction);
}

TEST(DemoSource, MalformedBlocksNameFileAndLine) {
  struct Case {
    // A std::string rather than a pointer, since the rows on field widths build their text at run
    // time.
    std::string text;
    // Compared whole. The line named is that of the faulty item, not where the fault was noticed:
    // a sense without translations is reported at its own line, a repeated headword at its second
    // appearance.
    const char* message;
  };
  // The width rows go past their limits: 97 letters and an apostrophe count as 97 + 2 = 99 against
  // 98, and "Bau, " with 64 letters makes 69 against 63. Among the malformed UTF-8 rows are a lead
  // byte without its continuation, an overlong form (C0 A0) and an encoded surrogate (ED A0 80).
  const Case cases[] = {
      {"+ noun m A As Ae\n", "de-en.txt:1: a block starts with its headword"},
      {"Haus\n= house\n", "de-en.txt:2: a translation before the first sense"},
      {"Haus\n", "de-en.txt:1: an entry without senses"},
      {"Haus\n+ adj\n\nKatze\n", "de-en.txt:2: a sense without translations"},
      {"Haus\n+ adj\n+ adv\n= well\n", "de-en.txt:2: a sense without translations"},
      {"Haus\nhouse\n", "de-en.txt:2: a line of a block starts with \"+\" or \"=\""},
      {"Haus\n+ thing\n= x\n", "de-en.txt:2: unknown kind \"thing\""},
      {"Haus\n+\n= x\n", "de-en.txt:2: a sense line names its kind"},
      {"Haus\n+ noun n Hauses\n= house\n",
       "de-en.txt:2: a noun takes \"m|f|n GENITIVE PLURAL\" or \"pl\""},
      {"Haus\n+ noun x Hauses H\xC3\xA4user\n= house\n",
       "de-en.txt:2: gender \"x\" is not m, f or n"},
      {"\n\nHaus\n+ noun n Hausis H\xC3\xA4user\n= house\n",
       "de-en.txt:4: no German inflection class gives \"Haus\" the genitive \"Hausis\" and the "
       "plural \"H\xE4user\""},
      {"Katze\n+ noun f Katzes -\n= cat\n",
       "de-en.txt:2: no German inflection class gives \"Katze\" the genitive \"Katzes\" and the "
       "plural \"-\""},
      {"Rom\n+ name n f\n= Rome\n", "de-en.txt:2: a proper noun takes at most its gender"},
      {"gehen\n+ verb fast\n= go\n", "de-en.txt:2: unknown verb item \"fast\""},
      {"gehen\n+ verb intr dat\n= go\n",
       "de-en.txt:2: \"intr\", \"dat\" and \"sich\" exclude each other"},
      {"gehen\n+ verb sich sich+dat\n= go\n", "de-en.txt:2: \"sich\" given twice"},
      {"warten\n+ verb auf+acc an+dat\n= wait\n",
       "de-en.txt:2: a verb takes one prepositional object"},
      {"sich freuen\n+ verb\n= be glad\n",
       "de-en.txt:2: a verb's headword is one word (a reflexive verb takes the item \"sich\")"},
      {"und\n+ conj x\n= and\n", "de-en.txt:2: \"conj\" takes nothing after it"},
      {"Haus\n+ adj ; color: red\n= x\n", "de-en.txt:2: unknown sense option \"color\""},
      {"Haus\n+ adj ; desc\n= x\n", "de-en.txt:2: option \"desc\" has no \"KEY:\""},
      {"Haus\n+ adj\n= x ; desc:\n", "de-en.txt:3: option \"desc:\" has no value"},
      {"Haus\n+ adj\n=\n", "de-en.txt:3: empty translation"},
      {"Haus\n+ adj\n= x ; region: AU\n", "de-en.txt:3: region \"AU\" is not GB or US"},
      {"Haus\n+ adj\n= x ; region: GB ; region: US\n",
       "de-en.txt:3: option \"region\" given twice"},
      {"Haus\n+ adj\n= x ; colour: red\n", "de-en.txt:3: unknown translation option \"colour\""},
      {"gehen\n+ verb intr\n= go ; prep: to\n",
       "de-en.txt:3: \"prep:\" needs a verb with an object"},
      {"setzen\n+ verb sich\n= sit ; prep: down\n",
       "de-en.txt:3: \"prep:\" needs a verb with an object"},
      {"Haus\n+ noun n Hauses H\xC3\xA4user\n= house ; prep: of\n",
       "de-en.txt:3: \"prep:\" needs a verb with an object"},
      {"Haus\n+ adj\n= x\n\nHaus\n+ adv\n= y\n", "de-en.txt:5: headword \"Haus\" given twice"},
      {"gut\n+ adj ; desc: a\n= good\n+ adv\n= well\n+ adj ; desc: a\n= fine\n",
       "de-en.txt:6: two senses of one kind need different descriptions"},
      // Texts wider than the dictionary's fields.
      {(std::string(61, 'a') + "\n+ adv\n= x\n"),
       "de-en.txt:1: headword longer than 60 characters"},
      {("Haus\n+ adv\n= " + std::string(99, 'a') + "\n"),
       "de-en.txt:3: translation longer than 98 characters (an apostrophe counts twice)"},
      {("Haus\n+ adv\n= " + std::string(97, 'a') + "'\n"),
       "de-en.txt:3: translation longer than 98 characters (an apostrophe counts twice)"},
      {("Haus\n+ adv\n= x ; area: Bau, " + std::string(64, 'a') + "\n"),
       "de-en.txt:3: subject area longer than 63 characters"},
      // Texts the code page cannot hold, and bytes that are no UTF-8.
      {"Haus\n+ adj\n= \xE2\x86\x92 x\n", "de-en.txt:3: \"\xE2\x86\x92\" has no Windows-1252 form"},
      {"Haus\n+ adj\n= x\ty\n", "de-en.txt:3: control character U+0009"},
      {"Haus\n+ adj\n= x\xC2\x85y\n", "de-en.txt:3: control character U+0085"},
      {"H\xE4us\n+ adj\n= x\n", "de-en.txt:1: malformed UTF-8"},
      {"Haus\n+ adj\n= \xC3\n", "de-en.txt:3: malformed UTF-8"},
      {"Haus\n+ adj\n= \xC0\xA0\n", "de-en.txt:3: malformed UTF-8"},
      {"Haus\n+ adj\n= \xED\xA0\x80\n", "de-en.txt:3: malformed UTF-8"},
  };
  // A mismatch does not stop the loop, so one run shows every failing row.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

// The other side of the width rows above: each text here fills its field exactly, so a limit that
// is off by one fails one test or the other.
TEST(DemoSource, TextsAsWideAsTheFieldsAreAccepted) {
  const std::string headword(60, 'a');
  // 96 letters and an apostrophe counted twice make exactly 98.
  const std::string translation = std::string(96, 'b') + "'";
  const auto entries =
      Parse(headword + "\n+ adv\n= " + translation + " ; area: " + std::string(63, 'c') + "\n");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].headword, headword);
  // The apostrophe is doubled only for the count; the text itself keeps a single one.
  EXPECT_EQ(entries[0].senses[0].translations[0].text, translation);
}

TEST(DemoSource, ByteOrderMarkAtTheStartIsSkipped) {
  const auto entries = Parse("\xEF\xBB\xBFHaus\n+ adv\n= x\n");
  ASSERT_EQ(entries.size(), 1u);
  // Were the mark kept, it would become part of the first headword.
  EXPECT_EQ(entries[0].headword, "Haus");
  // Anywhere else it is a character like any other, and Windows-1252 has none.
  EXPECT_EQ(ErrorOf("Haus\n+ adv\n= \xEF\xBB\xBFx\n"),
            "de-en.txt:3: \"\xEF\xBB\xBF\" has no Windows-1252 form");
}

TEST(DemoSource, EmptySourceHasNoEntries) {
  EXPECT_TRUE(Parse("").empty());
  // Comments and blank lines alone open no block, so the complaint about an entry without senses
  // does not arise.
  EXPECT_TRUE(Parse("# only a comment\n\n\n").empty());
}

}  // namespace
