// The segments of a multiword lemma in the source part (@65 with the count @956) and the
// adjective markers (@864).

#include <cctype>
#include <cstring>
#include <string>

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/notationtables.h"
#include "lexicon/words/word.h"

namespace {

// The width includes the terminator; when the text does not fit, the target is left as it was.
int Store(char* dst, int width, const std::string& text) {
  if (static_cast<int>(text.size()) >= width) return -1;
  std::memcpy(dst, text.c_str(), text.size() + 1);
  return 0;
}

bool IsPunctuationSegment(const CString& text) {
  static const char* const kTexts[] = {"-/", "/", "&", "(", "-", ")", ","};
  for (const char* t : kTexts)
    if (text == t) return true;
  return false;
}

}  // namespace

// With at most one segment the whole word is written as a single quoted item. The count is that of
// the items written, not of the segments, and it is set only when the text fits.
int CWord::WriteSegmentList(char* dst, int width, const char* word, short* count) {
  const int segments = m_Segments.GetSize();
  int total = segments;
  std::string text;
  if (segments <= 1) {
    const bool frenchVerb = m_Language == 4 && get_pos() == 3 && !m_Lemma.IsEmpty();
    text =
        "'" + std::string(frenchVerb ? m_Lemma.GetString() : (word != nullptr ? word : "")) + "'";
  } else {
    // Proper names keep the case of their segments; everything else is stored lower-cased
    // (the reader restores the case from the lemma).
    const bool keepCase = GetSemTypeKind() == 2;
    text = "[";
    for (int i = 0; i < segments; ++i) {
      if (i > 0) text += i == segments - 1 ? "|" : ",";
      const CString& seg = GetSegment(i)->m_Text;
      // The apostrophe forms are written as bare names, since the other items use the apostrophe
      // as their quote; ParseSegmentList turns the names back before it unquotes.
      if (seg == "'s") {
        text += "aposts";
      } else if (seg == "'") {
        text += "apost";
      } else if (const ContractionRow* row = FindContraction(seg)) {
        text += std::string("'") + row->preposition + "','" + row->article + "'";
        // A contraction is one segment but two items, so 3 segments with one contraction give a
        // count of 4.
        ++total;
      } else {
        text += "'" + std::string(keepCase ? seg.GetString() : MakeLower(seg).GetString()) + "'";
      }
    }
    text += "]";
  }
  if (Store(dst, width, text) != 0) return -1;
  if (count != nullptr) *count = static_cast<short>(total);
  return 0;
}

// Replaces the word's segments. The lemma must already be set, because the case and the flags of
// the segments are worked out from it.
void CWord::ParseSegmentList(short count, const char* list, const char* word) {
  DeleteAllMultiwordParts();
  if (count <= 0) return;
  std::string rest = list != nullptr ? list : "";
  const CString base(word != nullptr ? word : "");
  for (int n = 0; n < count && !rest.empty(); ++n) {
    std::string head, tail;
    SplitListHead(rest, head, tail);
    rest = tail;
    if (head == "apost")
      head = "'";
    else if (head == "aposts")
      head = "'s";
    else
      head = lextext::Unquote(head);
    if (CMultiwordPart* prev = GetSegment(m_Segments.GetSize() - 1)) {
      // Undoes the split made by WriteSegmentList: when the previous segment and this item form a
      // contraction, the previous segment takes its text and no new one is added.
      if (const ContractionRow* row = FindContractionByParts(prev->m_Text, head.c_str())) {
        prev->m_Text = row->contraction;
        continue;
      }
    }
    const CString text(head.c_str());
    m_Segments.Add(new CMultiwordPart(text, text == base ? 1 : 0));
    if (tail == "[]" || tail.empty()) break;
  }

  // The stored segments may be lower-cased: take their case back from the lemma.
  CString lower = MakeLower(m_Lemma);
  // Both copies are cut at the same places, so a position found in the lower-cased one also holds
  // in the one with the original case.
  CString lemma = m_Lemma;
  for (int i = 0; i < m_Segments.GetSize(); ++i) {
    CMultiwordPart* seg = GetSegment(i);
    if (seg->m_Text.IsEmpty()) continue;
    const int p = lower.Find(seg->m_Text);
    // A segment that is not found keeps its stored text and flags, and the search position does
    // not move.
    if (p < 0) continue;
    const int len = seg->m_Text.GetLength();
    seg->m_Text = lemma.Mid(p, len);
    lower = lower.Mid(p + len);
    lemma = lemma.Mid(p + len);
    int skip = 0;
    // An ending between two segments is passed over before the test for glued parts. For "rote
    // Karte" with "rot" and "karte", the "e" is skipped and a space follows, so "rot" is not
    // glued.
    if (lower.Left(2) == "er" || lower.Left(2) == "es")
      skip = 2;
    else if (lower.Left(1) == "e")
      skip = 1;
    lower = lower.Mid(skip);
    lemma = lemma.Mid(skip);
    const bool glued = !lower.IsEmpty() && lower[0] != ' ';
    if (seg->m_Flags == 0 && !IsPunctuationSegment(seg->m_Text)) {
      // A position above 0 means that something, such as a space, separates the segment from the
      // one before; position 0 means it follows directly.
      if (i == 0 || p > 0)
        seg->m_Flags = 0x1000;
      else
        seg->m_Flags = glued ? 0x808 : 0x200;
    }
    if (glued) seg->m_Flags |= 8;
  }
  m_Lemma = lemma;
}

// Appends to the text already in dst, which must be terminated: "x" with marked segments 1 and 3
// becomes "x&aj1&aj3". A segment with flag 0x10 ends the scan.
int CWord::WriteAdjectiveMarkers(char* dst, int width) {
  std::string text = dst;
  for (int i = 0; i < m_Segments.GetSize(); ++i) {
    const int flags = GetSegment(i)->m_Flags;
    if (flags & 0x10) break;
    if (flags & 0x40) {
      if (!text.empty()) text += '&';
      text += "aj" + std::to_string(i + 1);
    }
  }
  return Store(dst, width, text);
}

// The segments must exist already, since the markers only set a flag on them. Numbers count from
// 1, and those outside the list are ignored.
void CWord::ParseAdjectiveMarkers(const char* text) {
  const std::string t = text != nullptr ? text : "";
  for (std::size_t at = t.find("aj"); at != std::string::npos; at = t.find("aj", at + 2)) {
    std::size_t p = at + 2;
    if (p >= t.size() || !std::isdigit(static_cast<unsigned char>(t[p]))) continue;
    long number = 0;
    // The bound stops the number at six digits, so a long run of digits cannot overflow it.
    while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p])) && number < 100000)
      number = number * 10 + (t[p++] - '0');
    if (number >= 1 && number <= m_Segments.GetSize()) GetSegment(number - 1)->m_Flags |= 0x40;
  }
}
