// The entry XML of the edit words: the pieces each class writes for its side, the labels
// and the split inflection texts, the mask bits that select the pieces, and the attribute
// lines (subject areas, broader terms, conditions, description).

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editing/xmltext.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "xmlwritertest.h"

namespace xmlwriter {
namespace {

// A word still drops the pieces that its class or its side does not write, so the same full mask
// gives different element lists for different parts of speech.
constexpr int kAllMasks = kShowHeadword | kShowNumber | kShowInflection | kShowSyntax |
                          kShowRegion | kShowSubjectAreas | kShowDescription | kShowPos |
                          kShowBroaderTerms | kShowVariantLabel;
// Lemma, region and attribute lines stay out, so the expected strings of the grammar table hold
// just the part of speech, the inflection and the syntax.
constexpr int kGrammar = kShowPos | kShowInflection | kShowSyntax;

constexpr int kGerman = 0;
// The language changes the label of part of speech 8: a last item of role 2 turns a French source
// preposition into a phrase, while a German one stays a preposition.
constexpr int kFrench = 4;

using Prepare = std::function<void(CWord&)>;

// A word that refuses the item fails the test here, with its part of speech and language in the
// message, rather than later as a missing syntax element that is hard to trace.
void Slot(CWord& word, int role) {
  EXPECT_NE(word.AddSlot(role, 0, "", "n", "", "", -1), nullptr)
      << "part of speech " << word.get_pos() << " language " << word.m_Language;
}

// Adds the items in the order given, which matters where the last item decides: {4, 2} and {2, 4}
// give a French preposition different labels. The roles are captured by copy because the parameter
// is gone by the time the returned function runs.
Prepare Slots(std::vector<int> roles) {
  return [roles](CWord& word) {
    for (const int role : roles) Slot(word, role);
  };
}

// Turns the label of a common noun from "Substantiv" into "Eigenname" while the part of speech
// stays 1. The cast to a reference throws std::bad_cast if a row uses it on a word that is not a
// CNoun.
void Proper(CWord& word) { dynamic_cast<CNoun&>(word).m_ProperStorage = 1; }
// A verb of this class writes no part of speech, inflection or syntax, even when editable. The
// role 2 item is added because it would otherwise give the label "transitiv", so the empty result
// is due to the class and not to a lack of data.
void FirstVerbClass(CWord& word) {
  dynamic_cast<CVerb&>(word).m_InflectionClass = 1;
  Slot(word, 2);
}

// Builds a word and its edit word from one table row and renders it once. Tests that need
// different masks per side, a field set on the edit word or a second rendering build their edit
// words themselves.
class WordXml : public WordXmlTest {
 protected:
  // The XML of a word of the part of speech; a target word (with a source word that answers
  // the transfer text) when the flags have the target bit. Both masks are the same.
  CString Xml(int pos, int language, int flags, int mask, const Hooks& hooks,
              const Prepare& setup = nullptr, int uiOffset = 0) {
    auto word = MakeWord(pos, language, "wort");
    // ASSERT_NE returns without a value and so cannot be used in a function that returns a
    // CString; the failure is recorded by hand and an empty text returned.
    if (word == nullptr) {
      ADD_FAILURE() << "no word of " << pos;
      return "";
    }
    // The setup runs before the edit word is made, so the edit word is built on a finished word.
    if (setup) setup(*word);
    auto sourceWord = MakeWord(1, kGerman, "quelle");
    word->m_pOwner = sourceWord.get();
    const auto source = MakeEditWord(hooks, sourceWord.get());
    const bool target = (flags & kRenderTarget) != 0;
    // Both edit words get the same hooks, so one record can hold the target's own syntax text and
    // the transfer text that its source word answers. Without the target bit the source is not
    // passed, and MakeEditWord builds a source word.
    const auto edit = MakeEditWord(hooks, word.get(), target ? source.get() : nullptr);
    // Passing one mask for both sides lets a table row ignore which side picks which mask;
    // TheSideChoosesItsMask covers that choice.
    const CString xml = edit->ToXml(0, flags, mask, mask, uiOffset);
    // Parsing here covers each row of the tables, so the callers need to compare only the text.
    EXPECT_TRUE(WellFormed(xml));
    return xml;
  }
};

// A plain TEST is enough because the three helpers are static and need no word.
TEST(XmlBlocks, ElementsTagsAndLines) {
  struct Case {
    const char* value;
    int escape;
    const char* expected;
  };
  // Escaping is not idempotent: "&amp;" comes out as "&amp;amp;". A value must therefore reach
  // XmlElement unescaped when the flag is 1, and already be markup when it is 0.
  const Case cases[] = {
      {" a<b ", 1, "<e>a&lt;b</e>"},
      {"\t<i>x</i>\n", 0, "<e><i>x</i></e>"},  // trimmed after escaping, or not escaped
      {"", 1, "<e></e>"},
      {"&amp;", 1, "<e>&amp;amp;</e>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CEditWord::XmlElement("e", c.value, c.escape), c.expected) << c.value;
  }
  // The second argument picks the start tag with 0 and the end tag with 1.
  EXPECT_EQ(CEditWord::XmlTag("syntax", 0), "<syntax>");
  EXPECT_EQ(CEditWord::XmlTag("syntax", 1), "</syntax>");

  // A line is also written to the stream, as plain text even with "%" in it.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // If the line were used as a printf format, "%s" and "%n" would read arguments that do not
  // exist.
  EXPECT_EQ(CEditWord::XmlLine(file, "<a>%s %n</a>"), "<a>%s %n</a>\n");
  EXPECT_EQ(CEditWord::XmlLine(nullptr, "x"), "x\n");
  // A stream that was just written must be repositioned before it is read.
  std::rewind(file);
  char buffer[64] = {};
  // The 13 bytes are 3 for the start tag, 5 for the text, 4 for the end tag and 1 for the line
  // end; the line "x" went to no stream and must not add to them. Reading one byte less than the
  // zeroed buffer holds keeps it terminated for the string comparison.
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer - 1, file), 13u);
  EXPECT_STREQ(buffer, "<a>%s %n</a>\n");
  std::fclose(file);
}

// A syntax text normally needs a complement item on the word; the editable flag asks for it
// without one. For verbs the roles choose the label: 1024 gives "reflexiv" even after a role 2
// item, 2 alone gives "transitiv", and role 4 or no item gives "intransitiv".
TEST_F(WordXml, EachClassWritesItsPartOfSpeechInflectionAndSyntax) {
  struct Case {
    const char* name;
    int pos;
    int language;
    int flags;
    // Texts are joined by the class under test. The verb's lead " hat, " loses its comma and outer
    // blanks before "wusch, gewaschen", giving "hat wusch, gewaschen". The adjective's extra text
    // follows the syntax text after ", " and is written even when the word has no items.
    Hooks hooks;
    Prepare setup;
    // Line ends are part of the contract: the nested target syntax of nouns and adjectives ends
    // with "</syntax>" and no line end, while that of verbs has one.
    const char* expected;
    // Labels are German with 0 and English with 10000.
    int uiOffset = 0;
  };
  const int src = 0;
  const int tgt = kRenderTarget;
  const int ed = kRenderEditable;
  // Together with the editable and target flags this reduces a verb's syntax to the bare label,
  // the same short form an editable source verb gets.
  const int ext = kRenderExtended;
  // Splitting differs by class. A noun text "das; Häuser" becomes gender and plural, but "; pl"
  // has the separator at position 0 and stays one piece. A proper noun also splits at ": " and
  // drops what stands before it: "m; Gen: Ottos" gives gender "m" and plural "Ottos", and "Gen:
  // Ottos" gives an empty gender. A text with neither separator goes into vflex whole.
  const Case cases[] = {
      // Nouns: gender and plural when "; " splits the text behind its first character.
      {"noun flex",
       1,
       kGerman,
       src,
       {.inflection = "das; Häuser"},
       nullptr,
       "<pos>Substantiv</pos>\n<flex><gender>das</gender><plural>Häuser</plural></flex>\n"},
      {"noun vflex",
       1,
       kGerman,
       src,
       {.inflection = " n, -es, -er "},
       nullptr,
       "<pos>Substantiv</pos>\n<vflex>n, -es, -er</vflex>\n"},
      {"noun split at 0",
       1,
       kGerman,
       src,
       {.inflection = "; pl"},
       nullptr,
       "<pos>Substantiv</pos>\n<vflex>; pl</vflex>\n"},
      {"noun proper flag", 1, kGerman, src, {}, Proper, "<pos>Eigenname</pos>\n"},
      {"noun English", 1, kGerman, tgt, {}, nullptr, "<pos>noun</pos>\n", 10000},
      {"noun source syntax",
       1,
       kGerman,
       src,
       {.syntax = "von + Dat"},
       Slots({2}),
       "<pos>Substantiv</pos>\n<syntax>von + Dat</syntax>\n"},
      {"noun no items", 1, kGerman, src, {.syntax = "von"}, nullptr, "<pos>Substantiv</pos>\n"},
      {"noun editable",
       1,
       kGerman,
       src | ed,
       {.syntax = "von"},
       nullptr,
       "<pos>Substantiv</pos>\n<syntax>von</syntax>\n"},
      {"noun target syntax",
       1,
       kGerman,
       tgt,
       {.syntax = "S", .transfer = "T"},
       Slots({2}),
       "<pos>Substantiv</pos>\n<syntax><slotconds>T</slotconds>\n<slottrans>S</slottrans>\n"
       "</syntax>"},
      {"noun target no texts", 1, kGerman, tgt, {}, Slots({2}), "<pos>Substantiv</pos>\n"},
      // Proper nouns: split on "; " and ": ", never a syntax.
      {"proper flex",
       2,
       kGerman,
       src,
       {.inflection = "m; die Ottos"},
       nullptr,
       "<pos>Eigenname</pos>\n<flex><gender>m</gender><plural>die Ottos</plural></flex>\n"},
      {"proper colon",
       2,
       kGerman,
       src,
       {.inflection = "Gen: Ottos"},
       nullptr,
       "<pos>Eigenname</pos>\n<flex><gender></gender><plural>Ottos</plural></flex>\n"},
      {"proper both",
       2,
       kGerman,
       src,
       {.inflection = "m; Gen: Ottos"},
       nullptr,
       "<pos>Eigenname</pos>\n<flex><gender>m</gender><plural>Ottos</plural></flex>\n"},
      {"proper vflex",
       2,
       kGerman,
       src,
       {.inflection = "Otto"},
       nullptr,
       "<pos>Eigenname</pos>\n<vflex>Otto</vflex>\n"},
      {"proper no syntax",
       2,
       kGerman,
       src | ed,
       {.syntax = "x"},
       nullptr,
       "<pos>Eigenname</pos>\n"},
      // Verbs: the label by the complement roles, three layouts.
      {"verb plain", 3, kGerman, src, {}, nullptr, "<pos>Verb</pos>\n"},
      {"verb lead",
       3,
       kGerman,
       src,
       {.verbMain = "wusch, gewaschen", .verbLead = " hat, "},
       nullptr,
       "<pos>Verb</pos>\n<vflex>hat wusch, gewaschen</vflex>\n"},
      {"verb editable source",
       3,
       kGerman,
       src | ed,
       {.syntax = "jdn"},
       Slots({2}),
       "<pos>Verb</pos>\n<syntax>transitiv</syntax>\n"},
      {"verb editable no items",
       3,
       kGerman,
       src | ed,
       {},
       nullptr,
       "<pos>Verb</pos>\n<syntax>intransitiv</syntax>\n"},
      {"verb reflexive first",
       3,
       kGerman,
       src,
       {.syntax = "sich jdn"},
       Slots({2, 1024}),
       "<pos>Verb</pos>\n<syntax><simple>reflexiv</simple><extended>sich jdn</extended>"
       "</syntax>\n"},
      {"verb source no text",
       3,
       kGerman,
       src,
       {},
       Slots({2}),
       "<pos>Verb</pos>\n<syntax><simple>transitiv</simple></syntax>\n"},
      {"verb target",
       3,
       kGerman,
       tgt,
       {.syntax = "S", .transfer = "T"},
       Slots({4}),
       "<pos>Verb</pos>\n<syntax><simple>intransitiv</simple><slotconds>T</slotconds>"
       "<slottrans>S</slottrans></syntax>\n"},
      {"verb target editable",
       3,
       kGerman,
       tgt | ed,
       {.syntax = "S", .transfer = "T"},
       Slots({2}),
       "<pos>Verb</pos>\n<syntax><simple>transitiv</simple><slotconds>T</slotconds>"
       "<slottrans>S</slottrans></syntax>\n"},
      {"verb target extended",
       3,
       kGerman,
       tgt | ed | ext,
       {.syntax = "S"},
       Slots({2}),
       "<pos>Verb</pos>\n<syntax>transitiv</syntax>\n"},
      {"verb class 1", 3, kGerman, src | ed, {.verbMain = "ging"}, FirstVerbClass, ""},
      {"verb English",
       3,
       kGerman,
       src,
       {},
       Slots({1024}),
       "<pos>verb</pos>\n<syntax><simple>reflexive</simple></syntax>\n",
       10000},
      // Adjectives: the extra syntax text.
      {"adjective plain", 4, kGerman, src, {}, nullptr, "<pos>Adjektiv</pos>\n"},
      {"adjective vflex",
       4,
       kGerman,
       src,
       {.inflection = "stolzer"},
       nullptr,
       "<pos>Adjektiv</pos>\n<vflex>stolzer</vflex>\n"},
      {"adjective extra only",
       4,
       kGerman,
       src,
       {.syntax = "auf", .extra = "attributiv"},
       nullptr,
       "<pos>Adjektiv</pos>\n<syntax>attributiv</syntax>\n"},
      {"adjective both",
       4,
       kGerman,
       src,
       {.syntax = "auf + Akk", .extra = "prädikativ"},
       Slots({2}),
       "<pos>Adjektiv</pos>\n<syntax>auf + Akk, prädikativ</syntax>\n"},
      {"adjective no syntax text",
       4,
       kGerman,
       src,
       {.extra = "prädikativ"},
       Slots({2}),
       "<pos>Adjektiv</pos>\n<syntax>prädikativ</syntax>\n"},
      {"adjective editable",
       4,
       kGerman,
       src | ed,
       {.syntax = "auf"},
       nullptr,
       "<pos>Adjektiv</pos>\n<syntax>auf</syntax>\n"},
      {"adjective target",
       4,
       kGerman,
       tgt,
       {.syntax = "S", .transfer = "T", .extra = "E"},
       Slots({2}),
       "<pos>Adjektiv</pos>\n<syntax><slotconds>T</slotconds>\n<slottrans>S, E</slottrans>\n"
       "</syntax>"},
      // Adverbs.
      {"adverb",
       5,
       kGerman,
       src,
       {.inflection = "lieber", .syntax = "x"},
       Slots({2}),
       "<pos>Adverb</pos>\n<vflex>lieber</vflex>\n"},
      // The rest: a French preposition whose last item has role 2 is a phrase.
      {"French phrase", 8, kFrench, src, {}, Slots({4, 2}), "<pos>Adjektiv/Adverbiale</pos>\n"},
      {"French phrase English",
       8,
       kFrench,
       src,
       {},
       Slots({2}),
       "<pos>adjectival/adverbial phrase</pos>\n",
       10000},
      {"French last item role 4", 8, kFrench, src, {}, Slots({2, 4}), "<pos>Präposition</pos>\n"},
      {"French target", 8, kFrench, tgt, {}, Slots({2}), "<pos>Präposition</pos>\n"},
      {"German preposition", 8, kGerman, src, {}, Slots({2}), "<pos>Präposition</pos>\n"},
      {"article", 6, kGerman, src, {}, nullptr, "<pos>Artikel</pos>\n"},
      {"pronoun", 7, kGerman, src, {}, nullptr, "<pos>Pronomen</pos>\n"},
      {"qualifier", 10, kGerman, src, {}, nullptr, "<pos>Qualifikator</pos>\n"},
      {"conjunction 11", 11, kGerman, src, {}, nullptr, "<pos>Konjunktion</pos>\n"},
      {"conjunction 14", 14, kGerman, src, {}, nullptr, "<pos>Konjunktion</pos>\n"},
      {"conjunction 22", 22, kGerman, src, {}, nullptr, "<pos>Konjunktion</pos>\n"},
      {"numeral", 18, kGerman, src, {}, nullptr, "<pos>Numerale</pos>\n"},
      {"particle", 23, kGerman, src, {}, nullptr, "<pos>Partikel</pos>\n"},
      {"no label", 9, kGerman, src, {.inflection = "x", .syntax = "y"}, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U(Xml(c.pos, c.language, c.flags, kGrammar, c.hooks, c.setup, c.uiOffset)),
              c.expected)
        << c.name;
  }
}

// The code is matched as a whole and not bit by bit: 3 does not give the labels of 1 and 2 but
// empty brackets, as does the unlabelled 32. Only 0 writes no line.
TEST_F(WordXml, RegionLinesByCode) {
  struct Case {
    int region;
    int uiOffset;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, ""},
      {1, 0, "<region>(Britisches Englisch)</region>\n"},
      {2, 10000, "<region>(American English)</region>\n"},
      {4, 0, "<region>(Österreich)</region>\n"},
      {8, 0, "<region>(Schweiz)</region>\n"},
      {16, 0, "<region>(Amerikanisches Spanisch)</region>\n"},
      {3, 0, "<region>()</region>\n"},  // combined regions have no label
      {32, 0, "<region>()</region>\n"},
  };
  for (const Case& c : cases) {
    // One part of speech for each class that MakeEditWord can build; 8 stands for its default
    // branch.
    for (const int pos : {1, 2, 3, 4, 5, 8}) {
      const Prepare setup = [&c](CWord& word) { word.m_Region = c.region; };
      EXPECT_EQ(U(Xml(pos, kGerman, 0, kShowRegion, {}, setup, c.uiOffset)), c.expected)
          << c.region << " " << pos;
    }
  }
}

// Which pieces a word writes for which mask bits, by element name.
std::vector<std::string> Names(const CString& xml) { return Read(xml.str()).names; }

using NameList = std::vector<std::string>;

// Only the outermost element names are compared, in document order, so this pins which pieces
// appear and their sequence but not their contents. A flex element counts once, without its gender
// and plural.
TEST_F(WordXml, MaskBitsSelectThePieces) {
  const Hooks hooks{.inflection = "der; Tische",
                    .syntax = "an",
                    .transfer = "T",
                    .verbMain = "lief",
                    .variant = "alt"};
  // Gives the word data for the pieces under test, so that an element missing from a row comes
  // from the mask, the class or the side. Where a class cannot take an item or a describer, it is
  // skipped.
  const Prepare everything = [](CWord& word) {
    if (word.get_pos() != 2) Slot(word, 2);  // proper nouns take no complement items
    word.m_Region = 1;
    // The hooks answer the variant label for codes other than 0 only.
    word.m_UsageOption = 2;
    word.m_SubjectAreas.Add(new CWordSubjectArea("Technik", "TEC"));
    word.m_SemTypes.Add(new CStringElement("Möbel"));
    word.m_Description = "groß";
    // Closed-class words make no describers.
    if (CConditionDescriber* d = word.NewConditionDescriber(nullptr, "pl"))
      word.m_Describers.Add(d);
  };
  struct Case {
    int pos;
    int flags;
    int mask;
    NameList expected;
  };
  const int tgt = kRenderTarget;
  // The spelling variant depends on class and side: a common noun writes it on both sides, a
  // proper noun on neither, and the other classes only on the target side. Adverbs and the
  // remaining words write no syntax although they have an item. The editable flag brings the
  // description even with an empty mask.
  const Case cases[] = {
      {1, 0, 0, {}},
      {1, 0, kShowHeadword | kShowNumber, {}},  // a source noun has no lemma line
      {1, 0, kShowVariantLabel, {"ortho"}},
      {1, 0, kShowRegion, {"region"}},
      {1, 0, kShowPos, {"pos"}},
      {1, 0, kShowInflection, {"flex"}},
      {1, 0, kShowSyntax, {"syntax"}},
      {1, 0, kShowSubjectAreas, {"subjarea"}},
      {1, 0, kShowBroaderTerms, {"semtype"}},
      {1, 0, kShowDescription, {"descr"}},  // no conditions on the source side
      {1, kRenderEditable, 0, {"descr"}},
      {1,
       0,
       kAllMasks,
       {"ortho", "region", "pos", "flex", "syntax", "subjarea", "semtype", "descr"}},
      {1,
       tgt,
       kAllMasks,
       {"targetlemma", "ortho", "region", "pos", "flex", "syntax", "subjarea", "semtype",
        "tcondition", "descr"}},
      {1, tgt, kShowDescription, {"tcondition", "descr"}},
      {2, 0, kAllMasks, {"region", "pos", "flex", "subjarea", "semtype", "descr"}},
      {2, tgt, kShowHeadword | kShowVariantLabel, {"targetlemma"}},
      {3, 0, kAllMasks, {"region", "pos", "vflex", "syntax", "subjarea", "semtype", "descr"}},
      {3, tgt, kShowHeadword | kShowVariantLabel, {"targetlemma", "ortho"}},
      {4, 0, kAllMasks, {"region", "pos", "vflex", "syntax", "subjarea", "semtype", "descr"}},
      {4, tgt, kShowVariantLabel, {"ortho"}},
      {5, 0, kAllMasks, {"region", "pos", "vflex", "subjarea", "semtype", "descr"}},
      {5, tgt, kShowHeadword | kShowVariantLabel, {"targetlemma", "ortho"}},
      {8, 0, kAllMasks, {"region", "pos", "subjarea", "semtype", "descr"}},
      {8,
       tgt,
       kAllMasks,
       {"targetlemma", "ortho", "region", "pos", "subjarea", "semtype", "descr"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(Xml(c.pos, kGerman, c.flags, c.mask, hooks, everything)), c.expected)
        << c.pos << " flags " << c.flags << " mask " << std::hex << c.mask;
  }
}

// Both calls pass the same two masks, the source mask first. The source word follows the first and
// writes its part of speech; the target word follows the second and writes its inflection.
TEST_F(WordXml, TheSideChoosesItsMask) {
  const Hooks hooks{.inflection = "der; Tische"};
  auto word = MakeWord(1, kGerman, "Tisch");
  XNoun edit(hooks, word.get(), nullptr);
  EXPECT_EQ(Names(edit.ToXml(0, 0, kShowPos, kShowInflection, 0)), NameList{"pos"});
  XNoun target(hooks, word.get(), &edit);
  EXPECT_EQ(Names(target.ToXml(0, kRenderTarget, kShowPos, kShowInflection, 0)), NameList{"flex"});
}

// A language class that puts the reflexive pronoun before the lemma text.
class ReflexiveVerb : public XVerb {
 public:
  using XVerb::XVerb;
  // Changes the text in place and only when the verb has a role 1024 item, so one verb can show
  // both cases: the lemma equal to the stored text before the item is added, and different
  // afterwards.
  CString& AddReflexiveBefore(CString& lemma) override {
    if (m_pWord->FindSlot(1024, 1) != nullptr) lemma = "sich " + lemma;
    return lemma;
  }
};

TEST_F(WordXml, LemmaLines) {
  // A target word writes its lemma text; a source verb only a lemma that differs from the
  // stored text.
  auto noun = MakeWord(1, kGerman, "Tisch & Stuhl");
  auto source = MakeWord(1, kGerman, "table");
  XNoun sourceEdit({}, source.get(), nullptr);
  XNoun targetEdit({}, noun.get(), &sourceEdit);
  EXPECT_EQ(U(targetEdit.ToXml(0, kRenderTarget, 0, kShowHeadword, 0)),
            "<targetlemma>Tisch &amp; Stuhl</targetlemma>\n");
  // The target bit decides the side, not the presence of a source edit word: without it even this
  // edit word writes no lemma line.
  EXPECT_EQ(U(targetEdit.ToXml(0, 0, kShowHeadword, kShowHeadword, 0)), "");

  auto verb = MakeWord(3, kGerman, "s<waschen");
  ReflexiveVerb edit({}, verb.get(), nullptr);
  // No reflexive item exists yet, so the lemma equals the stored text and no line is written.
  EXPECT_EQ(U(edit.ToXml(0, 0, kShowHeadword, 0, 0)), "");
  // From here on the lemma reads "sich s<waschen" and differs from the stored text.
  Slot(*verb, 1024);
  EXPECT_EQ(U(edit.ToXml(0, 0, kShowHeadword, 0, 0)),
            "<sourcelemmaEx>sich s&lt;waschen</sourcelemmaEx>\n");
  // A source rendering ignores the target mask, so the headword bit there has no effect.
  EXPECT_EQ(U(edit.ToXml(0, 0, 0, kShowHeadword, 0)), "");
  EXPECT_EQ(U(edit.ToXml(0, kRenderTarget, 0, kShowHeadword, 0)),
            "<targetlemma>sich s&lt;waschen</targetlemma>\n");
}

// An empty name keeps its place between the separators, unlike an empty broader term, which is
// skipped. The element itself depends on the joined text: a single empty name joins to nothing and
// writes no line.
TEST_F(WordXml, SubjectAreasAreJoinedEvenWhenANameIsEmpty) {
  const Prepare areas = [](CWord& word) {
    word.m_SubjectAreas.Add(new CWordSubjectArea("Technik", "TEC"));
    word.m_SubjectAreas.Add(new CWordSubjectArea("", "XXX"));
    word.m_SubjectAreas.Add(new CWordSubjectArea("Recht & Ordnung", "LAW"));
  };
  EXPECT_EQ(U(Xml(1, kGerman, 0, kShowSubjectAreas, {}, areas)),
            "<subjarea>Technik, , Recht &amp; Ordnung</subjarea>\n");
  const Prepare empty = [](CWord& word) {
    word.m_SubjectAreas.Add(new CWordSubjectArea("", "XXX"));
  };
  EXPECT_EQ(U(Xml(1, kGerman, 0, kShowSubjectAreas, {}, empty)), "");
  // Editable on the target side the areas are asked for even when there are none.
  EXPECT_EQ(U(Xml(1, kGerman, kRenderTarget | kRenderEditable, 0, {})), "");
}

TEST_F(WordXml, BroaderTermsSkipEmptyEntries) {
  struct Case {
    std::vector<const char*> terms;
    const char* expected;
  };
  const Case cases[] = {
      {{}, ""},
      {{"", ""}, ""},
      {{"Tier"}, "<semtype>Tier</semtype>\n"},
      {{"", "Tier", "", "Lebewesen"}, "<semtype>Tier, Lebewesen</semtype>\n"},
      // An empty last entry leaves no separator behind the others.
      {{"Tier", "Lebewesen", ""}, "<semtype>Tier, Lebewesen</semtype>\n"},
      {{"a<b"}, "<semtype>a&lt;b</semtype>\n"},
  };
  for (const Case& c : cases) {
    const Prepare setup = [&c](CWord& word) {
      // The subject area must not show up in the result, since only the broader terms are asked
      // for.
      word.m_SubjectAreas.Add(new CWordSubjectArea("Zoologie", "ZOO"));
      for (const char* term : c.terms) word.m_SemTypes.Add(new CStringElement(term));
    };
    EXPECT_EQ(U(Xml(1, kGerman, 0, kShowBroaderTerms, {}, setup)), c.expected)
        << ::testing::PrintToString(c.terms);
  }
}

// Each line of the description becomes its own element. An asterisk anywhere in a line adds the
// "but" label and is itself replaced by a blank, so "ein *Test*" keeps two blanks in the middle
// and one at the end. Empty lines depend on their place: the one after a final line end gives an
// empty descr element, while one between two lines gives nothing.
TEST_F(WordXml, DescriptionLines) {
  struct Case {
    const char* description;
    int uiOffset;
    const char* expected;
  };
  const Case cases[] = {
      {"", 0, ""},
      {"schwer", 0, "<descr><descr1>schwer</descr1></descr>\n"},
      {"ein *Test*", 0, "<descr><but>Aber:</but><descr1>ein  Test </descr1></descr>\n"},
      {"a *b", 10000, "<descr><but>But:</but><descr1>a  b</descr1></descr>\n"},
      {"erste\nzweite*", 0,
       "<descr><descr1>erste</descr1></descr>\n"
       "<descr><but>Aber:</but><descr1>zweite </descr1></descr>\n"},
      {"Zeile\n", 0, "<descr><descr1>Zeile</descr1></descr>\n<descr></descr>\n"},
      {"a\n\nb", 0, "<descr><descr1>a</descr1></descr>\n<descr><descr1>b</descr1></descr>\n"},
      {"<b> & \"c\" 'd'", 0,
       "<descr><descr1>&lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;</descr1></descr>\n"},
  };
  for (const Case& c : cases) {
    const Prepare setup = [&c](CWord& word) { word.m_Description = c.description; };
    EXPECT_EQ(U(Xml(1, kGerman, 0, kShowDescription, {}, setup, c.uiOffset)), c.expected)
        << c.description;
  }
}

// Conditions are joined with "; " and those without words are left out, so "pl", "e", "sg" give
// two texts and one separator. If describers exist but none has words, the row with brackets still
// writes the element, empty and without the brackets.
TEST_F(WordXml, ConditionLinesOnTheTargetSide) {
  struct Case {
    std::vector<const char*> conditions;
    int brackets;
    const char* expected;
  };
  const Case cases[] = {
      {{}, 0, ""},
      {{"pl"}, 0, "<tcondition>im Plural</tcondition>\n"},
      {{"pl", "e", "sg"}, 0, "<tcondition>im Plural; im Singular</tcondition>\n"},
      {{"pl"}, 1, "<tcondition>[im Plural]</tcondition>\n"},
      {{"e"}, 1, "<tcondition></tcondition>\n"},  // describers without words
  };
  for (const Case& c : cases) {
    auto source = MakeWord(1, 1, "table");
    auto word = MakeWord(1, kGerman, "Tisch");
    word->m_pOwner = source.get();
    for (const char* text : c.conditions)
      word->m_Describers.Add(word->NewConditionDescriber(nullptr, text));
    XNoun sourceEdit({}, source.get(), nullptr);
    XNoun edit({}, word.get(), &sourceEdit);
    // The brackets are a field of the edit word and not a render flag, so it has to be set before
    // ToXml; this is why the test does not go through Xml().
    edit.m_ConditionsInBrackets = c.brackets;
    EXPECT_EQ(U(edit.ToXml(0, kRenderTarget, 0, kShowDescription, 0)), c.expected)
        << ::testing::PrintToString(c.conditions);
    // The source side writes no conditions, even with the description bit in both masks.
    EXPECT_EQ(U(edit.ToXml(0, 0, kShowDescription, kShowDescription, 0)), "");
  }
}

TEST_F(WordXml, ConditionsOfOtherComplementItemsAreLeftOut) {
  auto source = MakeWord(1, 1, "table");
  auto word = MakeWord(3, kGerman, "tragen");
  word->m_pOwner = source.get();
  CComplementSlot* subject = word->AddSlot(1, 0, "", "n", "", "", -1);
  CComplementSlot* object = word->AddSlot(2, 0, "", "a", "", "", -1);
  // A null item would turn its describer into one without an item, as the other tests make them,
  // and the test would no longer check the choice between items.
  ASSERT_NE(subject, nullptr);
  ASSERT_NE(object, nullptr);
  // The condition of the role 2 item is added first, so simply taking the first describer would
  // give "im Plural" and fail; the one tied to the role 1 item is expected.
  word->m_Describers.Add(word->NewConditionDescriber(object, "pl"));
  word->m_Describers.Add(word->NewConditionDescriber(subject, "sg"));
  XNoun sourceEdit({}, source.get(), nullptr);
  XVerb edit({}, word.get(), &sourceEdit);
  EXPECT_EQ(U(edit.ToXml(0, kRenderTarget, 0, kShowDescription, 0)),
            "<tcondition>im Singular</tcondition>\n");
}

TEST_F(WordXml, TheCopyFileGetsEachLineAsItIsMade) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  auto word = MakeWord(1, kGerman, "Tisch");
  word->m_Description = "a*b";
  word->m_Region = 2;
  // The inflection text must not appear in either output, because the mask below lacks its bit.
  XNoun edit({.inflection = "x"}, word.get(), nullptr);
  XmlCopyFile = file;
  const CString xml = edit.ToXml(0, 0, kShowRegion | kShowPos | kShowDescription, 0, 0);
  // The copy file is a global shared by later renderings, so it has to be cleared before the
  // stream is closed; otherwise the next line would go to a closed stream.
  XmlCopyFile = nullptr;
  std::rewind(file);
  std::string copied;
  // The character is held as an int so that EOF stays distinct from a byte of the text.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) copied += static_cast<char>(c);
  std::fclose(file);
  // The copy is not identical to the result. It also holds the inner descr1 line as it is first
  // made, with the asterisk still in "a*b", ahead of the finished descr line with the blank.
  EXPECT_EQ(U(CString(copied)),
            "<region>(Amerikanisches Englisch)</region>\n<pos>Substantiv</pos>\n"
            "<descr1>a*b</descr1>\n<descr><but>Aber:</but><descr1>a b</descr1></descr>\n");
  EXPECT_EQ(U(xml),
            "<region>(Amerikanisches Englisch)</region>\n<pos>Substantiv</pos>\n"
            "<descr><but>Aber:</but><descr1>a b</descr1></descr>\n");
  // Without a copy file nothing is written anywhere but the result.
  EXPECT_EQ(edit.ToXml(0, 0, kShowRegion | kShowPos | kShowDescription, 0, 0), xml);
}

TEST_F(WordXml, WritingResetsTheFieldIds) {
  auto word = MakeWord(1, kGerman, "Tisch");
  word->m_Region = 1;
  XNoun edit({}, word.get(), nullptr);
  // All seven ids start at a value other than 0, so one that ToXml leaves alone shows up as 5 in
  // the sum below.
  edit.m_HeadwordFieldId = edit.m_SubjectAreaFieldId = edit.m_DescriptionFieldId = 5;
  edit.m_RegionFieldId = edit.m_BroaderTermsFieldId = edit.m_InflectionFieldId = 5;
  edit.m_SyntaxFieldId = 5;
  edit.ToXml(0, kRenderEditable, kAllMasks, kAllMasks, 0);
  EXPECT_EQ(edit.m_HeadwordFieldId + edit.m_SubjectAreaFieldId + edit.m_DescriptionFieldId +
                edit.m_RegionFieldId + edit.m_BroaderTermsFieldId + edit.m_InflectionFieldId +
                edit.m_SyntaxFieldId,
            0);
}

// Markup characters in every text a word writes, on both sides and in every layout: each
// value is escaped once, so the pieces parse and give back the texts.
TEST_F(WordXml, MarkupInEveryTextIsEscaped) {
  // Holds the five markup characters and "]]>", but neither "; " nor ": ", so the text alone does
  // not split an inflection.
  const std::string nasty = "a<b & \"c\" 'd' ]]> e";
  const Hooks hooks{.inflection = nasty + "; " + nasty,
                    .syntax = nasty,
                    .transfer = nasty,
                    .extra = nasty,
                    .verbMain = nasty,
                    .verbLead = nasty,
                    .variant = nasty};
  const Prepare everything = [&nasty](CWord& word) {
    if (word.get_pos() != 2) Slot(word, 2);
    word.m_Region = 3;
    word.m_UsageOption = 1;
    word.m_Lemma = nasty.c_str();
    word.m_SubjectAreas.Add(new CWordSubjectArea(nasty.c_str(), "TEC"));
    word.m_SemTypes.Add(new CStringElement(nasty.c_str()));
    // Makes three lines: a plain one, one with an asterisk and the empty one after the final line
    // end, so each form of the description element is built from this text.
    word.m_Description = (nasty + "\n*" + nasty + "\n").c_str();
    // Closed-class words make no describers.
    if (CConditionDescriber* d = word.NewConditionDescriber(nullptr, "pl"))
      word.m_Describers.Add(d);
  };
  // The unsplit text takes the vflex path. Splitting has to come before escaping: "& " becomes
  // "&amp; " when escaped, and its "; " would then be taken for the separator and leave a broken
  // "&amp" behind.
  const Hooks vflexHooks{.inflection = nasty, .syntax = nasty};
  for (const int pos : {1, 2, 3, 4, 5, 8, 11}) {
    // Combinations of the flag bits 1, 2 and 8. With seven parts of speech and two hook records
    // this makes 84 renderings.
    for (const int flags : {0, 1, 3, 8, 9, 11}) {
      for (const Hooks* h : {&hooks, &vflexHooks}) {
        const CString xml = Xml(pos, kGerman, flags, kAllMasks, *h, everything);
        // XML forbids "]]>" in character data, so it is searched for separately, in addition to
        // the parse inside Xml(); escaped it reads "]]&gt;".
        EXPECT_EQ(xml.Find("]]>"), -1) << pos << " " << flags << "\n" << U(xml);
      }
    }
  }
}

}  // namespace
}  // namespace xmlwriter
