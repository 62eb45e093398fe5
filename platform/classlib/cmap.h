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
// (RemoveKey(key) after GetNextAssoc) keeps the walk valid. A null POSITION or one of
// another map throws CInvalidArgException; one whose pair was removed is the caller's
// error, as in the class library. CMapStringToPtr and CMapStringToOb own only the
// pointers, never the objects.

#include <iterator>
#include <list>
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

  int GetCount() const { return static_cast<int>(m_items.size()); }
  int GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_items.empty() ? TRUE : FALSE; }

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
    const auto item = found->second;
    m_index.erase(found);
    m_items.erase(item);
    return TRUE;
  }
  void RemoveAll() {
    m_index.clear();
    m_items.clear();
  }

  POSITION GetStartPosition() const { return m_items.empty() ? nullptr : ToPos(&m_items.front()); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    if (pos == nullptr) ThrowInvalidArg("CMap: null POSITION");
    const Assoc* assoc = reinterpret_cast<const Assoc*>(pos);
    if (assoc->owner != this) ThrowInvalidArg("CMap: POSITION of another map");
    const auto found = m_index.find(assoc->key);
    if (found == m_index.end() || &*found->second != assoc)
      ThrowInvalidArg("CMap: POSITION of a removed pair");
    auto next = std::next(found->second);
    key = assoc->key;
    value = assoc->value;
    pos = next == m_items.end() ? nullptr : ToPos(&*next);
  }

  // Kept for callers that size the table; storage grows on its own.
  void InitHashTable(UINT size, BOOL = TRUE) { m_index.reserve(size); }
  UINT GetHashTableSize() const { return static_cast<UINT>(m_index.bucket_count()); }

 private:
  struct Assoc {
    KEY key;
    VALUE value{};
    const CMap* owner;
  };
  using Items = std::list<Assoc>;

  static POSITION ToPos(const Assoc* assoc) {
    return reinterpret_cast<POSITION>(const_cast<Assoc*>(assoc));
  }
  VALUE& Slot(const KEY& key) {
    const auto found = m_index.find(key);
    if (found != m_index.end()) return found->second->value;
    try {
      m_items.push_back(Assoc{key, VALUE{}, this});
      try {
        m_index.emplace(key, std::prev(m_items.end()));
      } catch (...) {
        m_items.pop_back();
        throw;
      }
    } catch (const std::bad_alloc&) {
      ThrowMemory();
    }
    return m_items.back().value;
  }

  Items m_items;  // insertion order; list nodes keep their address
  std::unordered_map<KEY, typename Items::iterator> m_index;
};

class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {};
class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {};
class CMapStringToOb : public CMap<CString, const CString&, CObject*, CObject*> {};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
