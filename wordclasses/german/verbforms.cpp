// Forms and participles of German verbs: the strong table first, the weak rules otherwise.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/grammartext.h"
#include "wordclasses/german/verbtables.h"

namespace {

using germantext::Equal;
using germantext::kBuffer;
using germantext::Put;
// Lets a prefix passed as null be joined like an empty one.
const char* Or(const char* s) { return s ? s : ""; }

// The lists end with an empty string, not with a null pointer; without it the loop would run past
// the end.
bool InList(const char* const* list, const char* word) {
  for (; **list; ++list)
    if (Equal(*list, word)) return true;
  return false;
}

// The first entry of the "et" list that ends text, or null.
const char* EtEnding(const std::string& text) {
  // The entry itself is returned because GetWeakParticiple chooses the imperative by it; where
  // several endings fit, the order of the list decides.
  for (const char* const* e = EtEndingList; **e; ++e)
    if (lextext::EndsWith(text, *e)) return *e;
  return nullptr;
}

// The row that applies, or -1.
int FindStrongRow(const char* inseparable, const char* baseVerb, int strong) {
  // "0" stands for a verb without inseparable prefix, so a row can be limited to the bare verb. A
  // row with an empty prefix fits with or without one.
  const char* key = inseparable && *inseparable ? inseparable : "0";
  // The bisection needs the table in strcmp order of the infinitives. Several rows may share an
  // infinitive and differ in prefix, and the hit can be any of them.
  int low = 0, high = StrongVerbRows - 1, m = -1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = std::strcmp(baseVerb, StrongVerbTable[mid].infinitive);
    if (c == 0) {
      m = mid;
      break;
    }
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  if (m < 0) return -1;
  // A row marked weakToo applies only when the caller asks for the strong reading with strong
  // equal to 1.
  auto fits = [&](int i) {
    const StrongVerb& r = StrongVerbTable[i];
    return (!r.prefix[0] || Equal(r.prefix, key)) && (r.weakToo != 1 || strong == 1);
  };
  const StrongVerb& row = StrongVerbTable[m];
  if (!row.prefix[0] || Equal(row.prefix, key)) return row.weakToo == 1 && strong != 1 ? -1 : m;
  for (int i = m - 1; i >= 0 && Equal(StrongVerbTable[i].infinitive, baseVerb); --i)
    if (fits(i)) return i;
  for (int i = m + 1; i < StrongVerbRows - 1 && Equal(StrongVerbTable[i].infinitive, baseVerb); ++i)
    if (fits(i)) return i;
  return -1;
}

}  // namespace

int CGermanGrammar::IsDoubleParticipleVerb(const char* baseVerb) {
  return baseVerb && InList(DoubleParticipleVerbs, baseVerb) ? 1 : 0;
}

int CGermanGrammar::IsNoGeVerb(const char* baseVerb) {
  if (!baseVerb) return 0;
  // A verb on the exception list is not yet decided here: it can still be named in NoGeVerbList.
  if (lextext::EndsWith(baseVerb, "ieren") && !InList(IerenExceptionList, baseVerb)) return 1;
  return InList(NoGeVerbList, baseVerb) ? 1 : 0;
}

int CGermanGrammar::IsGeAfterPrefix(const char* prefix) {
  if (!prefix) return 0;
  // The table is in byte order of the prefix, each prefix once: bisected.
  const VerbPrefixKind* const end = std::end(VerbPrefixKindTable);
  // The search gives the first row not below the prefix, which may be another prefix or the end,
  // hence the tests before the answer.
  const VerbPrefixKind* const row = std::lower_bound(
      std::begin(VerbPrefixKindTable), end, prefix,
      [](const VerbPrefixKind& r, const char* p) { return std::strcmp(r.prefix, p) < 0; });
  return row != end && row->kind == 4 && Equal(row->prefix, prefix) ? 1 : 0;
}

// Returns 1 as soon as a row applies, even if some of its cells are empty. The buffer for an empty
// cell is left untouched, so a caller that reads it must have set it beforehand. The separable
// part goes into the participle only.
int CGermanGrammar::LookupStrongVerb(const char* separable, const char* inseparable,
                                     const char* baseVerb, int strong, char* present3, char* past,
                                     char* subjunctive, char* imperative, char* participle) {
  if (!baseVerb) return 0;
  const int row = FindStrongRow(inseparable, baseVerb, strong);
  if (row < 0) return 0;
  const StrongVerb& r = StrongVerbTable[row];
  const std::string insep = Or(inseparable);
  if (r.present3[0]) Put(present3, insep + r.present3);
  if (r.past[0]) Put(past, insep + r.past);
  if (r.subjunctive[0]) Put(subjunctive, insep + r.subjunctive);
  if (r.imperative[0]) Put(imperative, insep + r.imperative);
  if (r.participle[0]) {
    // A cell holds the participle without "ge", and a leading "0+" says that none is to be added.
    // A cell "gangen" with separable "aus" gives "ausgegangen"; an inseparable prefix takes the
    // place of the "ge", unless IsGeAfterPrefix asks for one after it.
    const bool noGe = std::strncmp(r.participle, "0+", 2) == 0;
    std::string p = Or(separable);
    if (!insep.empty())
      p += insep;
    else if (!noGe)
      p += "ge";
    if (IsGeAfterPrefix(insep.c_str())) p += "ge";
    p += r.participle + (noGe ? 2 : 0);
    Put(participle, p);
  }
  return 1;
}

// Works by rule alone and writes all five forms. With no "et" ending, "machen" gives "macht",
// "machte" twice, "mach(e)" and "gemacht", or "abgemacht" with separable "ab".
void CGermanGrammar::GetWeakParticiple(const char* separable, const char* inseparable,
                                       const char* baseVerb, char* present3, char* past,
                                       char* subjunctive, char* imperative, char* participle) {
  std::string stem = Or(baseVerb);
  // "knien" loses only its "n", since the "e" belongs to the stem: "knie" gives "kniet", not
  // "knit".
  if (lextext::EndsWith(stem, "en") && stem != "knien")
    stem.resize(stem.size() - 2);
  else if (lextext::EndsWith(stem, "n"))
    stem.resize(stem.size() - 1);
  const std::string insep = Or(inseparable);
  const std::string buf = insep + stem;
  if (const char* et = EtEnding(buf)) {
    Put(present3, buf + "et");
    Put(past, buf + "ete");
    Put(subjunctive, buf + "ete");
    Put(imperative, buf + (Equal(et, "t") || Equal(et, "d") ? "(e)" : "e"));
  } else {
    Put(present3, buf + "t");
    Put(past, buf + "te");
    Put(subjunctive, buf + "te");
    Put(imperative, buf + (lextext::EndsWith(buf, "ss") ? "e" : "(e)"));
  }
  const std::string sep = Or(separable);
  std::string p;
  // This test comes first because such a verb takes no "ge" even without an inseparable prefix:
  // "studieren" gives "studiert", and "einstudiert" with separable "ein".
  if (IsNoGeVerb(baseVerb))
    p = sep + insep + stem;
  else if (insep.empty())
    p = sep + "ge" + stem;
  else if (IsGeAfterPrefix(insep.c_str()))
    p = sep + insep + "ge" + stem;
  else
    p = sep + insep + stem;
  // The ending is looked up anew on the whole participle, because the letters before the stem can
  // differ from those in buf.
  Put(participle, p + (EtEnding(p) ? "et" : "t"));
}

// The two ways are not mixed: once a strong row applies, its empty cells are not filled by the
// weak rules.
void CGermanGrammar::GetVerbForms(const char* separable, const char* inseparable,
                                  const char* baseVerb, int strong, char* present3, char* past,
                                  char* subjunctive, char* imperative, char* participle) {
  if (!LookupStrongVerb(separable, inseparable, baseVerb, strong, present3, past, subjunctive,
                        imperative, participle))
    GetWeakParticiple(separable, inseparable, baseVerb, present3, past, subjunctive, imperative,
                      participle);
}

void CGermanGrammar::GetPastParticiple(const char* separable, const char* inseparable,
                                       const char* baseVerb, int strong, char* participle,
                                       char* secondParticiple) {
  // Emptied first, because a strong row without a participle writes nothing here.
  participle[0] = '\0';
  if (secondParticiple) secondParticiple[0] = '\0';
  char a[kBuffer], b[kBuffer], c[kBuffer], d[kBuffer];
  if (LookupStrongVerb(separable, inseparable, baseVerb, strong, a, b, c, d, participle)) {
    // A second participle arises only beside a strong one; in the other cases secondParticiple
    // stays empty. The caller may pass null for it.
    if (secondParticiple && IsDoubleParticipleVerb(baseVerb))
      GetWeakParticiple(separable, inseparable, baseVerb, a, b, c, d, secondParticiple);
  } else {
    GetWeakParticiple(separable, inseparable, baseVerb, a, b, c, d, participle);
  }
}

int CGermanGrammar::IsStrongVerb(CString verb, CString separable, CString secondSeparable,
                                 CString inseparable, int strong) {
  // The prefixes are cut off by length without comparing letters, so they must be those of this
  // verb, in this order. "vorbereiten" with "vor" and "be" loses three and two letters and leaves
  // "reiten".
  CString rest = verb;
  for (const CString* p : {&separable, &secondSeparable, &inseparable})
    rest = rest.Mid(std::min(p->GetLength(), rest.GetLength()));
  CString sep = separable;
  if (!secondSeparable.IsEmpty()) sep += " " + secondSeparable;
  // A weak verb whose letters hold a strong one behind a prefix (bereiten, vorbereiten) takes
  // the strong reading only when it is asked for.
  if (strong != 1 && (InList(WeakReadingList, verb) || InList(WeakReadingList, inseparable + rest)))
    return 0;
  // The forms are thrown away; only whether a row applies matters.
  char f[5][kBuffer];
  return LookupStrongVerb(sep, inseparable.IsEmpty() ? nullptr : inseparable.GetString(), rest,
                          strong, f[0], f[1], f[2], f[3], f[4]);
}

int CGermanGrammar::ParticipleFromStem(CString& out, CString stem, CString separable,
                                       CString inseparable, int strong, int preferSecond) {
  out.Empty();
  CString infinitive;
  // The infinitive is limited in length before it goes into the fixed buffers below.
  if (!InfinitiveFromStem(infinitive, stem) || infinitive.GetLength() >= 180) return 0;
  char first[kBuffer], second[kBuffer];
  GetPastParticiple(separable, inseparable.IsEmpty() ? nullptr : inseparable.GetString(),
                    infinitive, strong, first, second);
  // Falls back to the first participle when the verb has no second one.
  out = preferSecond && second[0] ? second : first;
  return out.IsEmpty() ? 0 : 1;
}

int CGermanGrammar::PastTenseFromStem(CString& out, CString stem, CString separable,
                                      CString inseparable, int strong, int weakOnly) {
  out.Empty();
  CString infinitive;
  if (!InfinitiveFromStem(infinitive, stem) || infinitive.GetLength() >= 180) return 0;
  // Zeroed because a strong row may leave the past unwritten; out is then empty and the answer 0.
  char f[5][kBuffer] = {};
  const char* insep = inseparable.IsEmpty() ? nullptr : inseparable.GetString();
  if (weakOnly)
    GetWeakParticiple(separable, insep, infinitive, f[0], f[1], f[2], f[3], f[4]);
  else
    GetVerbForms(separable, insep, infinitive, strong, f[0], f[1], f[2], f[3], f[4]);
  out = f[1];
  // In the past tense the separable part stands behind the verb: "machte" with "auf" becomes
  // "machte auf".
  if (!out.IsEmpty() && !separable.IsEmpty()) out += " " + separable;
  return out.IsEmpty() ? 0 : 1;
}

// Chooses between "n" and "en" from the last letters of the stem. An empty stem gives 0 and leaves
// out as it was.
int CGermanGrammar::InfinitiveFromStem(CString& out, CString stem) {
  if (stem.IsEmpty()) return 0;
  if (stem == "sei") {
    out = "sein";
    return 1;
  }
  const std::string s = stem.str();
  const char* ending;
  if (s == "tu")
    ending = "n";
  else if (s == "scher")
    ending = "en";
  else if (!lextext::EndsWith(s, "e") && !lextext::EndsWith(s, "el") && !lextext::EndsWith(s, "er"))
    ending = "en";
  else {
    const auto at = [&](std::size_t back) -> char {
      return s.size() >= back ? s[s.size() - back] : 'a';  // missing: a vowel other than i
    };
    const char c3 = at(3), c4 = at(4);
    // The test for zero is needed because strchr also finds the terminating null of its string.
    const auto vowel = [](char c) { return c && std::strchr("aeiou\xE4\xF6\xFCy", c); };
    if (vowel(c3) || c3 == 'w') {
      // c3 and c4 are the letters before a final "el" or "er". "spiel" has "p" and "i" there and
      // takes "en", "feier" has "e" and "i" and takes "n", as does "trauer" with "a" and "u".
      // After "w" it is "en", as in "erschweren"; after other consonants "n", as in "handeln".
      const bool n = (c3 == 'i' && c4 == 'e') || (vowel(c3) && c3 != 'i' && vowel(c4) && c4 != 'i');
      ending = n ? "n" : "en";
    } else {
      ending = "n";
    }
  }
  out = stem + ending;
  return 1;
}

// Apart from "sein" and the verbs in "en", the last character is dropped whatever it is ("handeln"
// to "handel", "tun" to "tu"), so the caller must pass an infinitive.
int CGermanGrammar::StemFromInfinitive(CString infinitive, CString& out) {
  if (infinitive.IsEmpty()) return 0;
  if (infinitive == "sein")
    out = "sei";
  else if (lextext::EndsWith(infinitive.str(), "en") && infinitive.CompareNoCase("knien") != 0)
    out = infinitive.Left(infinitive.GetLength() - 2);
  else
    out = infinitive.Left(infinitive.GetLength() - 1);
  return 1;
}
