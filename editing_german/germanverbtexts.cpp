/*
 * Reads, joins and fills lists whose entries are CStringElement pointers. Both joins go through
 * EntryAt, so a null entry counts as empty text but still gets its separator.
 */
#include "editing_german/germanverbtexts.h"

namespace germanverb {

CString EntryAt(const CCollection& list, int index) {
  if (index < 0 || index >= list.GetSize()) return "";
  // The cast is unchecked, so these lists must hold nothing but CStringElement objects.
  const auto* entry = static_cast<const CStringElement*>(list.GetAt(index));
  return entry != nullptr ? CString(*entry) : CString();
}

CString Joined(const CCollection& list, const char* separator) {
  CString out;
  for (int i = 0; i < list.GetSize(); ++i) {
    if (i > 0) out += separator;
    out += EntryAt(list, i);
  }
  return out;
}

CString JoinedBackwards(const CCollection& list, const char* separator) {
  CString out;
  for (int i = list.GetSize() - 1; i >= 0; --i) {
    if (i < list.GetSize() - 1) out += separator;
    out += EntryAt(list, i);
  }
  return out;
}

void Append(CCollection& list, const CString& text) { list.Add(new CStringElement(text)); }

void Clear(CCollection& list) { list.FreeAll(); }

// AnalyseFullVerb takes such a blank as the sign of a separate word.
bool EndsInBlank(const CString& text) {
  return !text.IsEmpty() && text[text.GetLength() - 1] == ' ';
}

}  // namespace germanverb
