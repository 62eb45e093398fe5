/*
 * Adds subject-area keys to a word and registers them with a dictionary, comparing and storing
 * them cut to 63 characters. AddKeysFromText splits the text and hands each piece to AddKey, which
 * asks HasKey before it appends. Only a piece that was really added goes on to DictInsertSG.
 */
#include "editing/subjectareas.h"

#include <cstring>

#include "lexicon/records/globals.h"
#include "lexicon/words/lextools.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace subjectareas {

CString KeptKey(const CString& key) { return key.Left(kKeptKeyLength); }

bool HasKey(const CWord& word, const CString& key) {
  const CString kept = KeptKey(key);
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(word.m_SubjectAreas.GetAt(i));
    // strcmp minds case: "Med" and "med" are two keys.
    if (area != nullptr && std::strcmp(area->m_Key, kept) == 0) return true;
  }
  return false;
}

bool AddKey(CWord& word, const CString& key, const CString& name) {
  // A record without a key would name no subject area.
  if (key.IsEmpty() || HasKey(word, key)) return false;
  word.m_SubjectAreas.Add(new CWordSubjectArea(name, KeptKey(key)));
  return true;
}

void AddKeysFromText(CWord& word, const CString& text, int dictionary) {
  CLexTools tools;
  int start = 0;
  while (start >= 0 && start <= text.GetLength()) {
    const int comma = text.Find(',', start);
    CString piece = comma >= 0 ? text.Mid(start, comma - start) : text.Mid(start);
    // -1 ends the loop: "a,b" sets start to 2, then to -1.
    start = comma >= 0 ? comma + 1 : -1;
    tools.CollapseWhiteSpace(piece);
    if (!AddKey(word, piece)) continue;
    DictInsertSG(KeptKey(piece), "", GetTransHandle(), dictionary);
  }
}

}  // namespace subjectareas
