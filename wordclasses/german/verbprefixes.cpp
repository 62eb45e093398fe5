// Splitting a German verb into separable part, inseparable prefix and stem: one analysis
// on the segmenter's solutions and one on the prefix tables; the longer separable part wins.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/grammartext.h"
#include "wordclasses/german/verbtables.h"

namespace {

using germantext::Equal;
using germantext::IsSolutionMark;
using germantext::kBuffer;
using germantext::Put;
using germantext::StartsPart;
using germantext::StartsWith;
const char kLetters[] = "abcdefghijklmnopqrstuvwxyz\xE4\xF6\xFC";

const VerbPrefixKind* FindKind(const char* prefix) {
  int low = 0, high = VerbPrefixKindRows - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = std::strcmp(prefix, VerbPrefixKindTable[mid].prefix);
    if (c == 0) return &VerbPrefixKindTable[mid];
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return nullptr;
}

const DoublePrefix* FindDouble(const std::string& prefix) {
  for (const DoublePrefix* d = DoublePrefixTable; d->prefix[0]; ++d)
    if (prefix == d->prefix) return d;
  return nullptr;
}

constexpr int kLetterCount = sizeof kLetters - 1;

// The first row of the separable prefixes that begin with the letter (index in kLetters),
// or a row of another letter when none does. The table is ordered by letter: where each
// letter's rows begin is found once.
const SeparablePrefix* FirstOfLetter(int letter) {
  struct Starts {
    const SeparablePrefix* at[kLetterCount + 1];
    Starts() {
      const SeparablePrefix* p = SeparablePrefixTable;
      for (int l = 0; l <= kLetterCount; ++l) {
        while (p->letter >= 0 && p->letter < l) ++p;
        at[l] = p;
      }
    }
  };
  static const Starts starts;
  return starts.at[letter >= 0 && letter < kLetterCount ? letter : kLetterCount];
}

// The row naming the verb as an inseparable prefix and stem, though its first letters read
// as a separable part (umarmen, beinhalten), or null.
const PseudoPrefix* InseparableReading(const std::string& verb) {
  for (const PseudoPrefix* p = InseparableReadingTable; p->prefix[0]; ++p) {
    const std::size_t length = std::strlen(p->beginning);
    if (verb.compare(0, length, p->beginning) != 0) continue;
    const std::string_view ending = std::string_view(verb).substr(std::min(length, verb.size()));
    if (ending == "n" || ending == "en") return p;
  }
  return nullptr;
}

// The verb without the word written before it with "-" or "/" ("Auto-anfahren"), and that
// word with its mark.
std::pair<std::string, std::string> CutHead(const std::string& verb) {
  const std::size_t cut = verb.find_last_of("-/");
  if (cut == std::string::npos) return {"", verb};
  return {verb.substr(0, cut + 1), verb.substr(cut + 1)};
}

bool IsIerenException(const std::string& s) {
  for (const char* const* e = IerenExceptionList; **e; ++e)
    if (s == *e) return true;
  return false;
}

}  // namespace

void CGermanGrammar::ThirdPersonFromInfinitive(const char* infinitive, char* out) {
  const std::string inf = infinitive;
  if (!lextext::EndsWith(inf, "sein") && !lextext::EndsWith(inf, "tun"))
    for (const EndingPair* r = ThirdPersonEndingTable; r->infinitive[0]; ++r)
      if (lextext::EndsWith(inf, r->infinitive)) {
        Put(out, inf.substr(0, inf.size() - std::strlen(r->infinitive)) + r->form);
        return;
      }
  Put(out, inf);
}

int CGermanGrammar::LetterIndex(int ch) {
  const char c = static_cast<char>(ch);
  const char* at = c ? std::strchr(kLetters, c) : nullptr;
  return at ? static_cast<int>(at - kLetters) : -1;
}

int CGermanGrammar::FindSeparablePrefix(CString text, int exact) {
  const int letter = text.IsEmpty() ? -1 : LetterIndex(text[0]);
  if (letter < 0) return 0;
  for (const SeparablePrefix* p = FirstOfLetter(letter); p->letter == letter; ++p)
    if (exact ? text == p->prefix : StartsWith(text.str(), p->prefix)) return 1;
  return 0;
}

int CGermanGrammar::IsInseparablePrefix(CString text) {
  for (const char* const* p = InseparablePrefixList; **p; ++p)
    if (StartsWith(text.str(), *p)) return 1;
  return 0;
}

int CGermanGrammar::AnalyseVerbByTables(const char* verb, char* separable, char* secondSeparable,
                                        char* inseparable) {
  separable[0] = secondSeparable[0] = inseparable[0] = '\0';
  auto [head, text] = CutHead(verb);
  if (const PseudoPrefix* reading = InseparableReading(text)) {
    Put(inseparable, head + reading->prefix);
    return 1;
  }
  int found = 0;
  const int letter = text.empty() ? -1 : LetterIndex(text[0]);
  if (letter >= 0)
    for (const SeparablePrefix* p = FirstOfLetter(letter); p->letter == letter; ++p)
      if (StartsWith(text, p->prefix) && text.size() >= std::strlen(p->prefix) + 3) {
        if (const DoublePrefix* d = FindDouble(p->prefix)) {
          Put(separable, d->first);
          Put(secondSeparable, d->second);
        } else {
          Put(separable, p->prefix);
        }
        text.erase(0, std::strlen(p->prefix));
        found = 1;
        break;
      }
  for (int i = 0; InseparablePrefixList[i][0]; ++i) {
    const char* prefix = InseparablePrefixList[i];
    if (!StartsWith(text, prefix) || text.size() < std::strlen(prefix) + 3) continue;
    for (const PseudoPrefix* p = PseudoPrefixTable; p->prefix[0]; ++p)
      if (Equal(p->prefix, prefix) &&
          (text == std::string(p->beginning) + "n" || text == std::string(p->beginning) + "en"))
        return found;  // the letters belong to the stem: the analysis ends here
    Put(inseparable, prefix);
    found = 1;
    break;
  }
  if (!head.empty() && found) {
    char* target = separable[0] ? separable : inseparable;
    Put(target, head + target);
  }
  return found;
}

int CGermanGrammar::ClassifyPrefixPart(const char* solution, const char* part, char* inseparable) {
  const VerbPrefixKind* row = FindKind(part);
  if (!row) return 0;
  const std::string sol = solution;
  // S: the last segment, between the last of = ( ) # and the final character.
  const std::size_t mark = sol.find_last_of("=()#");
  const std::size_t from = mark == std::string::npos ? 0 : mark + 1;
  std::string s = sol.size() > from ? sol.substr(from, sol.size() - 1 - from) : std::string();
  std::string letters;
  for (const char c : s)
    if (!IsSolutionMark(c)) letters += c;
  s = letters;
  if (lextext::EndsWith(s, "t")) s = s.substr(0, s.size() - 1) + "en";
  const auto append = [&] {
    std::string text = inseparable;
    text += row->replacement[0] ? row->replacement : row->prefix;
    Put(inseparable, text);
  };
  switch (row->kind) {
    case 2: {
      const std::string before =
          mark != std::string::npos && mark >= 4 ? sol.substr(mark - 4, 4) : "";
      const bool early = mark != std::string::npos && mark < 5;
      if (s == "lieren") return early || before == "+ver" ? 1 : 0;
      if (s == "zieren") return early || (before != "+aus" && before != "+ver") ? 1 : 0;
      if (IsIerenException(s)) return 0;
      return lextext::EndsWith(s, "ieren") ? 1 : 0;
    }
    case 3:
    case 4: {
      if (Equal(part, "hinter")) {
        const std::size_t at = sol.find("hinter");
        if (at != std::string::npos && at + 6 < sol.size() && sol[at + 6] == '+') return 0;
      }
      append();
      return 1;
    }
    case 5:
      if (!(lextext::EndsWith(s, "ieren") && !IsIerenException(s))) append();
      return 1;
    default:
      return 1;
  }
}

int CGermanGrammar::AnalyseVerbBySegments(const char* verb, char* separable, char* secondSeparable,
                                          char* inseparable, char* baseStem) {
  separable[0] = secondSeparable[0] = inseparable[0] = baseStem[0] = '\0';
  char third[kBuffer];
  ThirdPersonFromInfinitive(verb, third);
  // Each candidate is segmented once for both passes: the analysis of a word does not change.
  struct Segmentations {
    CGermanGrammar& grammar;
    SegmentationNode* list;
    ~Segmentations() { grammar.FreeSegmentations(list); }
  };
  Segmentations segmented[2] = {{*this, nullptr}, {*this, nullptr}};
  SegmentWord(&segmented[0].list, verb);
  // The third person is segmented only when the infinitive did not settle it in the first
  // pass, as it usually does for a verb with a prefix.
  bool thirdSegmented = false;
  for (int pass = 0; pass < 2; ++pass)
    for (Segmentations& candidate : segmented) {
      if (&candidate == &segmented[1] && !thirdSegmented) {
        SegmentWord(&candidate.list, third);
        thirdSegmented = true;
      }
      for (SegmentationNode* node = candidate.list; node; node = node->next) {
        const std::string sol = node->solution;
        if (sol.size() < 2 || sol[0] == '?') continue;
        if (!lextext::EndsWith(sol, "%t") && !lextext::EndsWith(sol, "%et") &&
            !lextext::EndsWith(sol, "%n") && !lextext::EndsWith(sol, "%en"))
          continue;
        if (pass == 0) {
          std::string first;
          for (std::size_t i = 1; i < sol.size() && !StartsPart(sol[i]); ++i) first += sol[i];
          if (!FindSeparablePrefix(first.c_str(), 0) && !IsInseparablePrefix(first.c_str()))
            continue;
        }
        int stemMarks = 0;
        for (const char c : sol) stemMarks += c == '=' || c == '(' || c == ')';
        const bool byStems = stemMarks >= 2;
        if (!byStems && !std::strchr("+\"<", sol[0])) continue;
        // The first part, up to the part-starting mark after the first stem mark (by stems)
        // or up to the first mark of any kind.
        std::size_t i = 1;
        std::string part;
        if (byStems) {
          const std::size_t firstStem = sol.find_first_of("=()");
          for (; i < sol.size(); ++i) {
            if (i > firstStem && StartsPart(sol[i])) break;
            if (!IsSolutionMark(sol[i])) part += sol[i];
          }
        } else {
          for (; i < sol.size() && !IsSolutionMark(sol[i]); ++i) part += sol[i];
        }
        std::string sep;
        bool insepSeen = false;
        if (ClassifyPrefixPart(node->solution, part.c_str(), inseparable) == 0)
          sep = part;
        else
          insepSeen = true;
        while (i < sol.size() && std::strchr("+\"<", sol[i])) {
          std::string next;
          for (++i; i < sol.size() && !IsSolutionMark(sol[i]); ++i) next += sol[i];
          if (insepSeen) break;
          if (ClassifyPrefixPart(node->solution, next.c_str(), inseparable) == 0)
            sep += next;
          else
            insepSeen = true;
        }
        std::string stem;
        for (++i; i < sol.size() && !IsSolutionMark(sol[i]); ++i) stem += sol[i];
        Put(baseStem, stem);
        if (const DoublePrefix* d = FindDouble(sep)) {
          Put(separable, d->first);
          Put(secondSeparable, d->second);
        } else {
          Put(separable, sep);
        }
        return 1;
      }
    }
  return 0;
}

void CGermanGrammar::SplitVerbPrefix(const char* verb, char* separable, char* secondSeparable,
                                     char* inseparable, char* baseStem) {
  char s[kBuffer], s2[kBuffer], in[kBuffer];
  // The segmenter reads a separable part in these too (+um=arm%en, +bein=halt%en): the
  // tables' inseparable reading holds.
  if (InseparableReading(CutHead(verb).second)) {
    AnalyseVerbByTables(verb, separable, secondSeparable, inseparable);
    baseStem[0] = '\0';
    return;
  }
  const int bySegments =
      AnalyseVerbBySegments(verb, separable, secondSeparable, inseparable, baseStem);
  const int byTables = AnalyseVerbByTables(verb, s, s2, in);
  if (!byTables) return;
  if (!bySegments || std::strlen(s) > std::strlen(separable)) {
    Put(separable, s);
    Put(secondSeparable, s2);
    Put(inseparable, in);
    baseStem[0] = '\0';
    return;
  }
  // The segmenter may read a verb with an inseparable prefix as one stem after the same
  // separable part ("+vor=erledig%en"): the tables' prefix of that stem holds, as it does for
  // the verb alone, so that no "ge" comes before it (vorerledigt).
  const std::size_t prefix = std::strlen(in);
  if (separable[0] && !inseparable[0] && prefix > 0 && Equal(s, separable) &&
      Equal(s2, secondSeparable) && StartsWith(baseStem, in) &&
      std::strlen(baseStem) >= prefix + 3) {
    Put(inseparable, in);
    Put(baseStem, std::string(baseStem + prefix));
  }
}

CString CGermanGrammar::AnalyseVerb(CString verb, CString& separable, CString& secondSeparable,
                                    CString& inseparable, CString& stem) {
  separable.Empty();
  secondSeparable.Empty();
  inseparable.Empty();
  stem.Empty();
  if (verb.IsEmpty() || verb.GetLength() >= static_cast<int>(kBuffer)) return stem;
  char a[kBuffer], b[kBuffer], c[kBuffer], d[kBuffer];
  SplitVerbPrefix(verb, a, b, c, d);
  CString rest = verb;
  for (const char* p : {a, b, c})
    rest = rest.Mid(std::min(static_cast<int>(std::strlen(p)), rest.GetLength()));
  StemFromInfinitive(rest, stem);
  if (d[0] && static_cast<int>(std::strlen(d)) == stem.GetLength() + 1) stem = d;
  separable = a;
  secondSeparable = b;
  inseparable = c;
  while (stem.GetLength() < 2) {
    CString* back = !secondSeparable.IsEmpty() ? &secondSeparable
                    : !separable.IsEmpty()     ? &separable
                    : !inseparable.IsEmpty()   ? &inseparable
                                               : nullptr;
    if (!back) break;
    stem = *back + stem;
    back->Empty();
  }
  return stem;
}
