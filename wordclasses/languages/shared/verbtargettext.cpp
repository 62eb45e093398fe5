// The French and Spanish verb target-text parser and the pieces the English one shares.
#include "wordclasses/languages/shared/verbtargettext.h"

#include <cstdlib>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/verb.h"
#include "platform/hostlibs/flexa/flexa.h"

namespace verbtargettext {
namespace {

using lextext::StartsWith;

CMultiwordPart* Segment(const CVerb& verb, int i) {
  return static_cast<CMultiwordPart*>(verb.m_Segments[i]);
}

// The first segment with the head flag, -1 when none.
int HeadIndex(const CVerb& verb) {
  for (int i = 0; i < verb.m_Segments.GetSize(); ++i)
    if ((Segment(verb, i)->m_Flags & 1) != 0) return i;
  return -1;
}

// Whether the features hold word as a feature of their own: between "(", "&" or blanks
// and ")", "&", blanks or the ends, so "xf(etre_verb)" and "xf(ts(x) & etre_verb)" do.
bool HasFeature(const std::string& features, const std::string& word) {
  const auto opens = [](char c) { return c == '(' || c == '&' || c == ' '; };
  const auto closes = [](char c) { return c == ')' || c == '&' || c == ' '; };
  // A rejected hit does not end the search, because a longer word may contain the feature before
  // it appears on its own.
  for (size_t at = features.find(word); at != std::string::npos; at = features.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || opens(features[at - 1])) && (end == features.size() || closes(features[end])))
      return true;
  }
  return false;
}

}  // namespace

// A keyword not listed here is itself the determiner and is returned unchanged. An empty result
// tells the callers to add no determiner segment. extraPossessive may be null.
std::string DeterminerWord(const std::string& keyword, const char* extraPossessive) {
  if (keyword.empty() || keyword == "nildet") return "";
  if (keyword == "detdef") return "the";
  if (keyword == "indef") return "a";
  if (keyword == "an") return "an";
  if (keyword == "nomposs" || keyword == "accposs" || keyword == "datposs" ||
      (extraPossessive != nullptr && keyword == extraPossessive))
    return "one's";
  return keyword;
}

// Call this before appending a segment that belongs after the verb, so that the verb stands first
// as the head. It does nothing once the word has segments, so repeated calls are harmless.
void AddHead(CVerb& verb) {
  if (verb.m_Segments.GetSize() == 0) verb.m_Segments.Add(new CMultiwordPart(verb.m_BaseForm, 1));
}

void AppendSegment(CVerb& verb, const std::string& text, int flags) {
  verb.m_Segments.Add(new CMultiwordPart(CString(text), flags));
}

// NewComplementSlot may return null for a notation; no slot is added then.
void AddComplementSlot(CWord& word, const char* notation) {
  if (CComplementSlot* slot = word.NewComplementSlot(notation)) word.m_Slots.Add(slot);
}

// args is the text behind the opening parenthesis of the feature. 'bath',indef) appends the
// determiner a with 0x4020 and then bath with 0x4000, after the head. With keywordToComma the
// keyword ends at the next comma, or at the parenthesis when there is none.
void AddObject(CVerb& verb, const std::string& args, bool keywordToComma,
               const char* extraPossessive) {
  verb.m_TargetFlags |= 0x40;
  const size_t comma = args.find(',');
  if (comma == std::string::npos) return;
  std::string object = args.substr(0, comma);
  notation::StripWrapper(object, notation::Wrappers::kUiOnly);
  if (!object.empty() && object[0] == '\'') object = notation::Unquoted(object);
  size_t end = keywordToComma ? args.find(',', comma + 1) : std::string::npos;
  if (end == std::string::npos) end = args.find(')', comma + 1);
  if (end == std::string::npos) return;  // a feature cut short adds nothing
  AddHead(verb);
  const std::string keyword = args.substr(comma + 1, end - comma - 1);
  const std::string determiner = DeterminerWord(keyword, extraPossessive);
  if (!determiner.empty()) AppendSegment(verb, determiner, 0x4020);
  AppendSegment(verb, object, 0x4000);
}

// Reads preposition, optional noun and determiner keyword; a second comma shows that a noun is
// present. 'into','account',nildet) appends into and account after the head, and no determiner.
// The early returns come before the first change to the verb, so a rejected feature leaves it
// untouched.
void AddPrepositionalComplement(CVerb& verb, const std::string& args, bool skipKeywordBlanks,
                                const char* extraPossessive) {
  const size_t comma = args.find(',');
  if (comma == std::string::npos) return;
  size_t last = comma;
  std::string noun;
  bool hasNoun = false;
  if (const size_t second = args.find(',', comma + 1); second != std::string::npos) {
    noun = structureitems::Unquote(args.substr(comma + 1, second - comma - 1));
    hasNoun = true;
    last = second;
  }
  size_t from = last + 1;
  if (skipKeywordBlanks)
    while (from < args.size() && args[from] == ' ') ++from;
  const size_t close = args.find(')', from);
  if (close == std::string::npos) return;  // a feature cut short adds nothing
  const std::string keyword = args.substr(from, close - from);
  const std::string written = args.substr(0, comma);
  AddHead(verb);
  verb.m_TargetFlags |= 0x10;
  // The preposition is kept here as written, with its apostrophes, while the segment gets it
  // without them.
  verb.m_PcPreposition = CString(written);
  AppendSegment(verb, structureitems::Unquote(written), 0x4000);
  const std::string determiner = DeterminerWord(keyword, extraPossessive);
  if (!determiner.empty()) AppendSegment(verb, determiner, 0x4020);
  if (hasNoun) AppendSegment(verb, noun, 0x4000);
}

// Makes the adjective the new head and base form and keeps the verb as a further segment. The old
// base form is still needed for that segment when there was no head, so m_BaseForm is replaced
// last.
void VerbToAdjective(CVerb& verb, const std::string& args, bool blanksForTripleColons) {
  std::string adjective = args.substr(0, args.find(')'));
  if (!adjective.empty() && adjective[0] == '\'') {
    adjective = notation::Unquoted(adjective);
  } else if (blanksForTripleColons) {
    for (size_t at = adjective.find(" ::: "); at != std::string::npos; at = adjective.find(" ::: "))
      adjective.replace(at, 5, " ");
  }
  verb.m_InflectionClass = 0;
  const int head = HeadIndex(verb);
  if (verb.m_Segments.GetSize() > 0 && head >= 0) {
    // The head flag is cleared before the insertion, which moves the old head to the next index.
    // Afterwards the adjective at this index is the head.
    Segment(verb, head)->m_Flags &= ~1;
    verb.m_Segments.InsertAt(head, new CMultiwordPart(CString(adjective), 1));
  } else {
    AppendSegment(verb, adjective, 1);
    verb.m_Segments.Add(new CMultiwordPart(verb.m_BaseForm, 0x4002));
  }
  verb.m_BaseForm = CString(adjective);
}

// Peels the text from the outside in: separators first, then the auxiliary bracket, the
// uninflected mark and the quotes, until the verb itself is left. Features are applied after that,
// because AddHead copies the base form. The inflection class is looked up after VerbToAdjective,
// which may have changed the base form, and the target structure adds its segments last.
void ParseRomance(CVerb& verb, int& targetSide, const char* text, const char* features,
                  structureitems::ItemLanguage language,
                  const std::function<void(CString&)>& contract) {
  targetSide = 1;
  verb.m_InflectionClass = 0;
  verb.m_BeAuxiliary = 0;  // read afresh: "[...|e]" or the "etre_verb" feature set it
  const std::string f = features != nullptr ? features : "";
  std::string w = text != nullptr ? text : "";

  // A word before the verb (" :: "), then a word after it (" ::: ") or a " // " part.
  bool framed = false;
  if (const size_t sep = w.find(" :: "); sep != std::string::npos) {
    AppendSegment(verb, w.substr(0, sep), 1);
    AppendSegment(verb, "", 2);
    w = w.substr(sep + 4);
    framed = true;
  }
  if (const size_t sep = w.find(" ::: "); sep != std::string::npos) {
    // The head is created from whatever base form the verb still holds; its text is replaced once
    // the new base form is known.
    AddHead(verb);
    std::string after = w.substr(sep + 5);
    if (!after.empty() && after[0] == '\'') after = notation::Unquoted(after);
    AppendSegment(verb, after, 2);
    if (framed) Segment(verb, 1)->m_Text = CString(w.substr(0, sep));
    w = w.substr(0, sep);
  } else if (const size_t part = w.find(" // "); part != std::string::npos) {
    AddHead(verb);
    AppendSegment(verb, "", 0);
    CMultiwordPart* segment = Segment(verb, 1);
    segment->m_Flags = 4;
    segment->m_Text = CString(notation::Unquoted(w.substr(part + 4)));
    w = w.substr(0, part);
  }
  // Here the verb stands before the separator and its adjective after it. For laver :: aj('grand')
  // segment 1 becomes grand, and w goes back to laver from segment 0 to be parsed as the verb.
  if (framed && StartsWith(w, "aj(") && w.size() >= 4) {
    std::string adjective = w.substr(3, w.size() - 4);
    if (!adjective.empty() && adjective[0] == '\'')
      adjective = notation::Undoubled(w.size() >= 6 ? w.substr(4, w.size() - 6) : "");
    Segment(verb, 1)->m_Text = CString(adjective);
    w = Segment(verb, 0)->m_Text.str();
  }
  if (!w.empty() && w[0] == '[') {
    if (const size_t aux = w.find("|e]"); aux != std::string::npos) {
      // For [laver|e] the bar is at 6, so the 5 characters behind the bracket, laver, are kept.
      // This must precede the steps below, which look for a wrapper or a quote at the start of the
      // text.
      w = w.substr(1, aux - 1);
      verb.m_BeAuxiliary = 1;
    }
  }
  // The writer of the translation keeps "être" among the transfer features.
  if (HasFeature(f, "etre_verb")) verb.m_BeAuxiliary = 1;

  // Inflection mark and the verb itself.
  if (notation::StripWrapper(w)) verb.m_InflectionClass = 1;
  if (w.starts_with('('))
    w = w.size() >= 2 ? w.substr(1, w.size() - 2) : "";
  else
    w = notation::Unquoted(w);
  verb.m_BaseForm = CString(w);
  if (verb.m_Segments.GetSize() > 0) Segment(verb, 0)->m_Text = verb.m_BaseForm;

  if (const size_t at = f.find("addobj("); at != std::string::npos)
    AddObject(verb, f.substr(at + 7), false, nullptr);
  if (const size_t at = f.find("addpc("); at != std::string::npos)
    AddPrepositionalComplement(verb, f.substr(at + 6), false, nullptr);
  if (verb.m_InflectionClass == 1) {
    if (const size_t at = f.find("verb_to_adj("); at != std::string::npos)
      VerbToAdjective(verb, f.substr(at + 12), false);
  }

  CString classText, stem;
  getVerbMorph(1, verb.m_BaseForm, classText, stem);
  // An empty class text counts as class 0.
  verb.m_InflectionClass = classText.IsEmpty() ? 0 : atoi(classText);

  // The target structure: one segment and one complement slot per item.
  std::string content;
  if (!structureitems::TargetStructureContent(f.c_str(), content)) return;
  for (const std::string& item : ListItems(content, CountListItems(content))) {
    CString phrase, notation;
    structureitems::RenderItem(language, item.c_str(), phrase, notation);
    if (!phrase.IsEmpty()) {
      // contract may be an empty function. It changes the phrase before it is stored as a segment;
      // the slot notation stays as RenderItem wrote it.
      if (contract) contract(phrase);
      AddHead(verb);
      AppendSegment(verb, phrase.str(), 0x4000);
    }
    // Tested apart from the phrase, since an item such as rflx(a) gives a slot without a segment.
    if (!notation.IsEmpty()) AddComplementSlot(verb, notation);
  }
}

}  // namespace verbtargettext
