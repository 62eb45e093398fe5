// German filler and complement-type values: notation, texts for the user, type labels,
// case comparison and the transfer from values of other languages.

#include "wordclasses/complements/germanvalues.h"

#include <gtest/gtest.h>

#include "wordclasses/complements/englishvalues.h"
#include "wordclasses/complements/frenchvalues.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_german.h"

namespace {

// Checks German filler values and the type values that steer their transfer, from notation to code
// and back, as text for the user, and as the target of English and French sources. Codes are
// either rows of the German preposition table, whose keys join word and case as in "mit@dat", or
// kinds such as 100 for a noun phrase, 124 for a literal preposition and 999 for free text. Rows
// are looked up by key, so the expectations do not depend on their position in the table.
int GermanRow(const char* key) { return CGermanPreposition().FindTableEntry(key); }

// Both spellings of a preposition with its case lead to the same row. A word the table lacks
// becomes a literal, 124, with the case after @ if one was given. Particle parts are contracted on
// reading: 'zu','dem' and 'Ende' give "zum Ende".
TEST(GermanFillerValue, ReadsNotations) {
  const struct {
    const char* notation;
    int code;
    const char* text;
  } cases[] = {
      {"n", 100, ""},
      {"d", 115, ""},
      {"refl", 115, ""},
      {"npl", 135, ""},
      {"p('mit',dat)", GermanRow("mit@dat"), ""},
      {"p(['mit'|dat])", GermanRow("mit@dat"), ""},
      {"p(['zufolge'|dat])", 124, "zufolge@dat"},
      {"p('zufolge')", 124, "zufolge"},
      {"ptcl(['zu','dem'|'Ende'])", 117, "zum Ende"},
      {"ptcl('hin')", 117, "hin"},
      {"whatever", 999, "whatever"},  // never a row, whatever the slot's role
  };
  for (const auto& c : cases) {
    CGermanFillerValue v(c.notation);
    EXPECT_EQ(v.m_Code, c.code) << c.notation;
    EXPECT_EQ(v.m_Text, c.text) << c.notation;
  }
}

TEST(GermanFillerValue, WritesEveryCodeSoThatItReadsBack) {
  // Codes read without a keyword of their own are written with the one they were read by.
  for (const int code :
       {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 135}) {
    // Only the code has to survive the round trip, as these values carry no text. A new kind with
    // a keyword of its own belongs in this list.
    CGermanFillerValue v(code, CString());
    const CString notation = v.GetNotation();
    EXPECT_EQ(CGermanFillerValue(notation.GetString()).m_Code, code) << notation;
  }
  // Writing undoes the contraction: "zum" is split into 'zu','dem' again.
  EXPECT_EQ(CGermanFillerValue(117, "zum Ende").GetNotation(), "ptcl(['zu','dem'|'Ende'])");
  EXPECT_EQ(CGermanFillerValue(124, "zufolge@dat").GetNotation(), "p(['zufolge'|dat])");
  // Kinds only a transfer gives are written as the nearest kind that reads back, never as
  // an empty preposition.
  for (const int code : {119, 125, 126, 127, 128, 133, 134}) {
    // The code may change when such a notation is read back, so the test asks only for some
    // notation that is not a preposition's. A particle's "ptcl(" would not trip the search.
    const CString notation = CGermanFillerValue(code, CString()).GetNotation();
    EXPECT_EQ(notation.Find("p("), -1) << code;
    EXPECT_FALSE(notation.IsEmpty()) << code;
  }
}

// The case selects the form of the person placeholder: "jd." for 100, "jdn." for 101, "jdm." for
// 102, while "etw." stays the same. Negation removes only what it names: ^Mensch leaves "etw.",
// but ^Tier still allows persons and things, "jd./etw.".
TEST(GermanFillerValue, UserTexts) {
  const struct {
    int code, role, caseCode;
    const char* restriction;
    int final;
    const char* text;
  } cases[] = {
      {100, 2, 101, "Mensch", 1, "jdn."},
      {100, 2, 101, "", 1, "jdn./etw."},
      {100, 1, 101, "Mensch", 1, "sie"},
      {100, 2, 102, "Unbelebtes", 1, "etw."},
      {100, 2, 100, "^Mensch", 1, "etw."},
      {100, 2, 100, "^Tier", 1, "jd./etw."},
      {100, 2, 100, "Tier & ^Mensch", 1, "etw."},
      {100, 2, 102, "perspron", 1, "ihm/ihr/.."},
      {100, 2, 101, "<a> filler_sem", 1, "<a> filler_sem"},
      {100, 2, 101, "<a>", 1, ""},
      {101, 2, 101, "", 1, "es"},
      {104, 4096, 100, "", 1, "gut/schlecht/..."},
      {104, 4096, 100, "rot", 1, "rot"},
      {112, 16, 100, "", 1, "dass ...,"},
      {113, 16, 101, "", 1, "ob ..."},
      {115, 1024, 102, "", 1, "sich"},
      {100, 16384, 101, "", 1, ""},
      {133, 2, 101, "", 1, "-"},
      {124, 16, 102, "", 1, "zufolge jdm./etw."},
      {124, 16, 102, "", 0, "zufolge"},
  };
  for (const auto& c : cases) {
    // Only the literal gets a text. Its "@dat" is not shown, and with final 0 the placeholder goes
    // too, leaving "zufolge".
    CGermanFillerValue v(c.code, c.code == 124 ? CString("zufolge@dat") : CString());
    CString out;
    EXPECT_EQ(v.GetUserText(c.role, c.caseCode, c.restriction, out, c.final), c.text)
        << c.code << " " << c.restriction;
  }
  CGermanFillerValue mit(GermanRow("mit@dat"), CString());
  CString out;
  EXPECT_EQ(mit.GetUserText(16, 102, "", out, 1), "mit jdm./etw.");
  EXPECT_EQ(mit.GetUserText(16, 102, "", out, 0), "mit");
  // Role 1024 is the reflexive one, so "sich" takes the place of the person and thing
  // placeholders.
  EXPECT_EQ(mit.GetUserText(1024, 102, "", out, 1), "mit sich");
  // A row written as a list: a postposition after the placeholder.
  CGermanFillerValue towards(GermanRow("[0|'gegen\xFC"
                                       "ber']@dat"),
                             CString());
  // The 0 in the row's key marks where the placeholder goes, here before the word. The literals
  // are split after \xFC because a hex escape takes in every hex digit that follows, and the "be"
  // of "ber" would be read as part of it.
  EXPECT_EQ(towards.GetUserText(16, 102, "", out, 1),
            "jdm./etw. gegen\xFC"
            "ber");
}

// Every preposition row shares one label, a kind such as 112 has its own, and 135 has an empty
// one.
TEST(GermanFillerValue, LabelsTestsAndCases) {
  CString label;
  EXPECT_EQ(CGermanFillerValue(GermanRow("mit@dat"), CString()).GetTypeLabel(label),
            "Pr\xE4position");
  EXPECT_EQ(CGermanFillerValue(112, CString()).GetTypeLabel(label), "dass-Satz");
  EXPECT_EQ(CGermanFillerValue(135, CString()).GetTypeLabel(label), "");

  CGermanFillerValue marked(100, CString());
  // The stored 0 is irrelevant: the same context gives 0 before the value is marked and 1
  // afterwards.
  int context = 0;
  EXPECT_EQ(marked.IsNominal(nullptr), 1);
  EXPECT_EQ(marked.IsNominal(&context), 0);  // a context asks for marked values only
  marked.m_Marked = 1;
  EXPECT_EQ(marked.IsNominal(&context), 1);
  EXPECT_EQ(CGermanFillerValue(GermanRow("mit@dat"), CString()).IsNominalOrPrepositional(nullptr),
            1);
  // An infinitive, 111, counts as a clause although it is no dass or ob clause.
  EXPECT_EQ(CGermanFillerValue(111, CString()).IsClausal(nullptr), 1);
  EXPECT_EQ(CGermanFillerValue(107, CString()).IsClausal(nullptr), 0);

  // The case comes from the part after @, in a row's key as well as in a literal's text, so rows
  // and literals can be compared in either order. A noun phrase has no such case and matches no
  // preposition here.
  CGermanFillerValue mit(GermanRow("mit@dat"), CString()), an(GermanRow("an@dat"), CString());
  CGermanFillerValue auf(GermanRow("auf@acc"), CString()), lit(124, "zufolge@dat");
  EXPECT_EQ(mit.SameCase(&an), 1);
  EXPECT_EQ(mit.SameCase(&auf), 0);
  EXPECT_EQ(mit.SameCase(&lit), 1);
  EXPECT_EQ(lit.SameCase(&an), 1);
  CGermanFillerValue n(100, CString());
  EXPECT_EQ(n.SameCase(&mit), 0);
}

// The result depends on source and type together. English "with" becomes "mit" under 105, a noun
// phrase under 101, and exactly the row asked for when the type is a row, even one with another
// case such as "auf@acc".
TEST(GermanFillerValue, TransferFromOtherLanguages) {
  const int with = CEnglishPreposition().FindTableEntry("with");
  const int avec = CFrenchPreposition().FindTableEntry("avec");
  const struct {
    // Each source is a raw pointer owned by the table and deleted at the end of its pass through
    // the loop.
    CFillerValue* source;
    int type;
    const char* typeText;
    int code;
    const char* text;
  } cases[] = {
      {new CEnglishFillerValue(100, CString()), 104, "", 999, ""},
      {new CEnglishFillerValue(with, CString()), 101, "", 100, ""},
      {new CEnglishFillerValue(with, CString()), 132, "", 109, ""},
      {new CEnglishFillerValue(with, CString()), 105, "", GermanRow("mit@dat"), ""},
      {new CEnglishFillerValue(with, CString()), GermanRow("auf@acc"), "", GermanRow("auf@acc"),
       ""},
      {new CEnglishFillerValue(105, CString()), 108, "", 110, ""},
      {new CEnglishFillerValue(105, CString()), 115, "", 100, ""},
      {new CEnglishFillerValue(111, CString()), 109, "", 125, ""},
      {new CEnglishFillerValue(113, CString()), 107, "", 128, ""},
      {new CEnglishFillerValue(134, CString()), 107, "", 113, ""},
      {new CEnglishFillerValue(117, "up"), 105, "", 999, ""},  // a particle is not wanted
      // The type's literal preposition: read as one (124) with its text.
      {new CEnglishFillerValue(100, CString()), 128, "zufolge@dat", 124, "zufolge@dat"},
      // A source 120 takes the code its neighbour 121 gives, a clause where 121 keeps its own.
      {new CEnglishFillerValue(120, CString()), 108, "", 110, ""},
      {new CEnglishFillerValue(120, CString()), 130, "", 114, ""},
      {new CFrenchFillerValue(avec, CString()), 105, "", GermanRow("mit@dat"), ""},
  };
  for (const auto& c : cases) {
    // The type gets its text from a column of its own, which is filled only for 128, the type that
    // carries a literal preposition.
    CGermanPartTypeValue type(c.type, c.typeText);
    CGermanFillerValue v(c.source, &type);
    EXPECT_EQ(v.m_Code, c.code) << c.source->m_Code << " -> " << c.type;
    EXPECT_EQ(v.m_Text, c.text) << c.source->m_Code << " -> " << c.type;
    delete c.source;
  }
}

// A preposition found in the table gives its row, and any other gives 128 with word and case
// joined. That differs from the filler value, where a literal is 124; the transfer turns the one
// into the other. Unknown text is kept, so it can be written back unchanged.
TEST(GermanPartTypeValue, Keywords) {
  EXPECT_EQ(CGermanPartTypeValue("del").m_Code, 104);
  EXPECT_EQ(CGermanPartTypeValue("e").m_Code, 555);
  EXPECT_EQ(CGermanPartTypeValue("pc('mit',dat)").m_Code, GermanRow("mit@dat"));
  CGermanPartTypeValue literal("pc('zufolge',dat)");
  EXPECT_EQ(literal.m_Code, 128);
  EXPECT_EQ(literal.m_Text, "zufolge@dat");
  CGermanPartTypeValue free("irgendwas");
  EXPECT_EQ(free.m_Code, 999);
  EXPECT_EQ(free.GetNotation(), "irgendwas");
}

}  // namespace

namespace {

// Here the restriction is a word to be inflected rather than a class. Code 105 forms the past
// participle, strong for "lauf" and weak for "mach", and a negated word falls back to the general
// "getan".
TEST(GermanFillerValue, TextsThroughTheGermanGrammar) {
  CString out;
  CGermanFillerValue done(105, CString());
  EXPECT_EQ(done.GetUserText(16, 101, "lauf", out, 1), "gelaufen");
  EXPECT_EQ(done.GetUserText(16, 101, "mach", out, 1), "gemacht");
  EXPECT_EQ(done.GetUserText(16, 101, "^lauf", out, 1), "getan");
  CGermanFillerValue noun(100, CString());
  // The noun is given in lower case and shown with its capital.
  EXPECT_EQ(noun.GetUserText(2, 101, "haus", out, 1), "Haus");
  // Without a dictionary no infinitive is a headword.
  CGermanFillerValue toDo(106, CString());
  // A word that can't be confirmed yields an empty text. The general "zu tun" appears only when
  // there is no restriction at all.
  EXPECT_EQ(toDo.GetUserText(16, 101, "lauf", out, 1), "");
  EXPECT_EQ(toDo.GetUserText(16, 101, "", out, 1), "zu tun");
}

}  // namespace
