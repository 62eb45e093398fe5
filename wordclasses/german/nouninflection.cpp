// The four shown forms of a German noun from its class, and the class from typed forms.
#include <cstring>

#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/grammartext.h"

namespace {

// Builds the nominative and genitive singular and the nominative and dative plural of a noun from
// a row of the class table, and finds the class back from typed forms. GetNounForms is the way in
// for display: it takes or guesses a class, lets InflectNoun pick the row and ApplyFormRule build
// each form, then falls back to a default class or the bare lemma. In the other direction
// FindNounClassForForms walks the same table and tests each row with FormMatchesRule. Row order
// matters both ways, since the first fitting row is taken.
constexpr int kBuffer = static_cast<int>(germantext::kBuffer);
constexpr int kMaxLemma = 189;  // room for the longest ending, "mann(e)s"

bool IsEnd(const char* e) { return !e || std::strcmp(e, "-") == 0; }
using germantext::Equal;
using germantext::Put;
using germantext::StartsWith;

}  // namespace

// Changes the rightmost a, o or u, in either case, and answers 0 with the text merely copied when
// there is none. Source and dest may be the same buffer.
int CGermanGrammar::ApplyUmlaut(char* dest, const char* source) {
  if (dest != source) std::memmove(dest, source, std::strlen(source) + 1);
  const int len = static_cast<int>(std::strlen(dest));
  int pos = -1;
  for (const char v : {'a', 'A', 'o', 'O', 'u', 'U'}) {
    int at = -1;
    for (int i = len - 1; i >= 0; --i)
      if (dest[i] == v) {
        at = i;
        break;
      }
    // For a double a the first one is chosen, so that the second can be erased below: "Saal"
    // becomes "Säl".
    if (v == 'a' && at > 0 && dest[at - 1] == 'a') --at;
    if (at > pos) pos = at;
  }
  if (pos < 0) return 0;
  auto erase = [&](int i) { std::memmove(dest + i, dest + i + 1, std::strlen(dest + i)); };
  // A capital double vowel shrinks as well: in "Aal" the small a is erased and the capital
  // changed, giving "Äl". For "au" the mark belongs on the a, so "Haus" steps back from u and
  // becomes "Häus".
  if (dest[pos] == 'a') {
    if (dest[pos + 1] == 'a') {
      erase(pos + 1);
    } else if (pos > 0 && dest[pos - 1] == 'A') {
      erase(pos);
      --pos;
    }
  } else if ((dest[pos] == 'u') && pos > 0 && (dest[pos - 1] == 'a' || dest[pos - 1] == 'A')) {
    --pos;
  }
  switch (dest[pos]) {
    case 'a':
      dest[pos] = '\xE4';
      break;
    case 'A':
      dest[pos] = '\xC4';
      break;
    case 'o':
      dest[pos] = '\xF6';
      break;
    case 'O':
      dest[pos] = '\xD6';
      break;
    case 'u':
      dest[pos] = '\xFC';
      break;
    case 'U':
      dest[pos] = '\xDC';
      break;
  }
  return 1;
}

// Cuts the first listed ending that fits and answers its index, or -1 with the word unchanged.
// ApplyFormRule uses that index to take the ending at the same place in the other form's list.
int CGermanGrammar::StripNominativeEnding(char* word, GermanNounFormRule nominativeRule) {
  for (int i = 0; i < 10 && !IsEnd(nominativeRule.endings[i]); ++i) {
    const char* e = nominativeRule.endings[i];
    if (EndsWith(word, e)) {
      word[std::strlen(word) - std::strlen(e)] = '\0';
      return i;
    }
  }
  return -1;
}

// Builds one form: umlaut first, then the nominative ending is cut in replace mode, then an ending
// is chosen by the last letters left. A form the class lacks gives an empty text and still answers
// 1; 0 means the lemma has none of the nominative endings that the class requires.
int CGermanGrammar::ApplyFormRule(const char* classCode, char* out, const char* lemma,
                                  GermanNounFormRule rule, GermanNounFormRule nominativeRule) {
  if (!rule.present) {
    out[0] = '\0';
    return 1;
  }
  char copy[kBuffer + 10];
  Put(copy, lemma);
  if (rule.flags & kNounRuleUmlaut) ApplyUmlaut(copy, copy);
  int p = -1;
  const bool adf = Equal(classCode, "adf");
  if ((rule.flags & kNounRuleReplace) && !adf) {
    p = StripNominativeEnding(copy, nominativeRule);
    if (p < 0 && classCode && *classCode) return 0;
  } else if (adf && EndsWith(copy, "e")) {
    copy[std::strlen(copy) - 1] = '\0';
  }
  const int n = static_cast<int>(std::strlen(copy));
  const char last = n > 0 ? copy[n - 1] : '\0';
  const char prev = n > 1 ? copy[n - 2] : '\0';
  const char* k = rule.endings[0] ? rule.endings[0] : "-";
  const bool replace = rule.flags & kNounRuleReplace;
  const char* add = "";
  // The order of these cases matters. "(e)s" gives "Hauses" after s but stays as written in
  // "Tag(e)s"; "en" shrinks to "n" in "Blumen" and "Schwestern". Replace mode keeps the full "en"
  // after e: "Museum" without "um" is "Muse", and must become "Museen". The extra test of last is
  // there because strchr also finds the terminator.
  if ((Equal(k, "s") || Equal(k, "(e)s")) && std::strchr("zxs\xDF", last) && last)
    add = "es";
  else if ((Equal(k, "s") || Equal(k, "(e)s")) && last == 'e')
    add = "s";
  else if ((Equal(k, "n") || Equal(k, "(e)n")) && last == 'n')
    add = "en";
  else if ((Equal(k, "en") || Equal(k, "(e)n")) &&
           ((!replace && last == 'e') || ((last == 'r' || last == 'l') && prev == 'e')))
    add = "n";
  else if (Equal(k, "") && rule.endings[1] && rule.endings[1][0] == 'n' && last != 'n')
    add = "n";
  else if (p >= 0 && rule.endings[p] && !Equal(rule.endings[p], "-"))
    add = rule.endings[p];
  else if (!Equal(k, "-"))
    add = k;
  std::strncat(copy, add, sizeof copy - std::strlen(copy) - 1);
  Put(out, copy);
  return 1;
}

// Answers 0 when the input is refused or no row has this gender and code, 1 when there is no
// nominative plural or no row accepts the lemma, 2 when only the nominative singular is lacking,
// and 3 otherwise. The four buffers are emptied first, so they are readable after every answer.
short CGermanGrammar::InflectNoun(char* nomSg, char* genSg, char* nomPl, char* datPl,
                                  const char* lemma, int genderClass, const char* classCode,
                                  const char* givenPlural) {
  for (char* b : {nomSg, genSg, nomPl, datPl}) b[0] = '\0';
  if (!lemma || !classCode || std::strlen(lemma) > kMaxLemma) return 0;
  const int effective = genderClass != 0 && StartsWith(classCode, "nurpl") ? 0 : genderClass;
  const GermanNounClass* table = GermanNounClassTable();
  // The gender is compared before the code: most rows differ in it, and the scan runs for
  // every noun shown.
  const auto isEnd = [](const GermanNounClass& r) {
    return r.classCode[0] == '-' && r.classCode[1] == '\0';
  };
  const auto matches = [&](const GermanNounClass& r) {
    return r.genderClass == effective && Equal(r.classCode, classCode);
  };
  int row = 0;
  for (; !isEnd(table[row]); ++row)
    if (matches(table[row])) break;
  if (isEnd(table[row])) return 0;
  short status = 3;
  if (table[row].rules[0].present) {
    // Several rows may share gender and code and differ in their nominative ending. The scan moves
    // on until one accepts the lemma, and that row then supplies the other forms too.
    for (;; ++row) {
      if (isEnd(table[row])) {
        for (char* b : {nomSg, genSg, nomPl, datPl}) b[0] = '\0';
        return 1;
      }
      if (matches(table[row]) &&
          ApplyFormRule(classCode, nomSg, lemma, table[row].rules[0], table[row].rules[0]))
        break;
    }
  } else {
    status = 2;
  }
  const GermanNounClass& r = table[row];
  if (r.rules[1].present) ApplyFormRule(classCode, genSg, lemma, r.rules[1], r.rules[0]);
  if (r.rules[2].present) {
    // A given plural is used unchanged for both plural cases; no dative ending is added to it.
    if (givenPlural)
      Put(nomPl, givenPlural);
    else
      ApplyFormRule(classCode, nomPl, lemma, r.rules[2], r.rules[0]);
  } else {
    status = 1;
  }
  if (r.rules[3].present) {
    if (givenPlural)
      Put(datPl, givenPlural);
    else
      ApplyFormRule(classCode, datPl, lemma, r.rules[3], r.rules[0]);
  }
  return status;
}

// Answers the gender really used, which can differ from the one passed in when it was guessed or
// unknown.
int CGermanGrammar::GetNounForms(const CString& lemma, int genderClass, const CString& classCode,
                                 CString& nomSg, CString& genSg, CString& nomPl, CString& datPl,
                                 int properNoun) {
  char f[4][kBuffer];
  CString code = classCode;
  int gender = genderClass;
  bool done = false;
  if ((gender != 0 || StartsWith(code.view(), "nurpl")) && !code.IsEmpty()) {
    done = InflectNoun(f[0], f[1], f[2], f[3], lemma, gender, code, nullptr) != 0;
  } else {
    int g = 0;
    char guessed[12] = "", compound[kBuffer] = "", extra[kBuffer] = "";
    GuessGender(lemma, &g, guessed, compound, properNoun, extra);
    // The class code is tested rather than the result, because a default guess answers 0 and yet
    // supplies a usable class.
    if (guessed[0]) {
      code = guessed;
      gender = g;
      done = InflectNoun(f[0], f[1], f[2], f[3], lemma, gender, code, nullptr) != 0;
    }
  }
  if (!done) {
    if (gender == 1 || gender == 4)
      code = "c";
    else if (gender == 2)
      code = "f";
    else if (gender == 0)
      code = "nurpl";
    else {
      gender = 1;
      code = "c";
    }
    InflectNoun(f[0], f[1], f[2], f[3], lemma, gender, code, nullptr);
  }
  // One complete pair, singular or plural, is enough to keep the forms, so a plural-only noun
  // keeps its empty singular. Otherwise all four show the lemma, as happens with one too long for
  // InflectNoun.
  if ((!f[0][0] || !f[1][0]) && (!f[2][0] || !f[3][0]))
    for (char* b : f) Put(b, lemma);
  CString* outs[4] = {&nomSg, &genSg, &nomPl, &datPl};
  for (int i = 0; i < 4; ++i) *outs[i] = CapitalizeNoun(f[i]);
  return gender;
}

int CGermanGrammar::IsStemPlusEnding(const char* typed, const char* stem, const char* ending) {
  if (!typed || !stem || !ending) return 0;
  const std::size_t s = std::strlen(stem);
  return std::strncmp(typed, stem, s) == 0 && std::strcmp(typed + s, ending) == 0;
}

// Tests a typed form against a rule without building the form. A form the class lacks must have
// been left empty, and an umlaut rule fails when the base has no vowel to change.
int CGermanGrammar::FormMatchesRule(const char* base, const char* typed,
                                    GermanNounFormRule nominativeRule, GermanNounFormRule rule) {
  if (!rule.present) return typed[0] == '\0';
  char copy[kBuffer + 10];
  Put(copy, base);
  if ((rule.flags & kNounRuleUmlaut) && !ApplyUmlaut(copy, copy)) return 0;
  if ((rule.flags & kNounRuleReplace) && StripNominativeEnding(copy, nominativeRule) < 0) return 0;
  for (int i = 0; i < 10 && rule.endings[i]; ++i) {
    const char* e = rule.endings[i];
    if (e[0] == '-') return 0;
    // A '%' stands for any ending: the typed form need only begin with the base, and in replace
    // mode not even that.
    if (e[0] == '%') return (rule.flags & kNounRuleReplace) || StartsWith(typed, base) ? 1 : 0;
    if (EndsWith(typed, e) && IsStemPlusEnding(typed, copy, e)) return 1;
  }
  return 0;
}

int CGermanGrammar::ClassRowMatchesForms(const char* nomSg, const char* genSg, const char* nomPl,
                                         const char* datPl, int genderClass, char* /*classCode*/,
                                         int row) {
  const GermanNounClass& r = GermanNounClassTable()[row];
  if (r.genderClass != genderClass) return 0;
  if (nomSg[0])
    return FormMatchesRule(nomSg, genSg, r.rules[0], r.rules[1]) &&
           FormMatchesRule(nomSg, nomPl, r.rules[0], r.rules[2]) &&
           FormMatchesRule(nomSg, datPl, r.rules[0], r.rules[3]);
  // Without a nominative singular the nominative plural serves as the base, so the plural rule is
  // tested on that form itself.
  return FormMatchesRule("", genSg, r.rules[0], r.rules[1]) &&
         FormMatchesRule(nomPl, nomPl, r.rules[0], r.rules[2]) &&
         FormMatchesRule(nomPl, datPl, r.rules[0], r.rules[3]);
}

void CGermanGrammar::FindNounClassForForms(const char* nomSg, const char* genSg, const char* nomPl,
                                           const char* datPl, int genderClass, char* classCode,
                                           int properNoun) {
  if (!nomSg || !genSg || !nomPl || !datPl || !classCode) return;
  // With both singular forms empty the noun counts as plural only, whatever gender was passed.
  const int effective = !nomSg[0] && !genSg[0] ? 0 : genderClass;
  classCode[0] = '\0';
  const GermanNounClass* table = GermanNounClassTable();
  for (int row = 0; !Equal(table[row].classCode, "-"); ++row) {
    // Codes beginning with 'm' are open to proper nouns only.
    if (!properNoun && table[row].classCode[0] == 'm') continue;
    if (effective == 1 && Equal(table[row].classCode, "x55") && !std::strstr(nomSg, "mann"))
      continue;
    if (ClassRowMatchesForms(nomSg, genSg, nomPl, datPl, effective, classCode, row)) {
      std::strcpy(classCode, table[row].classCode);
      return;
    }
  }
}

// The code must exist for this very gender, except that codes beginning with "nurpl" are looked up
// under gender 0, as in InflectNoun.
int CGermanGrammar::CheckNounClassCode(int genderClass, CString classCode) {
  const int g = StartsWith(classCode.view(), "nurpl") ? 0 : genderClass;
  const GermanNounClass* table = GermanNounClassTable();
  for (int row = 0; !Equal(table[row].classCode, "-"); ++row)
    if (table[row].genderClass == g && Equal(table[row].classCode, classCode)) return 1;
  return 0;
}

// Only the first letter: the parts after a hyphen keep the case they were written in
// ("T-shirt", "Dik-dik"), as a line's words must come back as given.
char* CGermanGrammar::CapitalizeNoun(char* text) {
  if (*text != '\0') *text = ToUpperChar(*text);
  return text;
}
