/*
 * Reads, writes and describes English complement values, each held as a numeric code plus a text.
 * A code within the preposition table's row count names a row there; the larger codes stand for
 * kinds of phrase, with 124 for a preposition outside the table and 999 for free text. Parsing or
 * transfer sets code and text, and the predicates, the notation writer and the user texts then
 * work from that pair. Rules shared with the other languages are reached through the complements
 * helpers, which get the English descriptor.
 */
#include "wordclasses/complements/englishvalues.h"

#include <string_view>

#include "lexicon/complements/valuenotation.h"
#include "wordclasses/complements/foreignshared.h"
#include "wordclasses/complements/valuehelpers.h"
#include "wordclasses/complements/valuetables.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_tables.h"

using complements::English;

namespace {

// Returns null only when the class is neither 1 nor 0 and the restriction is usable. The caller
// then prints the restriction itself, so each call needs a null check.
const char* ByClass(int semanticClass, bool usable, const char* person, const char* thing,
                    const char* either) {
  if (semanticClass == 1) return person;
  if (semanticClass == 0) return thing;
  return usable ? nullptr : either;
}

}  // namespace

CEnglishFillerValue::CEnglishFillerValue(const char* notation)
    : CFillerValue(999, notation != nullptr ? CString(notation) : CString()) {
  // Replaces the 999 set above: a notation that is no keyword and has no known prefix still ends
  // as a table row or as 124. With null the call returns at once and the empty 999 value stays.
  ParseNotation(0, notation);
}

CEnglishFillerValue::CEnglishFillerValue(CFillerValue* source, CPartValue* type) {
  complements::Transfer(English, *this, source, type);
}

CPreposition* CEnglishFillerValue::NewPreposition() { return new CEnglishPreposition; }
int CEnglishFillerValue::GetPrepCase(CString& preposition, CString& caseName) {
  return complements::TablePrepCase(*this, EnglishPrepositionTable, EnglishPrepositionCount,
                                    preposition, caseName);
}
int CEnglishFillerValue::GetLanguage() { return 1; }

int CEnglishFillerValue::SameCase(CFillerValue* other) {
  return complements::SameCase(English, *this, other);
}

int CEnglishFillerValue::IsNominal(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  return m_Code == 100 || m_Code == 101 || m_Code == 113 || m_Code == 119 ? 1 : 0;
}

int CEnglishFillerValue::IsNominalOrPrepositional(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  // The context has been tested already, so IsNominal gets null here. What is left to GetPrepCase
  // is whether the code yields a preposition.
  if (IsNominal(nullptr) || m_Code == 123 || m_Code == 124) return 1;
  CString word, caseName;
  return GetPrepCase(word, caseName);
}

int CEnglishFillerValue::IsClausal(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  const int c = m_Code;
  // The gaps between the ranges matter: 104, 108, 109, 113 and 117 to 119 are not clausal.
  return c == 102 || c == 103 || (c >= 105 && c <= 107) || (c >= 110 && c <= 112) ||
                 (c >= 114 && c <= 116) || (c >= 120 && c <= 122) || c == 134
             ? 1
             : 0;
}

int CEnglishFillerValue::GetSemanticClass(const CString& restriction) {
  if (restriction.IsEmpty()) return 2;
  static const char* const persons[] = {"human being", "living being", nullptr};
  // The caret negates, so "^non living thing" belongs with the persons. Exact matches are settled
  // first, and HasNegatedPart sees only what they leave over.
  if (restriction == "human being" || restriction == "living being" ||
      restriction == "^non living thing")
    return 1;
  if (restriction == "non human thing") return 0;
  return complements::HasNegatedPart(restriction, persons) ? 0 : 2;
}

int CEnglishFillerValue::ParseNotation(int, const char* notation) {
  if (notation == nullptr) return m_Code;
  if (const int code = ReadKeyword(EnglishFillerKeywords, notation); code >= 0) {
    // A keyword is fully described by its code; without this, text from an earlier parse would
    // stay beside the new code.
    m_Text.Empty();
    return m_Code = code;
  }
  const std::string_view t(notation);
  CString words;
  if (t.starts_with("pt(") || t.starts_with("sc(")) {
    // The 3 skips "pt(" or "sc(", which are equally long; a prefix of another length would need
    // its own offset.
    WordsFromNotation(complements::Inside(notation, 3), words);
    m_Text = words;
    return m_Code = t.starts_with("pt(") ? 117 : 116;
  }
  if (t.starts_with("p(")) {
    CEnglishPreposition prep;
    CString word, caseName;
    prep.ParsePrepNotation(notation, word, caseName);
    // Only the word goes on from here; the case read from the notation is dropped.
    WordsFromNotation(word, words);
  } else {
    WordsFromNotation(notation, words);
  }
  // Plain text without p(...) ends here too. If the words are those of row 5, the value becomes
  // code 5 with empty text; if the table lacks them, it becomes 124 with the words as text.
  complements::SetPreposition(English, *this, words);
  return m_Code;
}

CString CEnglishFillerValue::GetNotation() {
  if (m_Code == 999) return m_Text;
  if (const char* keyword = WrittenKeyword(EnglishFillerKeywords, m_Code)) return keyword;
  // Mirrors the two prefixes ParseNotation reads, so 117 goes back to "pt(" and 116 to "sc(" with
  // the text between the parentheses.
  if (m_Code == 116 || m_Code == 117) {
    CString notation;
    NotationFromWords(m_Text, notation);
    return (m_Code == 117 ? "pt(" : "sc(") + notation + ")";
  }
  const CString word = m_Code == 124 ? m_Text : complements::RowWord(English, m_Code);
  if (word.IsEmpty()) return "n";  // no keyword and no preposition: written as a noun phrase
  return "p('" + word + "')";
}

CString& CEnglishFillerValue::GetUserText(int role, int caseCode, const CString& restriction,
                                          CString& out, int final) {
  out.Empty();
  // These two roles are settled before the code is looked at, so they give the same answer for
  // whatever value fills the slot.
  if (role == 1024) return out = "oneself";
  if (role == 16384) return out;
  const bool usable = complements::Usable(restriction);
  const int semanticClass = GetSemanticClass(restriction);
  const auto dativeText = [&]() -> CString {
    const char* t = ByClass(semanticClass, usable, "(to) s.o.", "(to) s.th.", "(to) s.o./s.th.");
    return t != nullptr ? CString(t) : "(to) " + restriction;
  };
  switch (m_Code) {
    case 100:
    case 135: {
      if (role == 1) return out = "They";
      // Case 102 gives the dative text and 103 the possessive: class 1 yields "s.o.'s", class 0
      // "s.th.'s", and class 2 with a usable restriction the restriction followed by "'s".
      if (caseCode == 102) return out = dativeText();
      if (caseCode == 103) {
        const char* t = ByClass(semanticClass, usable, "s.o.'s", "s.th.'s", "s.o.'s/s.th.'s");
        return out = t != nullptr ? CString(t) : restriction + "'s";
      }
      const char* t = ByClass(semanticClass, usable, "s.o.", "s.th.", "s.o./s.th.");
      return out = t != nullptr ? CString(t) : restriction;
    }
    case 113:
      return out = dativeText();
    case 101:
      return out = "it";
    case 102:
    case 112:
    case 114:
      return out = "that ...";
    case 104:
      return out = usable ? restriction : CString("good/bad/...");
    case 105:
      return out = "doing s.th.";
    case 106:
      return out = "be done";
    case 107:
      return out = "for s.o. to ...";
    case 108:
      return out = "so";
    case 110:
      return out = "be/do/have/...";
    case 111:
      return out = "to ...";
    case 115:
      return out = "been/done/...";
    case 116:
      return out = m_Text + " it was ...";
    case 117:
      return out = m_Text;
    case 118:
    case 123:
      return out;
    case 119:
      return out = "\xA0n units";
    case 120:
    case 121:
      return out = "(that) ...";
    case 134:
      return out = "whether ... ";
    case 124: {
      CString placeholder;
      // Asks for the text of code 100, a noun phrase, to follow the literal preposition; the
      // slot's case is passed on.
      GetTextForCode(0, 100, caseCode, restriction, placeholder);
      return out = m_Text + " " + placeholder;
    }
    default:
      if (complements::IsRow(English, m_Code)) {
        out = complements::RowWord(English, m_Code);
        // A table row shows its bare word unless final is set, while a literal 124 gets its
        // placeholder either way. The case -1 is neither the dative 102 nor the possessive 103.
        if (final) {
          CString placeholder;
          GetTextForCode(0, 100, -1, restriction, placeholder);
          out += " " + placeholder;
        }
      }
      return out;
  }
}

CString& CEnglishFillerValue::GetTypeLabel(CString& out) {
  // All table rows share the label of the literal preposition, so the label list needs no entry
  // per row.
  out = LabelOfCode(EnglishTypeLabels, complements::IsRow(English, m_Code) ? 124 : m_Code);
  return out;
}

int CEnglishPartTypeValue::ParseKeyword(const char* keyword) {
  return complements::ParseTypeKeyword(English, *this, keyword);
}
CString CEnglishPartTypeValue::GetNotation() { return complements::TypeNotation(English, *this); }

CPartValue* CEnglishPartTypeValueList::NewValue(int code, const CString& text) {
  return new CEnglishPartTypeValue(code, text);
}
CPartValue* CEnglishPartTypeValueList::NewParsedValue(int, const char* keyword) {
  return new CEnglishPartTypeValue(keyword);
}
CPartValue* CEnglishFillerValueList::NewValue(int code, const CString& text) {
  return new CEnglishFillerValue(code, text);
}
// The code argument is ignored; the notation alone decides which code the new value gets.
CPartValue* CEnglishFillerValueList::NewParsedValue(int, const char* notation) {
  return new CEnglishFillerValue(notation);
}
