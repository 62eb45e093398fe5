// Slot notations of every language and part of speech read into objects and written back,
// and the complement-type notations of the syntax parts likewise.

#include <gtest/gtest.h>

#include <memory>

#include "lexicon/complements/complementslot.h"
#include "wordclasses/complements/languagefactory.h"

namespace {

// The factory functions take these numbers directly, and each pair of language and part of speech
// used below must have a class, since RoundTrip does not check for null.
constexpr int kGerman = 0, kEnglish = 1, kSpanish = 2, kFrench = 4;
constexpr int kNoun = 1, kVerb = 3, kAdjective = 4, kAdverb = 5;

// One case of the table. Most notations are already in the form the writer produces; the second
// text is given only where reading normalises the input.
struct Frame {
  int language;
  int pos;
  const char* notation;
  const char* written;  // null: the notation itself
};

// Each call starts from a new slot, so nothing of an earlier reading can leak into the result. The
// part of speech picks the class, and with it the keywords that Parse accepts.
CString RoundTrip(int language, int pos, const char* notation) {
  const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(language, pos));
  slot->Parse(notation, language);
  CString out;
  return slot->GetNotation(out);
}

// Shortened or alternative spellings are read but written in one standard form: "obj" gains its
// filler as "obj(n)", "rflx(refl)" becomes "rflx(d)", and "p('mit',dat)" becomes "p(['mit'|dat])".
// Inside quotes a doubled apostrophe stands for one, so "'aujourd''hui'" is a single literal.
// Unknown fillers such as "zzz" must survive unchanged.
TEST(SlotNotation, ReadsAndWritesBack) {
  const Frame frames[] = {
      // German verbs, with the reflexive dative, prepositions, literals and particles.
      {kGerman, kVerb, "subj(n)", nullptr},
      {kGerman, kVerb, "obj(n)", nullptr},
      {kGerman, kVerb, "obj", "obj(n)"},
      {kGerman, kVerb, "iobj1(n)", nullptr},
      {kGerman, kVerb, "gobj(n)", nullptr},
      {kGerman, kVerb, "rflx(d)", nullptr},
      {kGerman, kVerb, "rflx(refl)", "rflx(d)"},
      {kGerman, kVerb, "rflx(n)", nullptr},
      {kGerman, kVerb, "comp(p(['mit'|dat]))", nullptr},
      {kGerman, kVerb, "comp(p('mit',dat))", "comp(p(['mit'|dat]))"},
      {kGerman, kVerb, "comp(p(['mit'|dat]) '|' p(['auf'|acc]))", nullptr},
      {kGerman, kVerb, "comp(p(['zufolge'|dat]))", nullptr},
      {kGerman, kVerb, "comp(p(['zufolge']))", nullptr},
      {kGerman, kVerb, "comp(ptcl(['zu','dem'|'Ende']))", nullptr},
      {kGerman, kVerb, "comp(dass '|' ob '|' inf)", nullptr},
      {kGerman, kVerb, "comp(npl)", nullptr},
      {kGerman, kVerb, "comp(pass '|' p_inf '|' fin)", nullptr},
      {kGerman, kVerb, "comp(zzz)", nullptr},  // unknown: kept as free text
      {kGerman, kVerb, "pred(a)", nullptr},
      {kGerman, kVerb, "obj(n) : human", nullptr},
      {kGerman, kNoun, "nobj(n)", nullptr},
      {kGerman, kNoun, "ncomp(p(['von'|dat]))", nullptr},
      {kGerman, kNoun,
       "ncomp(p(['[0|'gegen\xFC"
       "ber']'|dat]))",
       nullptr},
      {kGerman, kNoun, "nid(n)", nullptr},
      {kGerman, kAdjective, "aobj(n)", nullptr},
      {kGerman, kAdjective, "aiobj1(n)", nullptr},
      {kGerman, kAdjective, "acomp(p(['auf'|acc]))", nullptr},
      {kGerman, kAdverb, "avobj(n)", nullptr},
      {kGerman, kAdverb, "avgobj(n)", nullptr},
      // French, with prepositions that carry apostrophes or are written as word lists.
      {kFrench, kVerb, "subj(n)", nullptr},
      {kFrench, kVerb, "iobj(n)", nullptr},
      {kFrench, kVerb, "rflx", nullptr},
      {kFrench, kVerb, "comp(p('avec'))", nullptr},
      {kFrench, kVerb, "comp(p([au|moyen]))", nullptr},
      {kFrench, kVerb, "comp(p([d,apost|'apr\xE8s']))", nullptr},
      {kFrench, kVerb, "comp(p(['\xE0',l,apost|'\xE9gard']))", nullptr},
      {kFrench, kVerb, "comp(p('jusqu''\xE0'))", nullptr},
      {kFrench, kVerb, "comp(p([jusqu|apost]))", "comp(p('jusqu''\xE0'))"},
      {kFrench, kVerb, "comp(p('au-dessus'))", nullptr},
      {kFrench, kVerb, "comp(p('aujourd''hui'))", nullptr},  // a literal, not in the table
      {kFrench, kVerb, "comp(inf('pour'))", nullptr},
      {kFrench, kVerb, "comp(inf)", nullptr},
      {kFrench, kVerb, "comp(que '|' si '|' qst)", nullptr},
      {kFrench, kVerb, "comp(quesj)", "comp(que)"},
      {kFrench, kVerb, "comp(fin)", nullptr},
      {kFrench, kVerb, "comp(npl)", nullptr},
      {kFrench, kNoun, "ncomp(p('de'))", nullptr},
      {kFrench, kAdjective, "acomp(p('\xE0'))", nullptr},
      {kFrench, kAdverb, "avobj(n)", nullptr},
      // English.
      {kEnglish, kVerb, "subj(n)", nullptr},
      {kEnglish, kVerb, "rflx(n)", nullptr},
      {kEnglish, kVerb, "comp(p('with'))", nullptr},
      {kEnglish, kVerb, "comp(p('ahead of'))", nullptr},
      {kEnglish, kVerb, "comp(p('amid'))", nullptr},
      {kEnglish, kVerb, "comp(pt(['up'|'to']))", nullptr},
      {kEnglish, kVerb, "comp(sc('whether'))", nullptr},
      {kEnglish, kVerb, "comp(thatc '|' inf '|' ing '|' wh)", nullptr},
      {kEnglish, kVerb, "comp(npl)", nullptr},
      {kEnglish, kNoun, "nobj(p('of'))", nullptr},
      {kEnglish, kAdjective, "aobj(p('at'))", nullptr},
      {kEnglish, kAdverb, "avobj(n)", nullptr},
      // Spanish.
      {kSpanish, kVerb, "comp(p('con'))", nullptr},
      {kSpanish, kVerb, "comp(infa '|' infde)", nullptr},
      {kSpanish, kVerb, "comp(inf('para'))", nullptr},
      {kSpanish, kVerb, "comp(pt('arriba'))", nullptr},
      {kSpanish, kNoun, "ncomp(p('de'))", nullptr},
      {kSpanish, kAdjective, "aiobj(n)", nullptr},
  };
  for (const Frame& f : frames) {
    const CString written = RoundTrip(f.language, f.pos, f.notation);
    // A null second text means that the notation must come back exactly as it went in, blanks
    // around '|' included.
    EXPECT_EQ(written, f.written != nullptr ? f.written : f.notation)
        << f.language << "/" << f.pos << " " << f.notation;
    // What was written reads back to itself.
    EXPECT_EQ(RoundTrip(f.language, f.pos, written), written) << written;
  }
}

// A known label is translated, as "Mensch" to "human". For an unknown one the result depends on
// the slot: verbs put it in quotes, the German and English nouns leave it bare, and the French
// noun and Spanish adjective give an empty code. German also lowers the first letter and only that
// one, so "Fahrzeug-Teil" becomes "fahrzeug-Teil".
TEST(SlotNotation, RestrictionCodes) {
  const struct {
    int language, pos;
    const char* label;
    const char* code;
  } cases[] = {
      {kGerman, kNoun, "Mensch", "human"},
      {kGerman, kNoun, "Fahrzeug-Teil", "fahrzeug-Teil"},
      {kGerman, kVerb, "Fahrzeug-Teil", "'fahrzeug-Teil'"},
      {kFrench, kNoun, "chose inconnue", ""},
      {kFrench, kVerb, "chose inconnue", "'chose inconnue'"},
      {kSpanish, kAdjective, "cosa", ""},
      {kEnglish, kNoun, "odd thing", "odd thing"},
      {kEnglish, kVerb, "odd thing", "'odd thing'"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(c.language, c.pos));
    // The member holds the label as shown to the user, not the code used in notations, so it is
    // set directly instead of being parsed.
    slot->m_SemType = c.label;
    EXPECT_EQ(slot->GetSemTypeCode(), c.code) << c.label;
  }
  // A French noun slot with an unknown label writes no " : " at all.
  const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(kFrench, kNoun));
  // The notation itself has no restriction; the label is added after parsing, so any " : " in the
  // result could come only from that label.
  slot->Parse("ncomp(p('de'))", kFrench);
  slot->m_SemType = "chose inconnue";
  CString out;
  // The separator depends on the code and not on the label: the label is set here, but its code is
  // empty. Compare "obj(n) : human" above, where both parts are written.
  EXPECT_EQ(slot->GetNotation(out), "ncomp(p('de'))");
}

// Synonyms are folded per language: "del" is written as "e" in German and French but stays "del"
// in English, and German "ngen" becomes "gen". A text no table knows, such as "whatever", is kept
// as it is.
TEST(SyntaxPartNotation, TypeValuesReadAndWriteBack) {
  const struct {
    int language;
    const char* text;
    const char* written;
  } cases[] = {
      {kGerman, "dat", "dat"},
      {kGerman, "ngen", "gen"},
      {kGerman, "del", "e"},
      {kGerman, "e", "e"},
      {kGerman, "inf(um)", "inf(um)"},
      {kGerman, "pc('mit',dat)", "pc('mit',dat)"},
      {kGerman, "pc('zufolge',dat)", "pc('zufolge',dat)"},
      {kGerman, "nnoun", "nnoun"},
      {kGerman, "whatever", "whatever"},
      {kFrench, "acc", "acc"},
      {kFrench, "del", "e"},
      {kFrench, "pc('avec')", "pc('avec')"},
      {kFrench, "pc('jusqu''\xE0')", "pc('jusqu''\xE0')"},
      {kFrench, "pc('outre')", "pc('outre')"},
      {kEnglish, "del", "del"},
      {kEnglish, "nominf_inf", "nominf_inf"},
      {kEnglish, "pc('with')", "pc('with')"},
      {kSpanish, "pc('con')", "pc('con')"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<CSyntaxPart> part(NewLanguageSyntaxPart(c.language));
    part->InitFromText(c.text);
    // Each text must yield exactly one value. The comma in "pc('mit',dat)" lies inside the
    // brackets and must not split it in two. The check is fatal because value 0 is read next.
    ASSERT_EQ(part->m_pValues->GetSize(), 1) << c.text;
    EXPECT_EQ(part->GetValue(0)->GetNotation(), c.written) << c.text;
  }
}

}  // namespace
