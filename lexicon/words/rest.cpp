// The words of every other part of speech: read from their first source part, and a
// closed-class target text split into its segments.

#include <string>
#include <utility>
#include <vector>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/drivers.h"
#include "lexicon/words/rest.h"

using namespace worddrivers;

namespace {

// One factory serves every CRest object; until SetSlotFactory installs it, CreateComplementSlot
// gives nullptr.
CRest::SlotFactory g_slotFactory = nullptr;

// The quote rule of a segment before the head.
std::string UnwrapSegment(std::string text, bool ajForm) {
  if (text.starts_with("ui(") || text.starts_with('\'')) return notation::SegmentWord(text);
  // An aj( anywhere counts, not just at the start: "x aj(alt)" gives "alt", the last character
  // being dropped as the closing bracket.
  if (ajForm) {
    const std::size_t at = text.find("aj(");
    if (at != std::string::npos) {
      text = text.substr(at + 3);
      if (!text.empty()) text.pop_back();
    }
  }
  return text;
}

// Cuts text at the first separator: before goes to piece, after stays in text.
bool CutAt(std::string& text, const char* separator, std::string& piece) {
  // text is both the input and the rest, so repeated calls walk through it from the left.
  return lextext::SplitAt(text, separator, piece, text);
}

}  // namespace

void CRest::SetSlotFactory(SlotFactory factory) { g_slotFactory = factory; }

CComplementSlot* CRest::CreateComplementSlot() {
  return g_slotFactory != nullptr ? g_slotFactory() : nullptr;
}

void CRest::FillSource(const CPtrArray& records, int) {
  if (records.GetSize() == 0 || records[0] == nullptr) return;
  auto* r = static_cast<sourcepart*>(records[0]);
  SetPartReference(*r);
  m_BaseForm = Field(r->key).c_str();
  ParseSegmentList(r->segmentCount, Field(r->wordText).c_str(), Field(r->key).c_str());
  m_PosCode = r->type;
  // The type decides whether the frame is read, so m_PosCode is set first; only type 8 in language
  // 4 has its frame read.
  if (m_PosCode == 8 && m_Language == 4) ParseFrame(Field(r->frame).c_str());
  ParseSourceFeatures(Field(r->features).c_str());
}

void CRest::FillTransfer(transpart* record, int) {
  std::string text = Field(record->targetText);
  std::string piece;
  bool made = false;
  // The blanks in the separators keep " :: " from matching inside " ::: " and " + " inside " ++ ".
  // For "x :: y + z ++ h" the segments are x and y with flag 2, z with flag 8, then the head h.
  while (CutAt(text, " :: ", piece)) {
    m_Segments.Add(new CMultiwordPart(UnwrapSegment(piece, true).c_str(), 2));
    made = true;
  }
  while (CutAt(text, " + ", piece)) {
    m_Segments.Add(new CMultiwordPart(UnwrapSegment(piece, false).c_str(), 2));
    made = true;
  }
  if (CutAt(text, " ++ ", piece)) {
    m_Segments.Add(new CMultiwordPart(UnwrapSegment(piece, false).c_str(), 8));
    made = true;
  }
  CMultiwordPart* head = nullptr;
  if (made) {
    // The head takes its place in the list now, still without text; its text is known only after
    // the unwrapping below.
    head = new CMultiwordPart(CString(), 1);
    m_Segments.Add(head);
  }
  // At most one segment follows the head, since the loop stops after the first separator found.
  for (const auto& [separator, flags] : {std::pair<const char*, int>{" ::: ", 2}, {" // ", 4}}) {
    std::string after;
    if (!CutAt(text, separator, after)) continue;
    std::swap(text, after);  // text: before the separator, after: the second segment
    if (head == nullptr) {
      head = new CMultiwordPart(CString(), 1);
      m_Segments.Add(head);
    }
    m_Segments.Add(new CMultiwordPart(notation::Unquoted(after).c_str(), flags));
    break;
  }
  // Of a list, only the first element becomes the base form.
  if (!text.empty() && text[0] == '[') {
    std::string first, rest;
    SplitListHead(text, first, rest);
    text = notation::Unquoted(first);
  } else {
    // One wrapper at most comes off, so "pron('er')" becomes "'er'" and then loses its quotes
    // below.
    for (const char* wrapper : {"separablePrefix(", "pron(", "uif(", "ui(", "aj("}) {
      if (text.rfind(wrapper, 0) == 0) {
        text = text.substr(std::string(wrapper).size());
        if (!text.empty()) text.pop_back();
        break;
      }
    }
    if (!text.empty() && text[0] == '\'') {
      text = notation::Unquoted(text);  // an unclosed quote keeps its last letter
    } else {
      if (!text.empty() && text[0] == '(') {
        text = text.substr(1);
        if (!text.empty()) text.pop_back();
      }
      text = notation::Undoubled(text);
    }
  }
  m_BaseForm = text.c_str();
  if (head != nullptr) head->m_Text = m_BaseForm;
  m_Region = 0;
  ReadTransferHead(*this, *record);
  ReadTransferLemma(*this, *record);
}
