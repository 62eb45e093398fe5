// The nouns of the four languages: inflection brackets and number fields read and written
// back, attached plural parts, and target texts read into a word and written again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/drivers.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/german/words/germannoun.h"
#include "wordclasses/spanish/words/spanishnoun.h"

namespace {

using worddrivers::Field;

// Codes 0, 1 and 2 pick German, English and Spanish. The tables below use 4 for French, which
// lands in the default branch, as would any other code, so a wrong code in a row gives a French
// noun instead of an error.
std::unique_ptr<CNoun> MakeNoun(int language) {
  switch (language) {
    case 0:
      return std::make_unique<CGermanNoun>();
    case 1:
      return std::make_unique<CEnglishNoun>();
    case 2:
      return std::make_unique<CSpanishNoun>();
    default:
      return std::make_unique<CFrenchNoun>();
  }
}

// The record is initialised before the two Put calls, so a test sets just the target text and
// number and leaves the other fields at their initial values. The text goes in as raw notation,
// with its quotes and brackets.
transpart Target(const std::string& text, const std::string& number = "") {
  transpart t;
  InitTransferPart(t);
  worddrivers::Put(t.targetText, text);
  worddrivers::Put(t.targetNumber, number);
  return t;
}

// Starts from a record with an empty target text, so what comes back was written by this
// FillTargetText call and is not left over from the text the noun was read from.
std::string WriteTarget(CNoun& noun) {
  transpart t = Target("");
  noun.FillTargetText(&t);
  return Field(t.targetText);
}

// Gives the segments in list order as <text/flags>, so one string comparison checks texts, flags,
// order and count together. Flags print in decimal: 0x40 combined with 2 shows as 66. The
// static_cast needs each entry to be a CMultiwordPart.
std::string Segments(const CWord& word) {
  std::string out;
  for (int i = 0; i < word.m_Segments.GetSize(); ++i) {
    const auto* s = static_cast<const CMultiwordPart*>(word.m_Segments[i]);
    out += "<" + s->m_Text.str() + "/" + std::to_string(s->m_Flags) + ">";
  }
  return out;
}

// --- Record -> word -> record.

struct BracketCase {
  int language;
  const char* inflection;  // @557
  const char* number;      // @905
  // Gender in the rows: 1 for m, 2 for f, 3 for mf, 4 for nt, 0 for none. Number: 1 for nsg or sg,
  // 2 for npl or pl, 3 for ui, and 4 where a French or Spanish noun names no number. The German
  // rows of this table all expect 0.
  int gender, wordNumber;
  // The class is what remains once number words are taken out: French "npl" sets number 2 and
  // leaves the class empty, while "al" is kept as a class. German keeps "a_nsg" whole and its
  // number stays 0.
  const char* cls;
};

class NounBracket : public ::testing::TestWithParam<BracketCase> {};

// Reads the two fields into a noun, checks the members, then writes them to a new record and
// compares with the same row's strings. A detail lost in reading therefore shows up in writing,
// even if no member check covers it, such as the plural text after the bar.
TEST_P(NounBracket, ReadsAndWritesTheSameFields) {
  const BracketCase& c = GetParam();
  std::unique_ptr<CNoun> noun = MakeNoun(c.language);
  noun->m_BaseForm = "Haus";
  noun->ParseInflection(c.inflection, c.number);
  EXPECT_EQ(noun->m_Gender, c.gender);
  EXPECT_EQ(noun->m_Number, c.wordNumber);
  EXPECT_EQ(noun->m_InflectionClass.str(), c.cls);

  sourcepart r;
  ClearSourcePart(r);
  // A common noun needs two calls, one for the bracket and one for the number field. The proper
  // nouns fill both fields through FillInflection alone.
  noun->FillInflection(&r);
  noun->FillNumber(&r);
  EXPECT_EQ(Field(r.inflection), c.inflection);
  EXPECT_EQ(Field(r.kind), c.number);
}

// Traced for "[mf|ui]": gender 3, number 3 and no class, from which the writer has to rebuild the
// same bracket. The bare French "m" gives gender 1 and number 4 and must come back without a
// bracket.
INSTANTIATE_TEST_SUITE_P(
    Languages, NounBracket,
    ::testing::Values(BracketCase{0, "[m|c]", "", 1, 0, "c"},
                      BracketCase{0, "[nt,b|0]", "", 4, 0, "b"},
                      BracketCase{0, "[nt,c|H\xE4user]", "", 4, 0, "c"},
                      BracketCase{0, "[f|a_nsg]", "", 2, 0, "a_nsg"},
                      BracketCase{4, "[f|npl]", "", 2, 2, ""},
                      BracketCase{4, "[m|al]", "", 1, 4, "al"},
                      BracketCase{4, "[mf|ui]", "", 3, 3, ""}, BracketCase{4, "m", "", 1, 4, ""},
                      BracketCase{4, "", "", 0, 4, ""},  // no gender reads back as none
                      BracketCase{2, "[f|nsg]", "", 2, 1, ""}, BracketCase{2, "m", "", 1, 4, ""},
                      BracketCase{1, "", "sg", 0, 1, ""}, BracketCase{1, "", "pl", 0, 2, ""}));

TEST(GermanNoun, ReadsPluralTextAndPlainBracket) {
  CGermanNoun noun;
  // The quotes around the plural belong to the notation and must not reach m_PluralText; the table
  // above covers the same bracket without quotes.
  noun.ParseInflection("[nt,c|'H\xE4user']", "");
  EXPECT_EQ(noun.m_PluralText.str(), "H\xE4user");
  // The same noun is read again, this time from a class word with no brackets and no gender.
  // Whatever this call does not replace is still there from the first bracket.
  noun.ParseInflection("nurpl", "");
  EXPECT_EQ(noun.m_InflectionClass.str(), "nurpl");
  EXPECT_EQ(noun.m_Gender, 4);
  transpart t = Target("");
  // The plural-only class alone has to yield the "pl" of the target number field, as no number was
  // passed to ParseInflection.
  noun.FillTargetNumber(&t);
  EXPECT_EQ(Field(t.targetNumber), "pl");
}

// Both calls expect null, each for its own reason: first there is a plural form but the class is
// "y5", then the class is "x12" but the plural form is empty. A caller must therefore be ready for
// no part at all.
TEST(GermanNoun, KeepsAPluralPartOnlyForItsClasses) {
  CGermanNoun noun;
  noun.m_PluralForm = "Museen";
  noun.m_InflectionClass = "y5";
  sourcepart main;
  ClearSourcePart(main);
  EXPECT_EQ(noun.MakePluralPart(0, &main), nullptr);
  noun.m_InflectionClass = "x12";
  noun.m_PluralForm.Empty();
  EXPECT_EQ(noun.MakePluralPart(0, &main), nullptr);
}

// In an attached part the key holds the plural, the reference names the singular it belongs to,
// and the kind marks it as a plural. One record is reused for the three languages, so the order of
// the Put calls matters.
TEST(Nouns, AttachedPluralPartIsReadOnlyForItsNoun) {
  sourcepart part;
  ClearSourcePart(part);
  worddrivers::Put(part.key, "chevaux");
  worddrivers::Put(part.reference, "cheval");
  worddrivers::Put(part.kind, "mpl");
  CFrenchNoun french;
  french.m_BaseForm = "cheval";
  french.ParseAttachedPart(&part);
  EXPECT_EQ(french.m_PluralForm.str(), "chevaux");
  // Number 5 stands for a noun with a separately stored plural, as in the English child and
  // children row below.
  EXPECT_EQ(french.m_Number, 5);
  CSpanishNoun spanish;  // only "pl" marks a Spanish plural part
  spanish.m_BaseForm = "cheval";
  // The reference still matches "cheval" here, so it is the kind "mpl" that makes the Spanish noun
  // ignore the part.
  spanish.ParseAttachedPart(&part);
  EXPECT_TRUE(spanish.m_PluralForm.IsEmpty());
  CGermanNoun german;
  german.m_BaseForm = "Museum";
  worddrivers::Put(part.reference, "Museum");
  worddrivers::Put(part.kind, "npl");
  worddrivers::Put(part.key, "Museen");
  german.ParseAttachedPart(&part);
  EXPECT_EQ(german.m_PluralForm.str(), "Museen");
}

// FillInflection changes the key as well as the bracket: the accented letter is replaced by its
// plain one. The key must already be in the record when it is called.
TEST(SpanishNoun, WritingTheBracketStoresThePlainKey) {
  CSpanishNoun noun;
  noun.m_Gender = 1;
  sourcepart r;
  ClearSourcePart(r);
  worddrivers::Put(r.key, "cami\xF3n");
  noun.FillInflection(&r);
  EXPECT_EQ(Field(r.key), "camion");
}

// The counterpart for reading: FillSource must leave the caller's record alone, and the base form
// keeps its accent. The array holds the address of the local record, so the record has to outlive
// its use.
TEST(SpanishNoun, ReadingTheInflectionLeavesTheKey) {
  CSpanishNoun noun;
  sourcepart r;
  ClearSourcePart(r);
  r.type = 3;
  worddrivers::Put(r.key, "cami\xF3n");
  worddrivers::Put(r.inflection, "[m|nsg]");
  CPtrArray records;
  records.Add(&r);
  noun.FillSource(records, 0);
  EXPECT_EQ(Field(r.key), "cami\xF3n");
  EXPECT_EQ(noun.m_BaseForm.str(), "cami\xF3n");
  EXPECT_EQ(noun.m_Number, 1);
}

// --- Target text -> word -> target text.

struct TargetCase {
  int language;
  const char* text;
  const char* number;
  const char* base;
  int gender, wordNumber;
  const char* written;  // nullptr: the text read
};

class NounTarget : public ::testing::TestWithParam<TargetCase> {};

// Reads through FillTransfer and writes from the same noun. The writer's output is the target text
// alone, so the number field is checked on the way in but not on the way out.
TEST_P(NounTarget, ReadsAndWritesTheSameText) {
  const TargetCase& c = GetParam();
  std::unique_ptr<CNoun> noun = MakeNoun(c.language);
  transpart t = Target(c.text, c.number);
  noun->FillTransfer(&t, 0);
  EXPECT_EQ(noun->m_BaseForm.str(), c.base);
  EXPECT_EQ(noun->m_Gender, c.gender);
  EXPECT_EQ(noun->m_Number, c.wordNumber);
  EXPECT_EQ(WriteTarget(*noun), c.written != nullptr ? c.written : c.text);
}

// Rows with their own written text show defaults added on writing: 'Ding' is read with gender 0
// and comes out as f with class a. English compares the two forms: sheep and sheep give number 3,
// child and children 5. With "pl", 'city' becomes the base form "cities", number 2, and is written
// as ui('cities') so that it is not inflected again.
INSTANTIATE_TEST_SUITE_P(
    Languages, NounTarget,
    ::testing::Values(TargetCase{0, "['Haus',nt,c|'H\xE4user']", "", "Haus", 4, 0, nullptr},
                      TargetCase{0, "['Mutter',f,c|'M\xFCtter']", "", "Mutter", 2, 0, nullptr},
                      TargetCase{0, "['Geld',nt,c|0]", "", "Geld", 4, 0, nullptr},
                      TargetCase{0, "['Tag',m|a]", "sg", "Tag", 1, 1, nullptr},
                      TargetCase{0, "'Ding'", "", "Ding", 0, 0, "['Ding',f|a]"},
                      TargetCase{4, "['cheval',m|'chevaux']", "", "cheval", 1, 4, nullptr},
                      TargetCase{4, "['journal',m|al]", "", "journal", 1, 4, nullptr},
                      TargetCase{4, "['bateau',m|x]", "", "bateau", 1, 4, nullptr},
                      TargetCase{4, "['jeu',m|x]", "", "jeu", 1, 4, nullptr},
                      TargetCase{4, "['chat',m|nsg]", "", "chat", 1, 1, nullptr},
                      TargetCase{4, "['table'|f]", "", "table", 2, 4, nullptr},
                      TargetCase{4, "['aujourd''hui'|m]", "", "aujourd'hui", 1, 4, nullptr},
                      TargetCase{4, "['prud''homme''s'|m]", "", "prud'homme's", 1, 4, nullptr},
                      TargetCase{4, "['chose'|]", "", "chose", 0, 4, nullptr},
                      TargetCase{4, "'chose'", "", "chose", 1, 0, "['chose'|m]"},
                      TargetCase{2, "['cami\xF3n',m|'camiones']", "", "cami\xF3n", 1, 4, nullptr},
                      TargetCase{2, "['canci\xF3n',f|npl]", "", "canci\xF3n", 2, 2, nullptr},
                      TargetCase{2, "'l\xE1piz'", "", "l\xE1piz", 0, 0, "['l\xE1piz'|]"},
                      TargetCase{1, "['sheep'|'sheep']", "", "sheep", 0, 3, nullptr},
                      TargetCase{1, "['child'|'children']", "", "child", 0, 5, nullptr},
                      TargetCase{1, "['mouse'|'mice']", "", "mouse", 0, 5, nullptr},
                      TargetCase{1, "'it''s'", "", "it's", 0, 4, nullptr},
                      TargetCase{1, "'city'", "pl", "cities", 0, 2, "ui('cities')"},
                      TargetCase{1, "ui('trousers')", "pl", "trousers", 0, 2, nullptr}));

// A " :: " joins the segment before the head and " ::: " the one after it. The bracketed term is
// the head with flag 1, the plain ones get 2, and the class and plural come from the head's
// bracket.
TEST(GermanNoun, ReadsAndWritesSegments) {
  CGermanNoun noun;
  transpart t = Target("'gro\xDF' :: ['Haus',nt,c|'H\xE4user'] ::: 'am See'");
  noun.FillTransfer(&t, 0);
  EXPECT_EQ(Segments(noun), "<gro\xDF/2><Haus/1><am See/2>");
  EXPECT_EQ(noun.m_InflectionClass.str(), "c");
  EXPECT_EQ(noun.m_PluralText.str(), "H\xE4user");
  EXPECT_EQ(WriteTarget(noun), "'gro\xDF' :: ['Haus',nt,c|'H\xE4user'] ::: 'am See'");
}

// The f and the a are filled in for the output only. If BuildTargetTerm stored them, writing a
// noun would change what it says about itself.
TEST(GermanNoun, WritingATermLeavesTheClassAlone) {
  CGermanNoun noun;
  noun.m_BaseForm = "Ding";
  EXPECT_EQ(noun.BuildTargetTerm("Ding").str(), "['Ding',f|a]");
  EXPECT_TRUE(noun.m_InflectionClass.IsEmpty());
}

TEST(FrenchNoun, ReadsAndWritesSegments) {
  CFrenchNoun noun;
  transpart t = Target("'a' :: 'b' :: ['c'|m]");
  noun.FillTransfer(&t, 0);
  EXPECT_EQ(Segments(noun), "<a/2><b/2><c/1>");
  EXPECT_EQ(WriteTarget(noun), "'a' :: 'b' :: ['c'|m]");
  // Here the head comes first and " :: " follows it, so the separator alone does not tell which
  // segment is the head. The aj() wrapper is kept as flag 0x40 on top of 2, hence 66.
  CFrenchNoun adjective;
  transpart a = Target("['pomme'|f] :: aj('verte') ::: 'de terre'");
  adjective.FillTransfer(&a, 0);
  EXPECT_EQ(Segments(adjective), "<pomme/1><verte/66><de terre/2>");
  EXPECT_EQ(WriteTarget(adjective), "['pomme'|f] :: aj('verte') ::: 'de terre'");
}

// Number 3 is normally written as ui, as the last check shows. With an owner whose m_ProperStorage
// is 1, the stored plural is written instead, even though it equals the singular.
TEST(FrenchNoun, NumberThreeOfAProperSourceFallsToThePlural) {
  CFrenchNoun source;
  source.m_ProperStorage = 1;
  CFrenchNoun noun;
  noun.m_pOwner = &source;
  noun.m_Number = 3;
  noun.m_Gender = 1;
  noun.m_PluralForm = "Dupont";
  EXPECT_EQ(noun.BuildTargetTerm("Dupont").str(), "['Dupont',m|'Dupont']");
  noun.m_pOwner = nullptr;
  EXPECT_EQ(noun.BuildTargetTerm("Dupont").str(), "['Dupont',m|ui]");
}

// MakeSingular is not an exact inverse: "analyses" loses its es and gives "analys". In "day" the
// vowel before the y keeps it from turning into ies.
TEST(EnglishNoun, RegularPluralsAndSingulars) {
  CEnglishNoun noun;
  // word, its plural, the singular made back from that plural
  const char* const cases[][3] = {
      {"church", "churches", "church"}, {"box", "boxes", "box"},
      {"bus", "buses", "bus"},          {"day", "days", "day"},
      {"city", "cities", "city"},       {"book", "books", "book"},
      {"wish", "wishes", "wish"},       {"analysis", "analyses", "analys"}};
  for (const auto& c : cases) {
    CString out;
    noun.MakePlural(c[0], out);
    EXPECT_EQ(out.str(), c[1]) << c[0];
    // Works from the expected plural, not from the result of MakePlural, so a failure in one
    // direction does not carry over into the other.
    noun.MakeSingular(c[1], out);
    EXPECT_EQ(out.str(), c[2]) << c[1];
  }
  CString out;
  noun.MakeSingular("ies", out);  // no letter before the i: only the s goes
  EXPECT_EQ(out.str(), "ie");
}

// The plain segment before the head is joined to both forms: "ice" with "cream" and "creams" gives
// 'ice cream' and 'ice creams'. The plural form thus holds the head's plural alone. The segment
// after the head stays separate.
TEST(EnglishNoun, WritesMultiwordPlurals) {
  CEnglishNoun noun;
  transpart t = Target("['ice cream'|'ice creams']");
  noun.FillTransfer(&t, 0);
  noun.m_Segments.Add(new CMultiwordPart("ice", 2));
  noun.m_Segments.Add(new CMultiwordPart("cream", 1));
  noun.m_Segments.Add(new CMultiwordPart("cone", 2));
  noun.m_PluralForm = "creams";
  EXPECT_EQ(WriteTarget(noun), "['ice cream'|'ice creams'] ::: 'cone'");
}

}  // namespace
