#pragma once
// Maps of the class library: CMapStringToString, CMapStringToPtr, CMapStringToOb and
// CMapPtrToPtr, made from the template CMap. Keys are compared exactly (case-sensitive for
// texts). Walk a map with
//
//   POSITION pos = map.GetStartPosition();
//   while (pos) { map.GetNextAssoc(pos, key, value); ... }
//
// The walk visits the pairs in the order their keys were first added; callers must not
// rely on any order, as with the class library's hash maps. Removing the pair just read
// (RemoveKey(key) after GetNextAssoc) keeps the walk valid. A null POSITION, one of
// another map or one whose pair was removed throws CInvalidArgException; one used after
// RemoveAll or after the map is gone is the caller's error, as in the class library.
// CMapStringToPtr and CMapStringToOb own only the pointers, never the objects.

#include <deque>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/types.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  CMap() = default;
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() override = default;

  int GetCount() const { return static_cast<int>(m_index.size()); }
  int GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_index.empty() ? TRUE : FALSE; }

  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    const auto found = m_index.find(KEY(key));
    if (found == m_index.end()) return FALSE;
    value = found->second->value;
    return TRUE;
  }
  // The value of key, added value-initialised when the key is new.
  VALUE& operator[](ARG_KEY key) { return Slot(KEY(key)); }
  void SetAt(ARG_KEY key, ARG_VALUE value) {
    VALUE copy(value);  // value may live in this map
    Slot(KEY(key)) = std::move(copy);
  }
  BOOL RemoveKey(ARG_KEY key) {
    const auto found = m_index.find(KEY(key));
    if (found == m_index.end()) return FALSE;
    Assoc* assoc = found->second;
    m_index.erase(found);
    Unlink(assoc);
    return TRUE;
  }
  void RemoveAll() {
    m_index.clear();
    m_pool.clear();
    m_first = m_last = m_free = nullptr;
  }

  POSITION GetStartPosition() const { return ToPos(m_first); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    if (pos == nullptr) ThrowInvalidArg("CMap: null POSITION");
    const Assoc* assoc = reinterpret_cast<const Assoc*>(pos);
    if (assoc->owner != this) ThrowInvalidArg("CMap: POSITION of another map or removed");
    key = assoc->key;
    value = assoc->value;
    pos = ToPos(assoc->next);
  }

  // Kept for callers that size the table; storage grows on its own.
  void InitHashTable(UINT size, BOOL = TRUE) { m_index.reserve(size); }
  UINT GetHashTableSize() const { return static_cast<UINT>(m_index.bucket_count()); }

 private:
  struct Assoc {
    Assoc* next = nullptr;
    Assoc* prev = nullptr;
    const CMap* owner = nullptr;  // null while the pair waits in the free list
    KEY key{};
    VALUE value{};
  };

  static POSITION ToPos(const Assoc* assoc) {
    return reinterpret_cast<POSITION>(const_cast<Assoc*>(assoc));
  }
  VALUE& Slot(const KEY& key) {
    const auto found = m_index.find(key);
    if (found != m_index.end()) return found->second->value;
    try {
      Assoc* assoc = m_free;
      if (assoc == nullptr) assoc = &m_pool.emplace_back();
      m_index.emplace(key, assoc);  // the last step that can fail
      if (assoc == m_free) m_free = assoc->next;
      assoc->key = key;
      assoc->value = VALUE{};
      assoc->owner = this;
      assoc->next = nullptr;
      assoc->prev = m_last;
      (m_last != nullptr ? m_last->next : m_first) = assoc;
      m_last = assoc;
      return assoc->value;
    } catch (const std::bad_alloc&) {
      ThrowMemory();
    }
  }
  void Unlink(Assoc* assoc) {
    (assoc->prev != nullptr ? assoc->prev->next : m_first) = assoc->next;
    (assoc->next != nullptr ? assoc->next->prev : m_last) = assoc->prev;
    assoc->key = KEY{};
    assoc->value = VALUE{};
    assoc->owner = nullptr;
    assoc->prev = nullptr;
    assoc->next = m_free;
    m_free = assoc;
  }

  // Pairs live in m_pool (stable addresses) in the order their keys were added, and are
  // recycled through m_free, so a removed pair stays readable and is recognised until
  // RemoveAll.
  std::deque<Assoc> m_pool;
  Assoc* m_first = nullptr;
  Assoc* m_last = nullptr;
  Assoc* m_free = nullptr;
  std::unordered_map<KEY, Assoc*> m_index;
};

class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {};
class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {};
class CMapStringToOb : public CMap<CString, const CString&, CObject*, CObject*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
