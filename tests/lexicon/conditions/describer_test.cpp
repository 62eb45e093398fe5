// Condition texts parsed into markup and rendered in the interface languages.

#include "lexicon/conditions/describer.h"

#include <gtest/gtest.h>

#include <string>

#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "resources/wordforge_resources.h"
#include "tests/lexicon/complements/testlanguage.h"

namespace {

// Feeds condition texts to CConditionDescriber and checks both of its stages. Attach parses a text
// into markup in m_Text and a kind in m_Code; the rendering calls then turn that markup into
// display text, so Attach has to run first. Tests on the Describer fixture have the string
// resources registered while they run, whereas the markup and helper tests do without. Tests with
// an owner slot compare its notation before and after, because rendering must leave the slot
// unchanged.
constexpr int kGerman = 0;
// Passed as uiBase, the number selects the label language: det(e,sg) reads "ohne Artikel,
// Singular" at 0, "no article, singular" at 10000 and "sans article, singulier" at 40000.
// SetGuiLang takes other numbers, such as 1 for English.
constexpr int kEnglish = 10000;
constexpr int kFrench = 40000;

// Fixes what GetLanguage reports, so that this value cannot vary with the surroundings. The
// interface language is separate: it comes from uiBase or, for the negation word, from the
// options.
class GermanDescriber : public CConditionDescriber {
 public:
  int GetLanguage() override { return 0; }
};

// The resource handle is shared state outside the fixture, so TearDown clears it again and a later
// test cannot come to rely on it by accident.
class Describer : public testing::Test {
 protected:
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  void TearDown() override { AfxSetResourceHandle(nullptr); }

  // Attaches the condition to the optional slot and renders the resulting markup for a word of the
  // given language. uiBase and language are independent, so an English label can be asked for a
  // word of language 0.
  static std::string Render(const char* condition, int uiBase, CComplementSlot* slot = nullptr,
                            int language = 0, int* filler = nullptr) {
    GermanDescriber d;
    d.Attach(slot, condition);
    CWord word;
    word.m_Language = language;
    CString out;
    int isFiller = 0;
    d.Render(&word, d.m_Text, CString(), out, uiBase, &isFiller);
    // isFiller starts at 0 for each call, so a caller that reuses its variable reads this call's
    // result and not the one before. A null filler means the caller does not want it.
    if (filler != nullptr) *filler = isFiller;
    return out.str();
  }
};

// kind is the m_Code expected after Attach. On their own e gives 2, f gives 3, x gives 4 and del
// gives 6; a text without such an atom gives 0.
struct MarkupCase {
  const char* condition;
  const char* markup;
  int kind;
};

// Operands are tagged by level: c0 outside parentheses, a higher number inside. In sg '|' (pl & x)
// the group is one c0 operand whose parts are c2. An atom in a combination still sets the kind, so
// pl & f gives 3, but f at the end of the path u(nadj)-f leaves 0. Negation becomes a <not/>
// marker before sg, while a negated so, f or path yields no markup at all. A verb combined with a
// particle path is joined into one word, machen and auf giving aufmachen.
TEST(DescriberMarkup, ConditionsBecomeMarkupAndKind) {
  const MarkupCase cases[] = {
      {"e", "e", 2},
      {"del", "del", 6},
      {"del( 'abc' )", "abc", 6},
      {"f", "f", 3},
      {"x", "x", 4},
      {"sg", "sg", 0},
      {"  sg  ", "sg", 0},
      {"sg & nodet", "sg", 0},
      {"pl '|' sg", "<c0>pl</c0><or><c0>sg</c0>", 0},
      {"pl & f", "<c0>pl</c0><and><c0>f</c0>", 3},
      {"(sg & human)", "<c1>sg</c1><and><c1>human</c1>", 0},
      {"sg '|' (pl & x)", "<c0>sg</c0><or><c0><c2>pl</c2><and><c2>x</c2></c0>", 4},
      {"e '|' del", "<c0>e</c0><or><c0>del</c0>", 6},
      {"^ sg", "<not/>sg", 0},
      {"^sg", "<not/>sg", 0},
      {"u(nadj)-f", "<pt>u(nadj)-</pt>f", 3 * 0},
      {"d - d(lconj) - x", "<pt>d - d(lconj) - </pt>x", 0},
      {"u-Haus", "<pt>u-</pt>Haus", 0},
      {"d(ndet)-f(det(V1,poss))", "<f>det(V1,poss)</f>", 0},
      {"u-so(dass)", "<pt>u-</pt>dass", 0},
      {"so(dass)", "<so>dass</so>", 0},
      {"f(adj)", "<f>adj</f>", 0},
      {"^ so(dass)", "", 0},
      {"^ f(adj)", "", 0},
      {"^ u-f", "", 0},
      {"'l''eau'", "l'eau", 0},
      {"\"auf die Nerven\"", "auf die Nerven", 0},
      {"st(human)", "st(human)", 0},
      {"rt(Mensch)", "rt(Mensch)", 0},
      {"w(x) sg", "sg", 0},
      {"Haus Hof", "Hof", 0},
      {"machen & u-d(comp(ptcl('auf')))-f", "aufmachen", 0},
      {"machen & u - d(comp(ptcl(auf))) - f '|' sg", "<c0>aufmachen</c0><or><c0>sg</c0>", 0},
      {"", "", 0},
  };
  for (const MarkupCase& c : cases) {
    // A new describer per row keeps the text and kind of one condition from reaching the next.
    CConditionDescriber d;
    d.Attach(nullptr, c.condition);
    EXPECT_EQ(d.m_Text.str(), c.markup) << c.condition;
    EXPECT_EQ(d.m_Code, c.kind) << c.condition;
  }
}

// A null condition leaves text and kind at their initial values. The describer hands back the same
// slot address it was given, so the slot has to outlive its use; here it is declared first and
// destroyed last.
TEST(DescriberMarkup, AttachWithoutConditionOnlyLinks) {
  testlang::Slot slot("obj(n)");
  CConditionDescriber d;
  d.Attach(&slot, nullptr);
  EXPECT_EQ(d.GetOwnerSlot(), &slot);
  EXPECT_EQ(d.m_Text.str(), "");
  EXPECT_EQ(d.m_Code, 0);
}

struct RenderCase {
  const char* condition;
  const char* german;
  const char* english;
};

// An empty result is meaningful: negated sg, variable names, and e, f and x without an owner slot
// have nothing to show. Equal alternatives appear once, so sg '|' sg gives a single text.
// schreiben0 loses its final digit, but the pure number 1200 stays whole. u-Haus gets dots on both
// sides, while u(vadv)-schnell gives the bare word.
TEST_F(Describer, RendersConditionTextsInGermanAndEnglish) {
  // Umlauts are single bytes written as hex escapes. Such an escape swallows all hex digits that
  // follow, and d is one, so the literal for "dikativ" has to be split after \xE4; before
  // "position" no split is needed.
  const RenderCase cases[] = {
      {"pl", "im Plural", "in plural form"},
      {"sg", "im Singular", "in singular form"},
      {"pl '|' sg", "im Plural, im Singular", "in plural form, in singular form"},
      {"pl & sg", "im Plural & im Singular", "in plural form & in singular form"},
      {"sg '|' sg", "im Singular", "in singular form"},
      {"^ sg", "", ""},
      {"schreiben0", "schreiben", "schreiben"},
      {"1200", "1200", "1200"},
      {"Haus-", "", ""},
      {"det(e,sg)", "ohne Artikel, Singular", "no article, singular"},
      {"det(e,pl)", "ohne Artikel, Plural", "no article, plural"},
      {"u(nadj)-f", "attributiv", "attributive"},
      {"u(nadj) - f", "attributiv", "attributive"},
      {"u(pred(n))-f",
       "pr\xE4"
       "dikativ",
       "predicative"},
      {"u(advpre)-f", "vor Adverb", "before adverb"},
      {"u(adjpre)-f", "vor Adjektiv", "before adjective"},
      {"u(obj)-f", "", ""},
      {"d-d(lconj)-Haus", "", ""},
      {"coo('und')", "mit Und", "with Und"},
      {"rt(Mensch)", "= Mensch", "= Mensch"},
      {"pt(auf)", "~ auf", "~ auf"},
      {"freq_adj", "Frequenzadjektiv", "Frequenzadjektiv"},
      {"temploc_prep", "temporale oder lokalisierende Pr\xE4position",
       "temporale oder lokalisierende Pr\xE4position"},
      {"A3", "", ""},
      {"V1", "", ""},
      {"det(def,sg)", "mit definitem Artikel im Singular", "mit definitem Artikel im Singular"},
      {"det(poss(_),sg)", "Possessivpronomen", "Possessivpronomen"},
      {"st(human)", "Mensch", "Mensch"},
      {"x", "", ""},
      {"e", "", ""},
      {"f", "", ""},
      {"Haus", "Haus", "Haus"},
      {"u-Haus", "...Haus...", "...Haus..."},
      {"u(vadv)-schnell", "schnell", "schnell"},
      {"have_must", "haben zu", "haben zu"},
  };
  for (const RenderCase& c : cases) {
    EXPECT_EQ(Render(c.condition, kGerman), c.german) << c.condition;
    EXPECT_EQ(Render(c.condition, kEnglish), c.english) << c.condition;
  }
}

TEST_F(Describer, FrenchInterfaceHasItsOwnLabels) {
  EXPECT_EQ(Render("det(e,sg)", kFrench), "sans article, singulier");
  EXPECT_EQ(Render("pl", kFrench), "au pluriel");
  EXPECT_EQ(Render("u(nadj)-f", kFrench), "\xE9pith\xE8te");
}

// Whether the coordinated word is capitalized follows the word's language, not the interface:
// language 0 turns und into Und, language 1 leaves and as it is. The table above accordingly
// expects "with Und" for an English interface and a word of language 0.
TEST_F(Describer, EnglishWordKeepsTheCaseOfItsCoordination) {
  EXPECT_EQ(Render("coo(und)", kGerman, nullptr, 0), "mit Und");
  EXPECT_EQ(Render("coo(and)", kEnglish, nullptr, 1), "with and");
}

// A plain word reports 1; a path label or a choice of alternatives reports 0. Starting at -1 shows
// that the helper really writes the value.
TEST_F(Describer, FillerAtomsReportThemselves) {
  int filler = -1;
  Render("Haus", kGerman, nullptr, 0, &filler);
  EXPECT_EQ(filler, 1);
  Render("u(nadj)-f", kGerman, nullptr, 0, &filler);
  EXPECT_EQ(filler, 0);
  Render("pl '|' sg", kGerman, nullptr, 0, &filler);
  EXPECT_EQ(filler, 0);
}

// With an owner slot, e and f gain a text built around the slot's object, although alone they
// render empty.
TEST_F(Describer, OwnerSlotTextsAndTheSlotStaysAsItWas) {
  testlang::Slot slot("obj(n)");
  CString before;
  slot.GetNotation(before);
  EXPECT_EQ(Render("e", kGerman, &slot), "ohne s.o.");
  EXPECT_EQ(Render("f", kEnglish, &slot), "with s.o.");
  EXPECT_EQ(Render("so(dass)", kGerman, &slot), "dass");
  EXPECT_EQ(Render("p(an,dat)", kGerman, &slot), "an s.o.");
  CString after;
  slot.GetNotation(after);
  EXPECT_EQ(after, before);
  // The slot was built with the single value n, so a value added during rendering and left behind
  // would show up in this count.
  EXPECT_EQ(slot.m_pValues->GetSize(), 1);
}

// m_Code is set by hand after each Attach, because Attach sets it too. Kind 7 appends "attributiv"
// and kind 10 the predicative remark, but a text that already consists of that label does not get
// it twice.
TEST_F(Describer, RemarksFollowTheKind) {
  GermanDescriber d;
  d.Attach(nullptr, "Haus");
  CWord word;
  CString out;
  d.m_Code = 7;
  EXPECT_EQ(d.RenderWithRemarks(&word, out, kGerman).str(), "Haus attributiv");
  d.m_Code = 10;
  EXPECT_EQ(d.RenderWithRemarks(&word, out, kEnglish).str(), "Haus predicative");
  d.Attach(nullptr, "u(nadj)-f");
  d.m_Code = 7;
  EXPECT_EQ(d.RenderWithRemarks(&word, out, kGerman).str(), "attributiv");
  d.m_Code = 0;
  EXPECT_EQ(d.RenderWithRemarks(&word, out, kGerman).str(), "attributiv");
}

TEST_F(Describer, SemanticTexts) {
  struct Row {
    const char* condition;
    const char* text;
  };
  const Row rows[] = {
      {"human", "Mensch"},
      {"st(human)", "Mensch"},
      {"^ human", ""},  // the markers hold '_',
                        // which a semantic
                        // label never shows
      {"human '|' f", "Mensch"},
      {"so(dass)", ""},
      {"p(an)", ""},
      {"e", ""},
      {"^ nosuchtype", ""},
  };
  for (const Row& r : rows) {
    GermanDescriber d;
    d.Attach(nullptr, r.condition);
    // Starts with old content so that an empty expected text proves the call clears out instead of
    // leaving it untouched.
    CString out = "old";
    d.GetSemanticText(out, 0);
    EXPECT_EQ(out.str(), r.text) << r.condition;
  }
}

// filled and literal start at 5, a value the calls do not write here, so a 5 in a row means "left
// alone". f writes 1 and e writes 0 to filled, while del and the negated rows touch neither.
TEST_F(Describer, LinkedTextsAndFlags) {
  struct Row {
    const char* condition;
    const char* text;
    int filled;
    int literal;
  };
  const Row rows[] = {
      {"f", "", 1, 5},
      {"e", "", 0, 5},
      {"del", "", 5, 5},
      {"f(adj)", "", 1, 5},
      {"^ human", "nicht EslotphraseAfiller_semMenschEfiller_semAslotphrase", 5, 5},
      {"^ unbekannt", "nicht unbekannt", 5, 5},
      {"human", "EslotphraseAfiller_semMenschEfiller_semAslotphrase", 1, 5},
      {"det(def,pl)", "EslotphraseAfiller_semmit definitem Artikel im PluralEfiller_semAslotphrase",
       1, 5},
  };
  for (const Row& r : rows) {
    GermanDescriber d;
    d.Attach(nullptr, r.condition);
    CString out;
    int filled = 5;
    int literal = 5;
    d.GetLinkedText(out, d.m_Text, &filled, &literal, 0);
    EXPECT_EQ(out.str(), r.text) << r.condition;
    EXPECT_EQ(filled, r.filled) << r.condition;
    EXPECT_EQ(literal, r.literal) << r.condition;
  }
}

// One describer is attached to three conditions in turn, so each Attach must fully replace the
// previous text.
TEST_F(Describer, LinkedTextsThroughTheOwnerSlotLeaveItUnchanged) {
  testlang::Slot slot("obj(n)");
  CString before;
  slot.GetNotation(before);
  GermanDescriber d;
  CString out;
  int filled = 0;
  int literal = 0;
  d.Attach(&slot, "p(an,dat)");
  d.GetLinkedText(out, d.m_Text, &filled, &literal, 0);
  EXPECT_EQ(out.str(), "an s.o.");
  EXPECT_EQ(filled, 1);
  d.Attach(&slot, "human");
  d.GetLinkedText(out, d.m_Text, &filled, &literal, 0);
  EXPECT_EQ(out.str(), "EslotphraseAfiller_semMenschEfiller_semAslotphrase");
  d.GetLinkedText(out, d.m_Text, &filled, &literal, 1);
  EXPECT_EQ(out.str(), "");  // the full text shows only values a condition named
  d.Attach(&slot, "Haus");
  // Both flags are cleared first, so a literal of 1 can come from the plain word alone and not
  // from an earlier call.
  filled = literal = 0;
  d.GetLinkedText(out, d.m_Text, &filled, &literal, 0);
  EXPECT_EQ(literal, 1);
  CString after;
  slot.GetNotation(after);
  EXPECT_EQ(after, before);
}

// GetLinkedText takes no interface base here, so its negation word follows the global options. The
// first check has to run before PrefdeckLoad, since it covers the state without options.
TEST_F(Describer, NegationSpeaksTheInterfaceLanguage) {
  auto negated = [] {
    GermanDescriber d;
    d.Attach(nullptr, "^ unbekannt");
    CString out;
    int filled = 0;
    int literal = 0;
    d.GetLinkedText(out, d.m_Text, &filled, &literal, 0);
    return out.str();
  };
  EXPECT_EQ(negated(), "nicht unbekannt");  // no options: the German interface
  // A settings file that does not exist gives default options; nothing is written.
  ASSERT_EQ(PrefdeckLoad("/nonexistent-wordforge-settings/options.ini"), 0);
  GetPOptionen()->SetGuiLang(1);
  EXPECT_EQ(negated(), "not unbekannt");
  GetPOptionen()->SetGuiLang(4);
  EXPECT_EQ(negated(), "non unbekannt");
  // Returns to the state without options, on which the German negation expected by other tests
  // depends.
  PrefdeckUnload();
}

// A name is V or A with a number other than 0. After an A name a colon and more pattern text may
// follow, as in A3:A2:_, but V1: is rejected.
TEST(DescriberHelpers, VariableNames) {
  for (const char* yes : {"V1", "V12", "A3", "A3:A2:_", "A10:"})
    EXPECT_EQ(CConditionDescriber::IsVariableName(yes), 1) << yes;
  for (const char* no : {"", "V", "V0", "A0", "A", "Vx", "B1", "A1x", "V1:"})
    EXPECT_EQ(CConditionDescriber::IsVariableName(no), 0) << no;
}

// Works in place. Every list item is followed by a blank, hence the one at the end, and the
// underscore in auf_machen disappears; a text without a list is not changed.
TEST(DescriberHelpers, ReduceSenseList) {
  CString text = "sense(s(['auf_machen','x'],_))";
  CConditionDescriber::ReduceSenseList(text);
  EXPECT_EQ(text.str(), "aufmachen x ");
  text = "no list";
  CConditionDescriber::ReduceSenseList(text);
  EXPECT_EQ(text.str(), "no list");
}

// DescribeAtom gets the atom and the base as arguments, so no Attach is needed; an atom it has no
// description for gives an empty text.
TEST_F(Describer, ShortDescriptions) {
  CConditionDescriber d;
  EXPECT_EQ(d.DescribeAtom("pl", kEnglish).str(), "in plural form");
  EXPECT_EQ(d.DescribeAtom("det(all,pl)", kGerman).str(), "'alle' im Plural");
  EXPECT_EQ(d.DescribeAtom("det(p,pl)", kGerman).str(), "mit Partitiv im Plural");
  EXPECT_EQ(d.DescribeAtom("essubj", kGerman).str(), "");
  EXPECT_EQ(d.DescribeAtom("unknown", kGerman).str(), "");
}

}  // namespace
