#pragma once
// Doubly linked lists of the class library: CStringList (CString), CObList (CObject*) and
// CPtrList (void*), made from the template CList. Elements are walked with a POSITION:
//
//   POSITION pos = list.GetHeadPosition();
//   while (pos) { CString& s = list.GetNext(pos); ... }
//
// A POSITION names one node and stays valid, whatever else is added or removed, until its
// own element is removed, RemoveAll runs or the list is destroyed. A null POSITION, one of
// another list or one whose element was removed (while the list lives and before
// RemoveAll) throws CInvalidArgException; using one after RemoveAll or after the list is
// gone is the caller's error, as in the class library. Reading the head or tail of an
// empty list also throws CInvalidArgException.
//
// As with the arrays, CObList and CPtrList own only the pointers, never the objects.

#include <deque>
#include <new>
#include <utility>

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 public:
  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override = default;

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0 ? TRUE : FALSE; }

  TYPE& GetHead() { return NonEmpty(m_head)->data; }
  const TYPE& GetHead() const { return NonEmpty(m_head)->data; }
  TYPE& GetTail() { return NonEmpty(m_tail)->data; }
  const TYPE& GetTail() const { return NonEmpty(m_tail)->data; }

  TYPE RemoveHead() {
    Node* node = NonEmpty(m_head);
    TYPE value(std::move(node->data));
    Unlink(node);
    return value;
  }
  TYPE RemoveTail() {
    Node* node = NonEmpty(m_tail);
    TYPE value(std::move(node->data));
    Unlink(node);
    return value;
  }

  POSITION AddHead(ARG_TYPE element) { return LinkBefore(m_head, element); }
  POSITION AddTail(ARG_TYPE element) { return LinkAfter(m_tail, element); }
  // Adds copies of every element of other, keeping their order.
  void AddHead(const CList* other) {
    if (other == nullptr) ThrowInvalidArg("CList::AddHead: null list");
    CopyTo(*other, [this](const TYPE& v, Node*& at) {
      at = ToNode(at == nullptr ? LinkBefore(m_head, v) : LinkAfter(at, v));
    });
  }
  void AddTail(const CList* other) {
    if (other == nullptr) ThrowInvalidArg("CList::AddTail: null list");
    CopyTo(*other, [this](const TYPE& v, Node*&) { AddTail(v); });
  }

  void RemoveAll() {
    m_pool.clear();
    m_head = m_tail = m_free = nullptr;
    m_count = 0;
  }

  POSITION GetHeadPosition() const { return ToPos(m_head); }
  POSITION GetTailPosition() const { return ToPos(m_tail); }
  // Answers the element at pos and moves pos to the next (previous) one, null at the end.
  TYPE& GetNext(POSITION& pos) {
    Node* node = Valid(pos);
    pos = ToPos(node->next);
    return node->data;
  }
  const TYPE& GetNext(POSITION& pos) const {
    const Node* node = Valid(pos);
    pos = ToPos(node->next);
    return node->data;
  }
  TYPE& GetPrev(POSITION& pos) {
    Node* node = Valid(pos);
    pos = ToPos(node->prev);
    return node->data;
  }
  const TYPE& GetPrev(POSITION& pos) const {
    const Node* node = Valid(pos);
    pos = ToPos(node->prev);
    return node->data;
  }
  TYPE& GetAt(POSITION pos) { return Valid(pos)->data; }
  const TYPE& GetAt(POSITION pos) const { return Valid(pos)->data; }
  void SetAt(POSITION pos, ARG_TYPE element) { Valid(pos)->data = element; }
  void RemoveAt(POSITION pos) { Unlink(Valid(pos)); }

  // A null pos inserts at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION pos, ARG_TYPE element) {
    return LinkBefore(pos == nullptr ? m_head : Valid(pos), element);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE element) {
    return LinkAfter(pos == nullptr ? m_tail : Valid(pos), element);
  }

  // The first element equal to value after startAfter (from the head when null); null when
  // there is none.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    const Node* node = startAfter == nullptr ? m_head : Valid(startAfter)->next;
    for (; node != nullptr; node = node->next)
      if (node->data == value) return ToPos(node);
    return nullptr;
  }
  // The element at a zero-based index; null when index is outside the list.
  POSITION FindIndex(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    const Node* node = m_head;
    while (index-- > 0) node = node->next;
    return ToPos(node);
  }

 private:
  struct Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    const CList* owner = nullptr;  // null while the node waits in the free list
    TYPE data{};
  };

  static POSITION ToPos(const Node* node) {
    return reinterpret_cast<POSITION>(const_cast<Node*>(node));
  }
  static Node* ToNode(POSITION pos) { return reinterpret_cast<Node*>(pos); }

  Node* Valid(POSITION pos) const {
    if (pos == nullptr) ThrowInvalidArg("CList: null POSITION");
    Node* node = ToNode(pos);
    if (node->owner != this) ThrowInvalidArg("CList: POSITION of another list or removed");
    return node;
  }
  Node* NonEmpty(Node* node) const {
    if (node == nullptr) ThrowInvalidArg("CList: the list is empty");
    return node;
  }

  // Nodes live in m_pool (stable addresses) and are recycled through m_free, so a removed
  // node stays readable and is recognised as foreign until RemoveAll.
  Node* NewNode(ARG_TYPE element) {
    TYPE copy(element);  // element may live in this list
    Node* node = m_free;
    if (node != nullptr) {
      m_free = node->next;
    } else {
      try {
        node = &m_pool.emplace_back();
      } catch (const std::bad_alloc&) {
        ThrowMemory();
      }
    }
    node->data = std::move(copy);
    node->owner = this;
    node->next = node->prev = nullptr;
    return node;
  }
  POSITION LinkBefore(Node* at, ARG_TYPE element) {
    Node* node = NewNode(element);
    node->next = at;
    node->prev = at == nullptr ? nullptr : at->prev;
    Link(node);
    return ToPos(node);
  }
  POSITION LinkAfter(Node* at, ARG_TYPE element) {
    Node* node = NewNode(element);
    node->prev = at;
    node->next = at == nullptr ? nullptr : at->next;
    Link(node);
    return ToPos(node);
  }
  void Link(Node* node) {
    if (node->prev != nullptr)
      node->prev->next = node;
    else
      m_head = node;
    if (node->next != nullptr)
      node->next->prev = node;
    else
      m_tail = node;
    ++m_count;
  }
  void Unlink(Node* node) {
    if (node->prev != nullptr)
      node->prev->next = node->next;
    else
      m_head = node->next;
    if (node->next != nullptr)
      node->next->prev = node->prev;
    else
      m_tail = node->prev;
    --m_count;
    node->data = TYPE{};
    node->owner = nullptr;
    node->prev = nullptr;
    node->next = m_free;
    m_free = node;
  }
  template <class F>
  void CopyTo(const CList& other, F&& add) {
    std::deque<TYPE> values;  // other may be this list
    for (const Node* n = other.m_head; n != nullptr; n = n->next) values.push_back(n->data);
    Node* at = nullptr;
    for (const TYPE& v : values) add(v, at);
  }

  std::deque<Node> m_pool;
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  Node* m_free = nullptr;
  int m_count = 0;
};

class CStringList : public CList<CString, const CString&> {};
class CObList : public CList<CObject*, CObject*> {};
class CPtrList : public CList<void*, void*> {};
