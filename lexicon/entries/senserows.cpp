/*
 * Keeps working copies of the engine's rows so that a sense's deletion and the write after it
 * build on each other's changes. A step takes a copy through Index or Parts, edits it and hands it
 * back through SetIndex or SetParts; until then the kept row is unchanged. WriteParts goes to the
 * engine at once, while the rest waits for Write, which the owner must call because destruction
 * writes nothing.
 */
#include "lexicon/entries/senserows.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"
#include "platform/hostlibs/lexstore/lexstore.h"

SenseRows::SenseRows(long handle, int dictionary, const char* headword)
    : m_handle(handle), m_dictionary(dictionary), m_headword(headword != nullptr ? headword : "") {}

int SenseRows::Index(std::string& text) {
  if (!m_indexRead) {
    std::array<char, kIndexTextSize> buffer{};  // on the stack: no heap block this large
    m_indexResult = DictGetLemmaIndexes(m_handle, m_dictionary, m_headword.c_str(), LEX_MODE_EXACT,
                                        buffer.data(), nullptr);
    m_indexStored = m_indexResult == 0;
    if (m_indexStored) m_index = buffer.data();
    m_indexRead = true;
  }
  text = m_index;
  if (m_indexResult != 0 && m_indexResult != LEX_NOT_FOUND) return m_indexResult;
  // An index emptied by the store leaves no row, as its deletion would.
  if (m_indexChanged) return m_index.empty() ? LEX_NOT_FOUND : 0;
  return m_indexResult;
}

void SenseRows::SetIndex(std::string text) {
  m_index = std::move(text);
  m_indexChanged = true;
  m_indexPending = true;
}

int SenseRows::Parts(const char* key, engineparts::KeyParts& out) {
  auto at = m_keys.find(key);
  if (at == m_keys.end()) {
    Row row;
    // A failed read is kept too: later calls return the same result without asking the engine
    // again, until a change replaces it.
    row.read = engineparts::ReadKeyParts(m_handle, m_dictionary, key, row.parts);
    at = m_keys.emplace(key, std::move(row)).first;
  }
  const Row& row = at->second;
  out = row.parts;
  if (!row.changed) return row.read;
  // Parts taken out down to none leave no row, as the engine deletes an empty key.
  return row.parts.parts.empty() && row.parts.unseen.empty() ? LEX_NOT_FOUND : 0;
}

void SenseRows::SetParts(const char* key, engineparts::KeyParts parts) {
  // A key never read gets its row here; being marked changed, it is not read later over these
  // parts.
  Row& row = m_keys[key];
  row.parts = std::move(parts);
  row.changed = true;
  row.pending = true;
}

int SenseRows::WriteParts(const char* key, const engineparts::KeyParts& parts) {
  const int r = engineparts::WriteKeyParts(m_handle, m_dictionary, key, parts);
  // Returning before the row is touched leaves earlier pending parts for Write.
  if (r != 0) return r;
  Row& row = m_keys[key];
  row.parts = parts;
  row.changed = true;
  row.pending = false;
  return 0;
}

bool SenseRows::TransfersDeleted(int sourcePart) const {
  return std::find(m_transfersDeleted.begin(), m_transfersDeleted.end(), sourcePart) !=
         m_transfersDeleted.end();
}

int SenseRows::Write() {
  int first = 0;
  for (auto& [key, row] : m_keys) {
    if (!row.pending) continue;
    const int r = engineparts::WriteKeyParts(m_handle, m_dictionary, key.c_str(), row.parts);
    // A key already gone is no failure: its parts are gone too.
    if (first == 0 && r != 0 && r != LEX_NOT_FOUND) first = r;
    // Cleared even after a failure, so a second Write does not retry the row.
    row.pending = false;
  }
  if (m_indexPending) {
    int r = 0;
    if (!m_index.empty()) {
      r = DictUpdateLemmaIndexes(m_handle, m_dictionary, m_headword.c_str(), m_index.c_str());
      // A failed update does not unmark a row stored earlier, so a later emptying still deletes
      // it.
      m_indexStored = r == 0 || m_indexStored;
    } else if (m_indexStored) {
      r = DictDeleteLemmaIndexes(m_handle, m_dictionary, m_headword.c_str());
      if (r == 0) m_indexStored = false;
    }
    if (first == 0 && r != 0) first = r;
    m_indexPending = false;
  }
  return first;
}

// Key and number must both match. With parts 4, 7, 9 under the key and 9 and 7 listed as
// following, the answer is 1: the order of the stored parts decides, not that of the list.
std::size_t SenseRows::PartPlace(const char* key, const std::vector<sourcepart>& parts) const {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (const auto& [laterKey, number] : m_later)
      if (parts[i].number == number && laterKey == key) return i;
  }
  return parts.size();
}

void SenseRows::PlaceIndexEntry(std::string& index, const std::string& entry) const {
  std::size_t at = std::string::npos;
  // npos is the largest value, so the minimum is the earliest entry found, or npos when there is
  // none.
  for (const auto& [key, number] : m_later)
    at = std::min(at, IndexEntryPosition(index, LemmaIndexEntry(key, number)));
  if (at == std::string::npos) {
    AppendIndexEntry(index, entry);
  } else {
    index.insert(at, entry + '\x02');
  }
}
