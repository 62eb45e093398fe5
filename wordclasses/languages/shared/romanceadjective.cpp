/*
 * Converts adjectives between their written dictionary forms and the fields of the word object,
 * and proposes base forms for inflected ones. The target parser first cuts off a multiword
 * component, then reads the remaining text as a list or a single form, and last fills the head
 * segment. The form parts are separate records tied to the main part by its key. The candidate
 * generator keeps no state: the caller passes back the stage it was given until an empty candidate
 * comes out.
 */
#include "wordclasses/languages/shared/romanceadjective.h"

#include <cstring>
#include <memory>
#include <new>

#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/adjective.h"
#include "wordclasses/languages/shared/targetnotation.h"

using namespace targetnotation;

namespace romanceadjective {

namespace {

using lextext::PutCut;

template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at the end of the array, so a field filled to its last byte without a
  // terminating zero is still read correctly.
  return std::string(field, strnlen(field, N));
}

// The first component of a " :: " multiword: the text inside its wrapper or quotes.
std::string LeadingComponent(const std::string& before) { return notation::SegmentWord(before); }

}  // namespace

void ParseTargetText(CAdjective& adjective, const transpart& record, CString* feminine,
                     int& preposed) {
  std::string text = FieldText(record.targetText);
  std::string before, after;
  int head = -1;
  if (SplitAt(text, " ::: ", before, after)) {
    // The head segment is added empty to fix its position in front of the component; its text is
    // known only after the list and wrappers are read, and head remembers where to put it.
    head = AddSegment(adjective, "", 1);
    std::string second = after;
    if (StartsWith(second, "'")) {
      second = WithoutQuotes(second);
      second = notation::Undoubled(second);
    }
    AddSegment(adjective, second, 2);
    text = before;
  } else if (SplitAt(text, " :: ", before, after)) {
    // Here the component precedes the head, so it is added first; segment order is the word order.
    AddSegment(adjective, LeadingComponent(before), 2);
    head = AddSegment(adjective, "", 1);
    text = after;
  }
  if (StartsWith(text, "[")) {
    std::string first, rest, second, tail;
    ListHead(text, first, rest);
    ListHead(rest, second, tail);
    // Written only for a bracketed list; for a single form the caller's feminine keeps the value
    // it came with. The quotes go before the doubled apostrophes are reduced, so that a quote is
    // not taken for half of a pair.
    if (feminine != nullptr) {
      if (EndsWith(second, "'")) second.pop_back();
      if (StartsWith(second, "'")) second.erase(0, 1);
      second = notation::Undoubled(second);
      *feminine = second.c_str();
    }
    text = first;
    adjective.m_FormClass = 2;
  } else {
    adjective.m_FormClass = 3;
  }
  // A true result from Clean overrides the class chosen above, so class 1 replaces 2 as well as 3.
  if (Clean(text)) adjective.m_FormClass = 1;
  text = notation::Undoubled(text);
  adjective.m_BaseForm = text.c_str();
  // The final x is tested on the cleaned text, without quotes. A single form such as "heureux"
  // that still has class 3 becomes 4, while classes 1 and 2 are kept even with that ending.
  if (!text.empty() && text.back() == 'x' &&
      (adjective.m_FormClass == 0 || adjective.m_FormClass == 3))
    adjective.m_FormClass = 4;
  if (head >= 0) SetSegmentText(adjective, head, text);
  const std::string features = FieldText(record.features);
  preposed = features.find("xf(prepose_adj)") != std::string::npos ||
                     features.find("adjpre") != std::string::npos ||
                     features.find("xf(prepose_pcs)") != std::string::npos
                 ? 1
                 : 0;
}

// Code 3 has no tag, and ClassTag mirrors this table. A new tag must go into both functions, or a
// class that is written will not read back.
int ClassCode(const std::string& tag, bool withRegular) {
  if (tag == "m") return 1;
  if (tag == "m0") return 2;
  if (tag == "mx") return 4;
  if (tag == "mf") return 5;
  if (tag == "mfsgpl") return 6;
  if (tag == "reg" && withRegular) return 7;
  return 0;
}

const char* ClassTag(int code, bool withRegular) {
  switch (code) {
    case 1:
      return "m";
    case 2:
      return "m0";
    case 4:
      return "mx";
    case 5:
      return "mf";
    case 6:
      return "mfsgpl";
    case 7:
      return withRegular ? "reg" : "";
    default:
      return "";
  }
}

namespace {

// One attached form part, or null when it cannot be made.
sourcepart* NewFormPart(int dictionary, const sourcepart& main, const CString& form,
                        const std::string& quotedMasculine, const char* tag) {
  std::unique_ptr<sourcepart> part(new (std::nothrow) sourcepart);
  if (!part) return nullptr;
  ClearSourcePart(*part);
  // The number is drawn once the memory is there; when none is given, the unique_ptr releases the
  // part on return.
  const int number = AllocSourcePartNumbers(dictionary, 1);
  if (number == -1) return nullptr;
  part->number = number;
  PutCut(part->key, form.str());
  PutCut(part->wordText, quotedMasculine);
  part->type = 21;
  PutCut(part->reference, FieldText(main.key));
  PutCut(part->kind, tag);
  part->segmentCount = 0;
  return part.release();
}

}  // namespace

void MakeFormParts(int dictionary, const sourcepart& main, const CString& masculine,
                   const CString& feminine, bool emptyMasculineQuotes, sourcepart*& first,
                   sourcepart*& second) {
  first = nullptr;
  second = nullptr;
  // Both parts carry the quoted masculine as word text and their own form as key: "beau" and
  // "belle" give the keys beau and belle, each with 'beau'. The feminine part is made even when
  // the masculine one fails.
  const std::string quoted = "'" + masculine.str() + "'";
  if (!masculine.IsEmpty()) first = NewFormPart(dictionary, main, masculine, quoted, "msg");
  if (!feminine.IsEmpty()) {
    const std::string wordText = !masculine.IsEmpty() ? quoted : (emptyMasculineQuotes ? "''" : "");
    second = NewFormPart(dictionary, main, feminine, wordText, "f");
  }
}

namespace {

// A rule cuts removed characters off the form and appends added. It applies at stages up to limit,
// and next is the stage handed back. removed must not exceed the length of the shortest suffix, or
// the subtraction in NextBaseFormCandidate could wrap around, and next must be greater than limit,
// or a search could repeat a stage forever.
struct CandidateRule {
  const char* suffixes[4];
  int removed;
  const char* added;
  int limit;
  int next;
};

// Tried in this order; the first whose suffix ends the form applies.
constexpr CandidateRule kRules[] = {
    {{"aux"}, 3, "al", 1, 2},
    {{"ieure"}, 1, "", 1, 2},
    {{"ieures"}, 2, "", 1, 2},
    {{"euse"}, 2, "r", 1, 2},
    {{"euses"}, 3, "r", 1, 2},
    {{"i\xe8re"}, 3, "er", 1, 2},
    {{"i\xe8res"}, 4, "er", 1, 2},
    {{"gue"}, 2, "", 1, 2},
    {{"gues"}, 3, "", 1, 2},
    {{"elle", "onne", "enne", "ette"}, 2, "", 1, 2},
    {{"elles", "onnes", "ennes", "ettes"}, 3, "", 1, 2},
    {{"ve"}, 2, "f", 1, 2},
    {{"ves"}, 3, "f", 1, 2},
    {{"se"}, 2, "x", 2, 3},
    {{"ses"}, 3, "x", 2, 3},
    {{"e"}, 1, "", 3, 4},
    {{"es"}, 2, "", 3, 4},
    {{"s"}, 1, "", 4, 5},
    {{"x"}, 1, "", 2, 3},
};

// Accented bytes pass unchanged, so an ending with a capital accented letter does not match a rule
// written with the small one.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ending comparison that ignores the case of A-Z only.
bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  if (suffix.size() > text.size()) return false;
  const std::size_t start = text.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (LowerAscii(text[start + i]) != LowerAscii(suffix[i])) return false;
  return true;
}

}  // namespace

int NextBaseFormCandidate(const CString& form, int stage, CString& candidate) {
  const std::string text = form.str();
  if (stage == 0) {
    candidate = form;
    return 1;
  }
  // Each candidate is cut from the original form, not from the one before. "heureuses" gives
  // itself at stage 0, "heureur" at 1, "heureux" at 2, "heureus" at 3, "heureuse" at 4 and the
  // empty end mark at 5. Longer endings must stand before the shorter ones they contain, or "s"
  // would take the form first and skip the other stages.
  for (const CandidateRule& rule : kRules) {
    if (stage > rule.limit) continue;
    for (const char* suffix : rule.suffixes) {
      // Rules with fewer than four suffixes leave the remaining entries null.
      if (suffix == nullptr || !EndsWithIgnoringCase(text, suffix)) continue;
      candidate = (text.substr(0, text.size() - rule.removed) + rule.added).c_str();
      return rule.next;
    }
  }
  candidate.Empty();
  return stage;
}

}  // namespace romanceadjective
