// The complement frame of a source word (@608), the syntax parts (@597 or "ts(" in @698)
// and conditions (@316) of a translation, and the alignment of a target word's slots with
// the slots of its source word.

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/listwalk.h"
#include "lexicon/words/word.h"

namespace {

constexpr std::size_t kJoinBuffer = 500;  // the frame editor's list buffer
constexpr std::size_t kTsListLimit = 256;

// "a" | "[a,b|c]" from the texts; one text stands alone.
std::string JoinList(const std::string* texts, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    if (i > 0) list += i == count - 1 ? "|" : ",";
    list += texts[i];
  }
  return count >= 2 ? "[" + list + "]" : list;
}

// The list text a "ts(" term of the features holds; "" without one.
std::string ListOfTsTerm(const std::string& features) {
  const std::size_t at = features.find("ts(");
  if (at == std::string::npos) return {};
  const std::size_t start = at + 3;
  const char open = start < features.size() && features[start] == '[' ? '[' : '(';
  const char close = open == '[' ? ']' : ')';
  // In the plain form the scan starts behind the opening parenthesis, so that one is counted here;
  // a square bracket is still ahead and the loop counts it.
  int depth = open == '[' ? 0 : 1;
  bool quoted = false;
  for (std::size_t i = start; i < features.size(); ++i) {
    const char c = features[i];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == open) ++depth;
    if (c == close && --depth == 0)
      return features.substr(start, open == '[' ? i + 1 - start : i - start);
  }
  return {};
}

bool HoldsPathMarker(const std::string& element) {
  static const char* const kMarkers[] = {"d -", "u -", "d-", "u-", "d(", "u(", "rt("};
  for (const char* m : kMarkers)
    if (element.find(m) != std::string::npos) return true;
  return false;
}

}  // namespace

// Returns -1 and leaves the record untouched when the joined notations and their terminator do not
// fit the field.
int CWord::FillFrame(sourcepart* record) {
  std::string joined;
  std::vector<std::string> all;
  for (int i = 0; i < m_Slots.GetSize(); ++i) {
    CComplementSlot* slot = GetSlot(i);
    if (slot == nullptr) continue;
    CString text;
    slot->GetNotation(text);
    std::string n = text.GetString();
    // Cuts the "(n)" behind the name, so "nobj(n)" is stored as "nobj"; whatever follows it stays.
    if (m_Language == 0 && n.rfind("nobj(n)", 0) == 0) n.erase(4, 3);
    if (n.rfind("nid(n)", 0) == 0) n.erase(3, 3);
    all.push_back(n);
  }
  joined = JoinList(all.data(), static_cast<int>(all.size()));
  if (joined.size() >= sizeof record->frame) return -1;
  CopyField(record->frame, joined.c_str());
  return 0;
}

// Slots are appended to those the word has, and an item that yields no slot is dropped, so
// positions in the list and in m_Slots can differ.
void CWord::ParseFrame(const char* text) {
  const std::string_view frame = text != nullptr ? text : "";
  const int count = CountListItems(frame);
  ListWalk walk(frame);
  std::string head;
  for (int i = 0; i < count; ++i) {
    walk.Next(head);
    if (CComplementSlot* slot = NewComplementSlot(head.c_str())) m_Slots.Add(slot);
  }
}

// The parts n, acc and dat give "[acc|dat]"; the brackets depend on the number of parts, not on
// the items left. A lone n gives an empty text.
CString& CWord::GetSyntaxPartsText(CString& out) {
  std::string result;
  const int count = GetSyntaxPartCount();
  for (int i = 0; i < count; ++i) {
    CString values;
    GetSyntaxPart(i)->GetValuesText(values);
    std::string t = values.GetString();
    // A leading "n" is left out (the reader aligns the list with the last slots); a later
    // one keeps its place, so the list never ends in an empty element ("[acc|]").
    if (t.empty())
      t = "x";
    else if (t == "n" && result.empty())
      t.clear();
    if (i == 0 || result.empty())
      result = t;
    else
      result += (i == count - 1 ? "|" : ",") + t;
  }
  if (count >= 2) result = "[" + result + "]";
  out = result.c_str();
  return out;
}

// The length is checked before anything is written, so a failure leaves the record as it was. The
// features are emptied because the whole list now sits in syntaxParts.
int CWord::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  if (text.GetLength() >= static_cast<int>(sizeof record->syntaxParts)) return -1;
  CopyField(record->syntaxParts, text);
  record->features[0] = '\0';
  return 0;
}

// The list has precedence; the "ts(" term is used only when the list is empty. Items align with
// the owner's last slots, so 2 items for 3 slots start at position 1. That position only decides
// which item is skipped: parts are appended in list order, and an empty item adds none.
void CWord::ParseSyntaxParts(const char* listText, const char* features) {
  std::string list = listText != nullptr ? listText : "";
  if (list.empty()) {
    list = ListOfTsTerm(features != nullptr ? features : "");
    if (list.size() >= kTsListLimit) return;
  }
  const int b = CountListItems(list);
  if (b <= 0) return;
  const int d = m_pOwner != nullptr ? m_pOwner->GetSlotCount() : 0;
  const int particle = m_pOwner != nullptr ? m_pOwner->m_ParticleSlotIndex : -1;
  int i = d - b;
  // A skipped item does not advance the position, so the start moves up by one to let the last
  // item still land on the last slot. With 4 slots, 3 items and a skip at position 2, the other
  // two items take positions 2 and 3.
  if (particle >= 0 && b >= d - m_ParticleSlotIndex) ++i;
  bool skipped = false;
  ListWalk walk(list);
  std::string head;
  for (int n = 0; n < b; ++n) {
    walk.Next(head);
    if (i >= 0 && b >= d - m_ParticleSlotIndex && i == particle && !skipped) {
      skipped = true;
      continue;
    }
    if (!head.empty())
      if (CSyntaxPart* part = NewSyntaxPart(head.c_str())) m_SyntaxParts.Add(part);
    ++i;
  }
}

// Aligns the items as ParseSyntaxParts does, but needs an owner and also passes empty items on to
// NewConditionDescriber.
void CWord::ParseConditions(const char* text) {
  if (m_pOwner == nullptr) return;
  std::string list = text != nullptr ? text : "";
  const bool bracketed = !list.empty() && list[0] == '[';
  const int b = CountListItems(list);
  if (b <= 0) return;
  const int d = m_pOwner->GetSlotCount();
  const int particle = m_pOwner->m_ParticleSlotIndex;
  int i = d - b;
  if (particle >= 0 && b >= d - m_ParticleSlotIndex) ++i;
  bool skipped = false;
  ListWalk walk(list);
  std::string head;
  for (int n = 0; n < b; ++n) {
    walk.Next(head);
    if (i >= 0 && b >= d - m_ParticleSlotIndex && i == particle && !skipped) {
      skipped = true;
      continue;
    }
    CComplementSlot* slot = nullptr;
    // An item that lies before the first slot, or an unbracketed condition with a path marker, is
    // described without a slot.
    if (i >= 0 && (bracketed || !HoldsPathMarker(head))) slot = m_pOwner->GetSlot(i);
    if (CConditionDescriber* d2 = NewConditionDescriber(slot, head.c_str())) m_Describers.Add(d2);
    ++i;
  }
}

// Describers and parts are matched to the source slots from the end: with 3 source slots and 2
// parts, slot 0 asks for part -1 and slots 1 and 2 get parts 0 and 1. Both lists must therefore be
// filled before this runs. New slots are appended to m_Slots.
void CWord::BuildTargetSlots() {
  if (m_pOwner == nullptr) return;
  const int n = m_pOwner->GetSlotCount();
  int k = 0;
  int a = 0;
  for (int i = 0; i < n; ++i) {
    CComplementSlot* q = m_pOwner->GetSlot(i);
    CConditionDescriber* describer = GetDescriber(GetDescriberCount() - n + i);
    CSyntaxPart* part = GetSyntaxPart(GetSyntaxPartCount() - n + i);
    if (describer != nullptr) k = describer->m_Code;
    if (part != nullptr) {
      a = part->m_Code;
      part->m_pLink = nullptr;
    }
    // Source slots that fail this test get an empty target slot or none at all. With k at 2 and a
    // non-zero source code, only a at 104 yields the empty one; with a at 555, only k at 6 does.
    if (k != 2 && k != 6 && a != 555 && q->m_Code != 0) {
      CComplementSlot* slot = NewTargetSlot(q, describer, part);
      if (slot == nullptr) {
        if (CComplementSlot* empty = NewEmptyTargetSlot(q, describer, part)) m_Slots.Add(empty);
      } else if (slot->m_Code == 0) {
        // A slot with code 0 is not stored, and its part stays unlinked.
        delete slot;
      } else {
        m_Slots.Add(slot);
        if (part != nullptr) part->m_pLink = slot;
      }
    } else if (k == 6 || a == 104 || q->m_Code == 0) {
      if (CComplementSlot* empty = NewEmptyTargetSlot(q, describer, part)) m_Slots.Add(empty);
    }
  }
}

// Uses the same alignment from the end as BuildTargetSlots, so the result is negative for a source
// slot that lies before the first part.
int CWord::GetLinkedSyntaxPartIndex(int sourceSlotIndex) const {
  if (m_pOwner == nullptr) return -1;
  return sourceSlotIndex + GetSyntaxPartCount() - m_pOwner->GetSlotCount();
}

CComplementSlot* CWord::GetLinkedSlot(int sourceSlotIndex) const {
  return GetSyntaxPartSlot(GetLinkedSyntaxPartIndex(sourceSlotIndex));
}

int CWord::GetLinkedSlotIndex(int sourceSlotIndex) const {
  CComplementSlot* slot = GetLinkedSlot(sourceSlotIndex);
  return slot != nullptr ? GetSlotIndex(slot) : -1;
}

// A list that is too long is refused before anything is changed. Otherwise the parts are parsed
// first, because BuildTargetSlots reads them to make the slots.
int CWord::SetComplementFrame(char** notations, int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.emplace_back(notations[i] != nullptr ? notations[i] : "");
  const std::string list = JoinList(texts.data(), count);
  if (list.size() >= kJoinBuffer) return -1;
  // This slot is kept only when the owner has no such slot from which BuildTargetSlots could make
  // a new one. It leaves the list before DeleteAllSlots and returns as the last slot.
  CComplementSlot* reflexive = FindSlot(1024, 1);
  if (reflexive != nullptr && (m_pOwner == nullptr || m_pOwner->FindSlot(1024, 1) == nullptr))
    RemoveSlot(reflexive);
  else
    reflexive = nullptr;
  DeleteAllSlots();
  DeleteAllSyntaxParts();
  ParseSyntaxParts(list.c_str(), "");
  BuildTargetSlots();
  if (reflexive != nullptr) m_Slots.Add(reflexive);
  return 0;
}
