/*
 * Builds lemma, article, number label, inflected forms and complement phrase of German nouns and
 * proper nouns, and stores dialog results back in the word. Both classes reach the word through a
 * cast that may give null, and the forms follow from its base form, gender and inflection class.
 * SetDefaults guesses gender and class before it derives a plural from them; StoreForms reselects
 * the head before it writes them. Class "adf" keeps its base without the adjective ending, which
 * is why ending and base length are handled in several places.
 */
#include "editing_german/editgermannoun.h"

#include <cstring>

#include "editing_german/germandialogs.h"
#include "editing_german/germanslots.h"
#include "editing_german/germantext.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/noun.h"

using germantext::BeginsWith;
using germantext::EndsIn;
using germantext::IsPluralOnlyClass;
using germantext::IsSingularOnlyClass;

namespace {

constexpr int kPluralLabel = 367;
constexpr int kSingularOnlyLabel = 368;
constexpr int kPluralOnlyLabel = 369;
constexpr int kBuffer = 200;  // the grammar's text buffers

CString Label(int id, int uiOffset) {
  CString text;
  text.LoadString(id + uiOffset);
  return text;
}

// The noun phrase's three parts: genitive attributes before the lemma, the apposition and
// the other complements behind it.
struct NounPhrase {
  CString front, apposition, tail;
  // Blanks sit on the side facing the lemma, so the phrase has none at its ends: "jemandes" as
  // role 2 and "in etwas" as role 16 round "Haus" give "jemandes Haus in etwas".
  void Add(int role, const CString& text) {
    if (role == 0x4000)
      apposition += " " + text;
    else if (role == 2)
      front += text + " ";
    else
      tail += " " + text;
  }
  CString Around(const CString& lemma) const { return front + lemma + apposition + tail; }
};

// The four forms InflectNoun builds for base; empty texts when the class gives none.
struct NounForms {
  // Zero-filled, so a form that InflectNoun does not write reads as empty, which is how
  // MakeLemmaText knows to fall back on the base.
  char f[4][kBuffer] = {};
};

NounForms Inflect(CGermanGrammar& grammar, const CString& base, int gender, const CString& code) {
  NounForms forms;
  grammar.InflectNoun(forms.f[0], forms.f[1], forms.f[2], forms.f[3], base.GetString(), gender,
                      code.GetString(), nullptr);
  return forms;
}

CString Capitalized(CGermanGrammar& grammar, const CString& text) {
  // The buffer starts as zeros and at most 199 characters are copied, so the text is always
  // terminated; a longer one is cut.
  char buffer[kBuffer] = {};
  std::strncpy(buffer, text.GetString(), kBuffer - 1);
  return grammar.CapitalizeNoun(buffer);
}

// The old entries go even when the new term is empty, which leaves the word with none.
void ReplaceBroaderTerms(CWord* word, const CString& genericTerm) {
  word->DeleteAllSemTypes();
  if (!genericTerm.IsEmpty()) word->m_SemTypes.Add(new CStringElement(genericTerm));
}

// The segments of the headword whose adjective ending names another gender than the noun's
// become plain modifiers: their ending goes back onto the text.
void DemoteForeignAdjectives(CWord* word, int gender) {
  // Without a known gender, each ending that names one would count as foreign and be demoted.
  if (gender == 0) return;
  for (int i = 0; i < word->m_Segments.GetSize(); ++i) {
    auto* segment = dynamic_cast<CMultiwordPart*>(word->m_Segments.GetAt(i));
    if (segment == nullptr || !(segment->m_Flags & kSegEnding)) continue;
    // Value 0 names no gender, so such an ending agrees with any noun.
    if (segment->m_Value == 0 || segment->m_Value == gender) continue;
    segment->m_Flags = (segment->m_Flags & ~kSegEnding) | kSegPlain;
    // "klein" with the ending "er" for gender 1, in a noun of gender 4, becomes the plain text
    // "kleiner". The ending is cleared afterwards so that it cannot be added a second time.
    segment->m_Text += segment->m_Text3;
    segment->m_Text3 = "";
    segment->m_Value = 0;
  }
}

// The attributive ending of an adjective in a headword, by the lemma's form flags.
CString AttributiveForm(CGermanGrammar& grammar, const CString& text, int flags, int gender,
                        bool pluralWord) {
  // Flags 1, 2 and 8 ask for the plural, and a plural word has it in any case. Flag 4 gives case
  // code 103 and is tested before flag 8, which gives 102; with neither, -1 is passed.
  const int number = (flags & (1 | 2 | 8)) || pluralWord ? 2 : 1;
  const int caseCode = (flags & 4) ? 103 : (flags & 8) ? 102 : -1;
  CString out;
  return grammar.GetAttributiveEnding(text, gender, number, caseCode, out);
}

}  // namespace

// Gender 3 stands for 1 and 2 together and shows both articles. Any value outside 1 to 4, such as
// 0 for a gender not set, gives an empty text.
CString GermanArticle(int gender) {
  switch (gender) {
    case 1:
      return "der";
    case 2:
      return "die";
    case 3:
      return "der u. die";
    case 4:
      return "das";
    default:
      return "";
  }
}

// ---------------------------------------------------------------- CEditGermanNoun

CEditGermanNoun::CEditGermanNoun(CWord* word, CEditWord* sourceEditWord, int isTarget)
    : CEditNoun(word, sourceEditWord, isTarget) {}

// Null when the word is missing or is no CNoun, so each caller has to test the result before using
// it.
CNoun* CEditGermanNoun::Noun() const { return dynamic_cast<CNoun*>(m_pWord); }

CString CEditGermanNoun::ClassCode() const {
  const CNoun* noun = Noun();
  return noun != nullptr ? noun->m_InflectionClass : CString();
}

int CEditGermanNoun::IsProperNameMarked() const {
  const CNoun* noun = Noun();
  return noun != nullptr && noun->m_ProperStorage != 0 ? 1 : 0;
}

CString& CEditGermanNoun::GetSyntaxText(CString& out) {
  NounPhrase phrase;
  const bool used =
      germanslots::ForEachShownText(m_pWord, germanslots::SkipFrom::FirstLinked,
                                    [&](int code, const CString& text) { phrase.Add(code, text); });
  return out = used ? phrase.Around(germanslots::PhraseLemma(*this, 1)) : CString();
}

// This noun is the source: its lemma stands in the middle, and the linked texts of the target word
// are placed round it.
CString& CEditGermanNoun::GetTransferSyntaxText(CWord* target, CString& out) {
  NounPhrase phrase;
  const bool used = germanslots::ForEachLinkedText(
      target, false, [&](int code, const CString& text) { phrase.Add(code, text); });
  return out = used ? phrase.Around(germanslots::PhraseLemma(*this, 1)) : CString();
}

// For "adf" the head text may still carry its ending, so it is cut to the base form's length:
// "Angestellter" with the 10-letter base "Angestellt" becomes "Angestellt". The cut goes by length
// alone and does not compare letters.
CString CEditGermanNoun::FormBase() {
  CString base;
  GetHeadGroupText(base);
  const CNoun* noun = Noun();
  if (noun != nullptr && noun->m_InflectionClass == "adf" &&
      base.GetLength() > noun->m_BaseForm.GetLength())
    base = base.Left(noun->m_BaseForm.GetLength());
  return base;
}

CString& CEditGermanNoun::MakeLemmaText(CString text, int flags, CString& out) {
  const CNoun* noun = Noun();
  if (noun == nullptr) return out = text;
  CString base;
  GetHeadGroupText(base);
  // The head group takes precedence over the text passed in, which only fills in when there is no
  // head text.
  if (base.IsEmpty()) base = text;
  const CString& code = noun->m_InflectionClass;
  const bool adjectival = code == "adf";
  if (adjectival && base.GetLength() > noun->m_BaseForm.GetLength())
    base = base.Left(noun->m_BaseForm.GetLength());
  // A plural-only noun takes the third form whatever the flags say, so flags 8 gets the fourth
  // form only for nouns that also have a singular. A missing form falls back on the base.
  if (IsPluralOnlyClass(code) || noun->m_Number == 2 || flags == 1) {
    const NounForms forms = Inflect(*this, base, noun->m_Gender, code);
    out = forms.f[2][0] != '\0' ? CString(forms.f[2]) : base;
  } else if (flags == 8) {
    const NounForms forms = Inflect(*this, base, noun->m_Gender, code);
    out = forms.f[3][0] != '\0' ? CString(forms.f[3]) : base;
  } else {
    out = base;
  }
  out = Capitalized(*this, out);
  // Puts the ending back that the base of an "adf" noun lacks: "Angestellt" becomes "Angestellter"
  // for gender 1 and "Angestellte" for gender 2. A text already ending in "e" is left alone.
  if (adjectival && flags != 1 && flags != 8 && !EndsIn(out, "e")) {
    switch (noun->m_Gender) {
      case 1:
        out += "er";
        break;
      case 4:
        out += "es";
        break;
      default:
        out += "e";
        break;
    }
  }
  // A doubled hyphen at the end is reduced to one: "Haus--" gives "Haus-".
  if (EndsIn(out, "--")) out = out.Left(out.GetLength() - 1);
  return out;
}

int CEditGermanNoun::DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) {
  // An apposition stays an apposition, whatever roles are used, and notation is not touched.
  if (sourceCode == 0x4000) return 0x4000;
  if (m_pWord == nullptr || (sourceCode != 2 && sourceCode != 16)) return -1;
  const int own = m_pWord->GetSlotMask();
  const auto has = [own](int role) { return (own & role) != 0; };
  const auto free = [rolesUsed](int role) { return (rolesUsed & role) == 0; };
  const auto firstPrepositional = [&]() {
    notation = germanslots::FirstPrepositionalNotation(m_pWord);
  };
  // The noun's own complements come before new ones in both branches; the source role only decides
  // whether genitive or preposition is tried first. Source role 2 for a noun that has only role
  // 16, still unused, gives 16 with the noun's own notation and not a new genitive.
  if (sourceCode == 2) {
    if (has(2) && free(2)) return notation = "gen", 2;
    if (has(16) && free(16)) return firstPrepositional(), 16;
    if (!has(2) && free(2)) return notation = "gen", 2;
    if (!has(16) && free(16)) return notation = "pc('von',dat)", 16;
  } else {
    if (has(16) && free(16)) return firstPrepositional(), 16;
    if (has(2) && free(2)) return notation = "gen", 2;
    if (!has(16) && free(16)) return notation = "x", 16;
    if (!has(2) && free(2)) return notation = "gen", 2;
  }
  return -1;
}

// Role 2 is the genitive of a noun, whereas the German adjective uses 2 for the accusative and 8
// for the genitive. A case keyword other than "gen" without a preposition adds nothing.
void CEditGermanNoun::AddPlaceholderComplement(CString caseKeyword, CString preposition,
                                               int /*isTarget*/) {
  if (m_pWord == nullptr) return;
  // AddSlot gives null for a class without slots; nothing more to do then.
  if (!preposition.IsEmpty())
    m_pWord->AddSlot(16, 0, "", "", preposition, caseKeyword, -1);
  else if (caseKeyword == "gen")
    m_pWord->AddSlot(2, 0, "", "", "", "", -1);
}

CString& CEditGermanNoun::InflectionText(CString& out, int /*editable*/, int uiOffset) {
  const CNoun* noun = Noun();
  if (noun == nullptr) return out = "";
  CString number;
  GetNumberText(number, uiOffset);
  if (noun->m_Number == 2) return out = number;
  CString article;
  GetArticle(article);
  // The "; " between article and number is the mark at which CEditNoun::ToXml divides the text
  // into gender and plural.
  return out = JoinTexts(article, number, "; ", ", ");
}

int CEditGermanNoun::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  return OpenGermanNounDialog(this, parent, isTarget, uiOffset, extended);
}

// Adds to out and never resets it, so modifiers collected earlier stay in front. A nonzero keep
// takes the text over uninflected.
CString& CEditGermanNoun::AppendModifier(CString text, int flags, int keep, CString& out) {
  const CNoun* noun = Noun();
  if (keep != 0 || noun == nullptr) return out += text;
  const bool plural = IsPluralOnlyClass(noun->m_InflectionClass) || noun->m_Number == 2;
  return out += AttributiveForm(*this, text, flags, noun->m_Gender, plural);
}

// Takes over gender, number, class and compound code, but neither the base form nor m_PluralForm.
void CEditGermanNoun::CopyAttributes(CWord* word) {
  CNoun* noun = Noun();
  const auto* other = dynamic_cast<const CNoun*>(word);
  if (noun == nullptr || other == nullptr) return;
  noun->m_Gender = other->m_Gender;
  noun->m_Number = other->m_Number;
  noun->m_InflectionClass = other->m_InflectionClass;
  noun->m_PluralText = other->m_PluralText;
}

void CEditGermanNoun::SetDefaults(int isTarget) {
  CNoun* noun = Noun();
  if (noun == nullptr) return;
  // Abbreviations and truncated words ("Abt.", "Hausmeister-") keep their own classes.
  CString rest = noun->m_BaseForm;
  int cut = 0;
  // "Hausmeister-" loses one character and "Abt.-" two. The count chooses the class further down,
  // while the stored base form keeps these characters.
  while (!rest.IsEmpty() && (EndsIn(rest, "-") || EndsIn(rest, "."))) {
    rest = rest.Left(rest.GetLength() - 1);
    ++cut;
  }
  // Only the part behind the last hyphen is used for the guess: "Online-Zugang" is judged as
  // "Zugang".
  const int hyphen = rest.ReverseFind('-');
  if (hyphen >= 0) rest = rest.Mid(hyphen + 1);

  char classCode[kBuffer] = {};
  char compound[kBuffer] = {};
  char extra[kBuffer] = {};
  // The present class and compound code go in as starting values, and GuessGender works on the
  // same buffers.
  std::strncpy(classCode, noun->m_InflectionClass.GetString(), kBuffer - 1);
  std::strncpy(compound, noun->m_PluralText.GetString(), kBuffer - 1);
  int gender = noun->m_Gender;
  GuessGender(rest.GetString(), &gender, classCode, compound, 0, extra);
  noun->m_Gender = gender;
  const CString guessed = classCode;
  // The "e" must go because MakeLemmaText adds the ending by gender: "Angestellte" is stored as
  // "Angestellt".
  if (guessed == "adf" && EndsIn(noun->m_BaseForm, "e"))
    noun->m_BaseForm = noun->m_BaseForm.Left(noun->m_BaseForm.GetLength() - 1);
  // The guessed gender is kept, but the guessed class is dropped for shortened words: "Abt." has
  // one mark, a full stop, and gets "k"; "Hausmeister-" and "Abt.-" get "k_nsg".
  if (cut > 0)
    noun->m_InflectionClass = cut == 1 && EndsIn(noun->m_BaseForm, ".") ? "k" : "k_nsg";
  else
    noun->m_InflectionClass = guessed;
  noun->m_PluralText = compound;

  // Runs after the gender has been stored, since the endings in the headword are compared with it.
  if (IsCompoundText(noun->m_Lemma, isTarget)) DemoteForeignAdjectives(noun, noun->m_Gender);
  CString nomSg, genSg, nomPl, datPl;
  // Comes last because the forms are computed from the base form, gender and class set above.
  GetForms(nomSg, genSg, nomPl, datPl);
  noun->m_PluralForm = germantext::LowerFirst(nomPl);
}

CString& CEditGermanNoun::GetArticle(CString& out) {
  out = "";  // a plural-only noun has no article to show
  const CNoun* noun = Noun();
  if (noun == nullptr || IsPluralOnlyClass(noun->m_InflectionClass)) return out;
  return out = GermanArticle(noun->m_Gender);
}

CString& CEditGermanNoun::GetNumberText(CString& out, int uiOffset) {
  out = "";
  const CNoun* noun = Noun();
  if (noun == nullptr) return out;
  const CString& code = noun->m_InflectionClass;
  // Singular-only is tested first, so it wins when class and number disagree.
  if (IsSingularOnlyClass(code) || noun->m_Number == 1)
    return out = Label(kSingularOnlyLabel, uiOffset);
  if (IsPluralOnlyClass(code) || noun->m_Number == 2)
    return out = Label(kPluralOnlyLabel, uiOffset);
  // Without a class no plural is built, and the text stays empty.
  if (code.IsEmpty()) return out;
  CString plural;
  CreateLemma("", 1, 1, plural);
  if (!plural.IsEmpty()) out = Label(kPluralLabel, uiOffset) + ": " + plural;
  return out;
}

int CEditGermanNoun::GetForms(CString& nomSg, CString& genSg, CString& nomPl, CString& datPl) {
  const CNoun* noun = Noun();
  // Answers 0 and leaves the four texts as they were when the word is no noun.
  if (noun == nullptr) return 0;
  return GetNounForms(FormBase(), noun->m_Gender, noun->m_InflectionClass, nomSg, genSg, nomPl,
                      datPl, 0);
}

int CEditGermanNoun::ComputeForms(CString text, int gender, CString classCode, CString& nomSg,
                                  CString& genSg, CString& nomPl, CString& datPl) {
  const CNoun* noun = Noun();
  // The stored class steps in only when the caller lacks a singular or a class, and only if it
  // suits the given gender and is not plural-only. nomSg is therefore read here before
  // GetNounForms fills it.
  if (noun != nullptr && (nomSg.IsEmpty() || classCode.IsEmpty())) {
    const CString& stored = noun->m_InflectionClass;
    if (CheckNounClassCode(gender, stored) && !IsPluralOnlyClass(stored)) classCode = stored;
  }
  return GetNounForms(text, gender, classCode, nomSg, genSg, nomPl, datPl, 0);
}

CString& CEditGermanNoun::FindClassForForms(CString nomSg, CString genSg, CString nomPl,
                                            CString datPl, int gender, CString& classCode) {
  // Starts empty, so classCode comes back empty if the grammar writes no class.
  char code[kBuffer] = {};
  CGermanGrammar::FindNounClassForForms(nomSg.GetString(), genSg.GetString(), nomPl.GetString(),
                                        datPl.GetString(), gender, code, 0);
  return classCode = code;
}

CString& CEditGermanNoun::GetCompoundCode(CString classCode, CString nomSg, CString nomPl,
                                          CString compound, CString& out) {
  if (classCode == "adf") return out = "en";
  // Case is ignored in the comparison, because a form inside a compound may be written small:
  // "häuser" equals the plural "Häuser" and gives "pl".
  const CString singular = MakeLower(nomSg);
  const CString plural = MakeLower(nomPl);
  const CString form = MakeLower(compound);
  // The singular is compared before the plural, so a noun whose two forms are the same gets "0"
  // and not "pl".
  if (!singular.IsEmpty() && singular == form) return out = "0";
  if (!plural.IsEmpty() && plural == form) return out = "pl";
  if (singular.IsEmpty()) return out = "";
  MatchEndingTableA(singular, form, out);
  // A form that the ending table cannot describe is kept in full as its own code.
  if (out.IsEmpty()) out = compound;
  return out;
}

// Goes the opposite way to GetCompoundCode, from the code stored in m_PluralText to the form: "0"
// or no code gives the singular, "pl" the plural, and other codes go through the ending table. For
// "adf" with "en", "Angestellte" becomes "Angestellten".
CString& CEditGermanNoun::GetCompoundForm(CString nomSg, CString nomPl, CString& out) {
  const CNoun* noun = Noun();
  const CString code = noun != nullptr ? noun->m_PluralText : CString();
  if (noun != nullptr && BeginsWith(noun->m_InflectionClass, "adf") &&
      code.CompareNoCase("en") == 0)
    return out = nomSg + "n";
  if (code == "0" || code.IsEmpty()) return out = nomSg;
  if (code.CompareNoCase("pl") == 0) return out = nomPl;
  MatchEndingTableB(nomSg, code, out);
  return out;
}

void CEditGermanNoun::StoreForms(CString headword, int gender, CString classCode,
                                 CString compoundCode, CString plural, int isTarget) {
  CNoun* noun = Noun();
  if (noun == nullptr) return;
  // Comes first, since the code below reads the head group and base form that belong to the new
  // headword.
  ReselectHead(headword, isTarget);
  CString head;
  // Equal lengths mean that the base still includes the adjective ending. "Angestellter" then
  // loses "er" and becomes "Angestellt"; a base already shorter than the head is not cut again.
  if (BeginsWith(classCode, "adf") &&
      GetHeadGroupText(head).GetLength() == noun->m_BaseForm.GetLength()) {
    CString& base = noun->m_BaseForm;
    if (EndsIn(base, "er") || EndsIn(base, "es"))
      base = base.Left(base.GetLength() - 2);
    else if (EndsIn(base, "e"))
      base = base.Left(base.GetLength() - 1);
    if (noun->m_Segments.GetSize() > 1) {
      const int index = FindHeadSegment();
      auto* segment =
          index >= 0 ? dynamic_cast<CMultiwordPart*>(noun->m_Segments.GetAt(index)) : nullptr;
      // In a multiword entry the head segment is cut to the same length, so that segment and base
      // form keep matching.
      if (segment != nullptr) segment->m_Text = segment->m_Text.Left(base.GetLength());
    }
  }
  noun->m_Gender = gender;
  noun->m_InflectionClass = classCode;
  // m_PluralText holds the code for the compound form; the plural itself is in m_PluralForm. Both
  // are stored with a small first letter.
  noun->m_PluralText = germantext::LowerFirst(compoundCode);
  noun->m_PluralForm = germantext::LowerFirst(plural);
}

void CEditGermanNoun::StoreFormsAndComplements(CString headword, int gender, CString classCode,
                                               CString compoundCode, CString plural, int roleMask,
                                               CString genericTerm, int isTarget) {
  // The forms are stored before roles and generic term. An empty term removes the semantic types
  // the noun had.
  StoreForms(headword, gender, classCode, compoundCode, plural, isTarget);
  SetComplementRoles(roleMask);
  if (m_pWord != nullptr) ReplaceBroaderTerms(m_pWord, genericTerm);
}

// ---------------------------------------------------------------- CEditGermanProperNoun

CEditGermanProperNoun::CEditGermanProperNoun(CWord* word, CEditWord* sourceEditWord)
    : CEditProperNoun(word, sourceEditWord) {}

CProperNoun* CEditGermanProperNoun::Proper() const { return dynamic_cast<CProperNoun*>(m_pWord); }

CString& CEditGermanProperNoun::InflectionText(CString& out, int /*editable*/, int uiOffset) {
  out = "";
  const CProperNoun* proper = Proper();
  if (proper == nullptr) return out;
  // Only m_Number decides here whether the article is left out, since this class's GetArticle does
  // not look at the inflection class.
  if (proper->m_Number != 2) GetArticle(out);
  CString number;
  NumberText(number, uiOffset);
  return out = JoinTexts(out, number, "; ", "; ");
}

int CEditGermanProperNoun::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  return OpenGermanProperNameDialog(this, parent, isTarget, uiOffset, extended);
}

CString& CEditGermanProperNoun::AppendModifier(CString text, int flags, int keep, CString& out) {
  const CProperNoun* proper = Proper();
  if (keep != 0 || proper == nullptr) return out += text;
  const bool plural = IsPluralOnlyClass(proper->m_InflectionClass) || proper->m_Number == 2;
  return out += AttributiveForm(*this, text, flags, proper->m_Gender, plural);
}

void CEditGermanProperNoun::SetDefaults(int isTarget) {
  CProperNoun* proper = Proper();
  if (proper == nullptr) return;
  char classCode[kBuffer] = {};
  char compound[kBuffer] = {};
  char extra[kBuffer] = {};
  std::strncpy(classCode, proper->m_InflectionClass.GetString(), kBuffer - 1);
  int gender = proper->m_Gender;
  // The whole base form is judged, without the cutting done for common nouns, and 1 is passed
  // where they pass 0. The compound text that comes back is not stored.
  GuessGender(proper->m_BaseForm.GetString(), &gender, classCode, compound, 1, extra);
  proper->m_Gender = gender;
  proper->m_InflectionClass = classCode;
  // Any earlier restriction to singular or plural is dropped along with the old class.
  proper->m_Number = 0;
  if (IsCompoundText(proper->m_Lemma, isTarget)) DemoteForeignAdjectives(proper, proper->m_Gender);
}

CString& CEditGermanProperNoun::GetArticle(CString& out) {
  const CProperNoun* proper = Proper();
  return out = proper != nullptr ? GermanArticle(proper->m_Gender) : CString();
}

int CEditGermanProperNoun::GetForms(CString& nomSg, CString& genSg, CString& nomPl,
                                    CString& datPl) {
  const CProperNoun* proper = Proper();
  if (proper == nullptr) return 0;
  CString base;
  // The head text is used at full length; "adf" bases are not shortened here as they are for
  // common nouns.
  GetHeadGroupText(base);
  return GetNounForms(base, proper->m_Gender, proper->m_InflectionClass, nomSg, genSg, nomPl, datPl,
                      0);
}

int CEditGermanProperNoun::ComputeForms(CString text, int gender, CString classCode, CString& nomSg,
                                        CString& genSg, CString& nomPl, CString& datPl) {
  const CProperNoun* proper = Proper();
  if (proper != nullptr && (nomSg.IsEmpty() || classCode.IsEmpty())) {
    const CString& stored = proper->m_InflectionClass;
    // The opposite condition to the common noun's: a stored class steps in only when it is
    // plural-only.
    if (CheckNounClassCode(gender, stored) && IsPluralOnlyClass(stored)) classCode = stored;
  }
  return GetNounForms(text, gender, classCode, nomSg, genSg, nomPl, datPl, 0);
}

CString& CEditGermanProperNoun::FindClassForForms(CString nomSg, CString genSg, CString nomPl,
                                                  CString datPl, int gender, CString& classCode) {
  char code[kBuffer] = {};
  CGermanGrammar::FindNounClassForForms(nomSg.GetString(), genSg.GetString(), nomPl.GetString(),
                                        datPl.GetString(), gender, code, 1);
  return classCode = code;
}

void CEditGermanProperNoun::StoreForms(CString headword, int gender, CString classCode,
                                       int isTarget) {
  CProperNoun* proper = Proper();
  if (proper == nullptr) return;
  ReselectHead(headword, isTarget);
  proper->m_Gender = gender;
  proper->m_InflectionClass = classCode;
  // The two exact codes are tested first, then "nsg" anywhere in the code, then "nurpl" anywhere.
  // "k_nsg" thus gives 1, and a longer code containing both parts also gives 1.
  if (classCode == "nurpl" || classCode == "nurpl1")
    proper->m_Number = 2;
  else if (classCode.Find("nsg") >= 0)
    proper->m_Number = 1;
  else if (classCode.Find("nurpl") >= 0)
    proper->m_Number = 2;
  else
    proper->m_Number = 0;
}

void CEditGermanProperNoun::StoreFormsWithGenericTerm(CString headword, int gender,
                                                      CString classCode, CString genericTerm,
                                                      int isTarget) {
  CProperNoun* proper = Proper();
  if (proper == nullptr) return;
  ReselectHead(headword, isTarget);
  proper->m_Gender = gender;
  proper->m_InflectionClass = classCode;
  // Only the two exact codes make the name plural-only here; any other class, "k_nsg" included,
  // stores 0.
  proper->m_Number = classCode == "nurpl" || classCode == "nurpl1" ? 2 : 0;
  ReplaceBroaderTerms(proper, genericTerm);
}
