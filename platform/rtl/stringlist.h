#pragma once
// String lists: TStringList (8-bit Windows-1252 strings) and TWideStringList (UTF-16), one
// template with the same rules for both. Each string may carry a TObject pointer, which the
// list does not own. Sorted lists keep their order by the case-insensitive comparison
// (exact when CaseSensitive) and apply Duplicates when a string equal to one present is
// added; the search is a binary search that, under dupAccept, finds the first equal string.
// Errors: EStringListError "List index out of bounds (%d)", "String list does not allow
// duplicates", "Operation not allowed on sorted list".

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/list.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

class TStream;

template <class S>
class TStringListT : public TPersistent {
 public:
  using String = S;
  using Char = typename S::value_type;

  TStringListT() = default;
  ~TStringListT() override;

  int Count() const { return static_cast<int>(items_.size()); }
  const S& Strings(int Index) const;
  const S& operator[](int Index) const { return Strings(Index); }
  virtual void Put(int Index, const S& Value);  // sorted: EStringListError
  TObject* Objects(int Index) const;
  void PutObject(int Index, TObject* Object);

  virtual int Add(const S& Value);
  virtual int AddObject(const S& Value, TObject* Object);
  virtual void Insert(int Index, const S& Value);  // sorted: EStringListError
  virtual void InsertObject(int Index, const S& Value, TObject* Object);
  virtual void Delete(int Index);
  virtual void Clear();
  void AddStrings(const TStringListT& Other);
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);

  virtual int IndexOf(const S& Value) const;
  int IndexOfObject(const TObject* Object) const;
  // Binary search of a sorted list (see the header comment); Index is where Value is or
  // belongs.
  virtual bool Find(const S& Value, int& Index) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool Value);  // sorting on
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool Value);  // a sorted list sorts again
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
  virtual void Sort();
  void CustomSort(const std::function<int(TStringListT& List, int Index1, int Index2)>& Compare);
  // Negative, zero or positive under this list's case rule.
  int CompareStrings(const S& A, const S& B) const;

  // name=value items.
  S Names(int Index) const;  // empty when the string has no '='
  S ValueFromIndex(int Index) const;
  int IndexOfName(const S& Name) const;
  S Values(const S& Name) const;
  void SetValues(const S& Name, const S& Value);  // empty value deletes the item

  // Lines joined by CR LF, each line ended by one; assignment splits at CR, LF or CR LF.
  S Text() const;
  void SetText(const S& Value);
  // Items separated by commas; an item holding a blank, a control character, a comma or a
  // double quote is quoted ("" for a quote inside). Assignment splits at commas and blanks,
  // with double quotes grouping.
  S CommaText() const;
  void SetCommaText(const S& Value);
  S DelimitedText(Char Delimiter, Char QuoteChar) const;
  void SetDelimitedText(const S& Value, Char Delimiter, Char QuoteChar);

  // 8-bit lists read and write the bytes as they are. Wide lists read UTF-16LE (with its
  // byte-order mark), UTF-8 (with its mark) or else Windows-1252, and write UTF-16LE with
  // the mark. File names are wide.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const WideString& FileName);
  void SaveToFile(const WideString& FileName) const;

  void Assign(TPersistent* Source) override;
  std::string ClassName() const override;

  // Change notifications (suppressed between BeginUpdate and EndUpdate).
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;
  void BeginUpdate();
  void EndUpdate();

 protected:
  virtual void Changed();
  virtual void Changing();
  // Inserts without the sorted check (the sorted Add calls it at the searched place).
  void InsertItem(int Index, const S& Value, TObject* Object);
  [[noreturn]] static void Error(const std::string& Message);
  [[noreturn]] static void IndexError(int Index);

 private:
  struct Item {
    S text;
    TObject* object;
  };
  void CheckIndex(int Index) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  int updateCount_ = 0;
};

extern template class TStringListT<AnsiString>;
extern template class TStringListT<WideString>;

using TStringList = TStringListT<AnsiString>;
using TStrings = TStringList;
using TWideStringList = TStringListT<WideString>;
using TWideStrings = TWideStringList;
