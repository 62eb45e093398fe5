#pragma once
// The rows that one store of a sense changes twice: its deletion takes the sense's parts
// out of their keys and its entries out of the headword's index, and its write puts them
// back. Each row is read once, kept here while the store changes it, and written once
// (the parts of a key when the store writes its new part, the rest when it is done)
// instead of read and written by every step. Nothing between the steps reads these rows:
// the words filling their records read only the number counters and the transfer texts.
//
// A row written here ends as the steps would have left it, including after a failure:
// the caller still writes what is pending, and returns the first failure.
//
// Places: a store writes the sense's parts after every part of their keys and its index
// entries after every entry, as a full save of the entry does sense by sense in its
// order. A store of one sense among senses that stay as stored is given the parts of the
// senses that follow it: its parts and entries go before theirs, where the full save
// would have put them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "lexicon/entries/engineparts.h"

class SenseRows {
 public:
  SenseRows(long handle, int dictionary, const char* headword);

  // The headword's index text as stored or as changed since ("" when there is none): 0,
  // 80 when there is none, or the engine's failure to read it.
  int Index(std::string& text);
  // The index the store leaves: written (deleted when empty) by Write.
  void SetIndex(std::string text);

  // The parts under key as stored or as changed since: ReadKeyParts's result.
  int Parts(const char* key, engineparts::KeyParts& out);
  // The parts the store leaves under key: written by Write.
  void SetParts(const char* key, engineparts::KeyParts parts);
  // Writes parts under key now; they are what the key holds from then on when written,
  // and the parts set before stay pending when not. WriteKeyParts's result.
  int WriteParts(const char* key, const engineparts::KeyParts& parts);

  // The transfer text of a source part that the store deleted, or that holds none (a part
  // the store numbered): what it holds until the store writes it is known without reading.
  void NoteTransfersDeleted(int sourcePart) { m_transfersDeleted.push_back(sourcePart); }
  bool TransfersDeleted(int sourcePart) const;

  // Writes what is pending: the parts of each key, then the index; 0 or the first failure.
  int Write();

  // The parts (key, number) of the senses that follow the stored one and stay as stored.
  void PlaceBefore(std::vector<std::pair<std::string, int>> later) { m_later = std::move(later); }
  // Where a part of the stored sense goes among the parts of its key: before the first part
  // of a following sense, else at the end.
  std::size_t PartPlace(const char* key, const std::vector<sourcepart>& parts) const;
  // Puts an entry of the stored sense into the index: before the first entry of a following
  // sense, else at the end.
  void PlaceIndexEntry(std::string& index, const std::string& entry) const;

 private:
  struct Row {
    int read = 0;  // the result of reading it
    engineparts::KeyParts parts;
    bool changed = false;  // by this store: parts is what the key holds or will hold
    bool pending = false;  // not written yet
  };

  long m_handle;
  int m_dictionary;
  std::string m_headword;
  bool m_indexRead = false;
  int m_indexResult = 0;
  bool m_indexStored = false;  // a row of the headword is in the dictionary
  std::string m_index;
  bool m_indexChanged = false;
  bool m_indexPending = false;
  std::map<std::string, Row> m_keys;
  std::vector<int> m_transfersDeleted;
  std::vector<std::pair<std::string, int>> m_later;
};
