#pragma once
// Growable arrays of the class library: CObArray (CObject*), CPtrArray (void*),
// CStringArray (CString), CDWordArray, CWordArray, CByteArray and CUIntArray, all made from
// the template CArray.
//
// An array owns its storage and the values in it; for the pointer arrays that means the
// pointers, never the objects they point to: destroying a CObArray does not delete its
// elements (their owner does, e.g. through a collection's FreeAll).
//
// Every index is checked: an index outside the array throws CInvalidArgException (the
// array is left unchanged); storage that cannot be allocated throws CMemoryException.
// InsertAt and SetAtGrow at or past the end grow the array, as the class library does.
// Arrays are not copyable (use Copy), as in the class library; they can be moved.

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/classlib/cobject.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/types.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  CArray(CArray&&) noexcept = default;
  CArray& operator=(CArray&&) noexcept = default;
  ~CArray() override = default;

  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_data.empty() ? TRUE : FALSE; }

  // New elements are value-initialised (null pointers, 0, empty texts). growBy sets the
  // growth step for later additions; -1 keeps the current one.
  void SetSize(int newSize, int growBy = -1) {
    if (newSize < 0) ThrowInvalidArg("CArray::SetSize: negative size");
    if (growBy >= 0) m_growBy = growBy;
    Guarded([&] {
      if (static_cast<std::size_t>(newSize) > m_data.capacity()) Reserve(newSize);
      m_data.resize(static_cast<std::size_t>(newSize));
    });
  }
  void FreeExtra() {
    Guarded([&] { m_data.shrink_to_fit(); });
  }
  void RemoveAll() {
    m_data.clear();
    m_data.shrink_to_fit();
  }

  const TYPE& GetAt(int index) const { return m_data[Checked(index)]; }
  TYPE& GetAt(int index) { return m_data[Checked(index)]; }
  void SetAt(int index, ARG_TYPE element) { m_data[Checked(index)] = element; }
  TYPE& ElementAt(int index) { return m_data[Checked(index)]; }
  const TYPE& ElementAt(int index) const { return m_data[Checked(index)]; }
  const TYPE& operator[](int index) const { return GetAt(index); }
  TYPE& operator[](int index) { return ElementAt(index); }
  // Null when the array is empty; valid until the array next changes size.
  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

  void SetAtGrow(int index, ARG_TYPE element) {
    if (index < 0) ThrowInvalidArg("CArray::SetAtGrow: negative index");
    if (index >= GetSize()) {
      TYPE copy(element);  // element may live in this array
      SetSize(index + 1);
      m_data[static_cast<std::size_t>(index)] = std::move(copy);
      return;
    }
    m_data[static_cast<std::size_t>(index)] = element;
  }
  // Answers the index of the new element.
  int Add(ARG_TYPE element) {
    const int index = GetSize();
    SetAtGrow(index, element);
    return index;
  }
  // Appends the elements of source; answers the index of the first one appended.
  int Append(const CArray& source) {
    const int oldSize = GetSize();
    if (&source == this) {
      std::vector<TYPE> copy(m_data);
      AppendRange(copy.begin(), copy.end());
    } else {
      AppendRange(source.m_data.begin(), source.m_data.end());
    }
    return oldSize;
  }
  void Copy(const CArray& source) {
    if (&source == this) return;
    Guarded([&] { m_data = source.m_data; });
  }

  // Inserts count copies of element before index; an index at or past the end grows the
  // array first (the gap is value-initialised).
  void InsertAt(int index, ARG_TYPE element, int count = 1) {
    if (index < 0) ThrowInvalidArg("CArray::InsertAt: negative index");
    if (count < 0) ThrowInvalidArg("CArray::InsertAt: negative count");
    if (count == 0) return;
    TYPE copy(element);  // element may live in this array
    Guarded([&] {
      if (index > GetSize()) m_data.resize(static_cast<std::size_t>(index));
      Reserve(GetSize() + count);
      m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), copy);
    });
  }
  // Inserts every element of source before startIndex.
  void InsertAt(int startIndex, const CArray* source) {
    if (source == nullptr) ThrowInvalidArg("CArray::InsertAt: null array");
    if (startIndex < 0) ThrowInvalidArg("CArray::InsertAt: negative index");
    if (source->m_data.empty()) return;
    const std::vector<TYPE> copy(source->m_data);  // source may be this array
    Guarded([&] {
      if (startIndex > GetSize()) m_data.resize(static_cast<std::size_t>(startIndex));
      Reserve(GetSize() + static_cast<int>(copy.size()));
      m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    });
  }
  // Removes count elements from index; the whole range must lie inside the array.
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count < 0 || index > GetSize() - count)
      ThrowInvalidArg("CArray::RemoveAt: range outside the array");
    m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
  }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= GetSize()) ThrowInvalidArg("CArray: index outside the array");
    return static_cast<std::size_t>(index);
  }
  // Makes room for at least wanted elements, growing by the growth step (by default an
  // eighth of the size, 4 to 1024 elements) so that repeated Add stays linear.
  void Reserve(int wanted) {
    const std::size_t need = static_cast<std::size_t>(wanted);
    if (need <= m_data.capacity()) return;
    std::size_t step = m_growBy > 0 ? static_cast<std::size_t>(m_growBy)
                                    : std::clamp<std::size_t>(m_data.size() / 8, 4, 1024);
    m_data.reserve(std::max(need, m_data.size() + step));
  }
  template <class It>
  void AppendRange(It first, It last) {
    Guarded([&] {
      Reserve(GetSize() + static_cast<int>(last - first));
      m_data.insert(m_data.end(), first, last);
    });
  }
  template <class F>
  static void Guarded(F&& f) {
    try {
      f();
    } catch (const std::bad_alloc&) {
      ThrowMemory();
    } catch (const std::length_error&) {
      ThrowMemory();
    }
  }

  std::vector<TYPE> m_data;
  int m_growBy = 0;  // 0: the default step
};

class CObArray : public CArray<CObject*, CObject*> {};
class CPtrArray : public CArray<void*, void*> {};
class CStringArray : public CArray<CString, const CString&> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CUIntArray : public CArray<UINT, UINT> {};
