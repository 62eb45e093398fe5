// The English verb's target text read back: words before and after the verb, prefixes,
// inflection mark, base form, and the segments the transfer features add.
#include <string>
#include <vector>

#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "wordclasses/english/words/englishverb.h"
#include "wordclasses/languages/shared/verbtargettext.h"

namespace {

using lextext::StartsWith;

}  // namespace

void CEnglishVerb::ParseTargetText(const char* text, const char* features, const char*) {
  using verbtargettext::AppendSegment;
  m_InflectionClass = 0;
  std::string w = text != nullptr ? text : "";
  int headIndex = 0;

  // A word before the verb ("one :: verb").
  if (const size_t sep = w.find(" :: "); sep != std::string::npos) {
    AppendSegment(*this, w.substr(0, sep), 2);
    AppendSegment(*this, "", 1);
    headIndex = 1;
    w = w.substr(sep + 4);
  }
  // Particles after the verb ("give ::: up"), or a " // " part.
  if (const size_t sep = w.find(" ::: "); sep != std::string::npos) {
    verbtargettext::AddHead(*this);
    // Each particle may be quoted on its own ("'put' ::: 'up' ::: 'with'").
    const std::string after = w.substr(sep + 5);
    size_t start = 0;
    for (size_t next = after.find(" ::: "); next != std::string::npos;
         next = after.find(" ::: ", start)) {
      AppendSegment(*this, notation::Unquoted(after.substr(start, next - start)), 2);
      start = next + 5;
    }
    AppendSegment(*this, notation::Unquoted(after.substr(start)), 2);
    w = w.substr(0, sep);
  } else if (const size_t part = w.find(" // "); part != std::string::npos) {
    verbtargettext::AddHead(*this);
    AppendSegment(*this, notation::Unquoted(w.substr(part + 4)), 4);
    w = w.substr(0, part);
  }

  // Inseparable prefixes "'over' + 'come'".
  for (;;) {
    size_t sep = w.find(" + ");
    size_t width = 3;
    if (sep == std::string::npos) {
      sep = w.find('+');
      width = 1;
    }
    if (sep == std::string::npos) break;
    std::string prefix = w.substr(0, sep);
    prefix = notation::Unquoted(prefix);
    m_Prefixes.Add(new CStringElement(CString(prefix)));
    w = w.substr(sep + width);
  }

  if (notation::StripWrapper(w)) {
    m_InflectionClass = 1;
  } else if (StartsWith(w, "wk(") && w.size() >= 4) {
    m_InflectionClass = 3;
    w = w.substr(3, w.size() - 4);
  }
  if (w.starts_with('('))
    w = w.size() >= 2 ? w.substr(1, w.size() - 2) : "";
  else
    w = notation::Unquoted(w);
  if (w == "can1") w = "can";
  m_BaseForm = CString(w);
  if (headIndex < m_Segments.GetSize()) GetSegment(headIndex)->m_Text = m_BaseForm;

  // Features, piece by piece.
  const std::string f = features != nullptr ? features : "";
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t amp = f.find('&'); amp != std::string::npos; amp = f.find('&', start)) {
    pieces.push_back(f.substr(start, amp - start));
    start = amp + 1;
  }
  pieces.push_back(f.substr(start));
  bool oneself = false;
  for (const std::string& piece : pieces) {
    if (const size_t at = piece.find("addobj("); at != std::string::npos)
      verbtargettext::AddObject(*this, piece.substr(at + 7), true, "subj_to_poss");
    if (const size_t at = piece.find("addpc("); at != std::string::npos)
      verbtargettext::AddPrepositionalComplement(*this, piece.substr(at + 6), true, "poss");
    if (const size_t at = piece.find("verb_to_adj("); at != std::string::npos)
      verbtargettext::VerbToAdjective(*this, piece.substr(at + 12), true);
    // A reflexive verb reads "oneself" after the verb, once.
    if (!oneself && m_Segments.GetSize() > 0 && FindSlot(1024, 1) != nullptr) {
      m_Segments.InsertAt(1, new CMultiwordPart(CString("oneself"), 2));
      oneself = true;
    }
    if (piece.find("datnom") != std::string::npos) m_VerbFlags = 1;
  }
}
