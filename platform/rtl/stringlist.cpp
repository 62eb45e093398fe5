/*
 * Holds strings, each paired with an object pointer, and converts the whole list to and from line
 * text, delimited text, streams and files. The code is written once as a template over narrow and
 * wide strings, with overloaded helpers for comparing and encoding. Changes to the items are
 * bracketed by Changing and Changed, which stay silent while an update block is open, so a bulk
 * operation notifies once at each end. While the list is sorted, lookups and additions use a
 * binary search, so operations that would place a string by index are refused.
 */
#include "platform/rtl/stringlist.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/textcase.h"
#include "platform/win/codepage.h"

namespace {

int CompareFor(const AnsiString& a, const AnsiString& b, bool caseSensitive) {
  return caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}
int CompareFor(const WideString& a, const WideString& b, bool caseSensitive) {
  return caseSensitive ? WideCompareStr(a, b) : WideCompareText(a, b);
}

// Bytes of a whole stream from its current position.
std::string ReadRest(TStream& stream) {
  // A position past the end makes this negative, which is then treated as nothing to read.
  const int64_t size = stream.Size() - stream.Position();
  std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
  if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

void Decode(const std::string& bytes, AnsiString& out) { out = bytes; }
// The leading bytes choose the encoding: FF FE means little-endian UTF-16, EF BB BF means UTF-8,
// and text without either mark is taken as code page 1252. In UTF-16 the bytes AC 20 become
// 0x20AC, and an odd last byte is dropped.
void Decode(const std::string& bytes, WideString& out) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    out.clear();
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      out.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    }
  } else if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    out = win::Utf8ToUtf16(std::string_view(bytes).substr(3));
  } else {
    out = win::Cp1252ToUtf16(bytes);
  }
}

std::string Encode(const AnsiString& text) { return text; }
std::string Encode(const WideString& text) {
  // The mark is what lets Decode recognise the text as UTF-16 again, and it is written even for an
  // empty list.
  std::string out = "\xFF\xFE";
  out.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

}  // namespace

template <class S>
TStringListT<S>::~TStringListT() {
  // With both handlers empty, Changed and Changing have nothing to call during the rest of the
  // destruction.
  OnChange = nullptr;
  OnChanging = nullptr;
}

template <class S>
void TStringListT<S>::Error(const std::string& Message) {
  throw EStringListError(Message);
}

template <class S>
void TStringListT<S>::IndexError(int Index) {
  Error("List index out of bounds (" + std::to_string(Index) + ")");
}

template <class S>
void TStringListT<S>::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

// The reference points into the list's storage, so it must not be kept across a call that adds,
// removes or reorders items.
template <class S>
const S& TStringListT<S>::Strings(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<size_t>(Index)].text;
}

template <class S>
void TStringListT<S>::Put(int Index, const S& Value) {
  if (sorted_) Error("Operation not allowed on sorted list");
  CheckIndex(Index);
  Changing();
  items_[static_cast<size_t>(Index)].text = Value;
  Changed();
}

template <class S>
TObject* TStringListT<S>::Objects(int Index) const {
  CheckIndex(Index);
  return items_[static_cast<size_t>(Index)].object;
}

// Allowed on a sorted list, unlike Put, because objects play no part in the order.
template <class S>
void TStringListT<S>::PutObject(int Index, TObject* Object) {
  CheckIndex(Index);
  Changing();
  items_[static_cast<size_t>(Index)].object = Object;
  Changed();
}

template <class S>
int TStringListT<S>::Add(const S& Value) {
  return AddObject(Value, nullptr);
}

template <class S>
int TStringListT<S>::AddObject(const S& Value, TObject* Object) {
  int index = Count();
  // Find sets index to the insertion slot on a miss and to the match on a hit. Under dupIgnore the
  // existing item's index is returned and the new Object is not stored; under dupAccept the new
  // item goes in front of its equals.
  if (sorted_ && Find(Value, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) Error("String list does not allow duplicates");
  }
  InsertItem(index, Value, Object);
  return index;
}

template <class S>
void TStringListT<S>::Insert(int Index, const S& Value) {
  InsertObject(Index, Value, nullptr);
}

template <class S>
void TStringListT<S>::InsertObject(int Index, const S& Value, TObject* Object) {
  if (sorted_) Error("Operation not allowed on sorted list");
  if (Index < 0 || Index > Count()) IndexError(Index);
  InsertItem(Index, Value, Object);
}

template <class S>
void TStringListT<S>::InsertItem(int Index, const S& Value, TObject* Object) {
  Changing();
  // Does no checking of its own: callers vouch for the index and, on a sorted list, for the order.
  items_.insert(items_.begin() + Index, Item{Value, Object});
  Changed();
}

template <class S>
void TStringListT<S>::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  items_.erase(items_.begin() + Index);
  Changed();
}

template <class S>
void TStringListT<S>::Clear() {
  if (items_.empty()) return;
  Changing();
  items_.clear();
  Changed();
}

template <class S>
void TStringListT<S>::AddStrings(const TStringListT& Other) {
  BeginUpdate();
  try {
    for (int i = 0; i < Other.Count(); ++i) AddObject(Other.Strings(i), Other.Objects(i));
  } catch (...) {
    // If an addition raises, for example under dupError, the items added so far remain, and the
    // update block must still be closed or the list would stay silent.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

template <class S>
void TStringListT<S>::Exchange(int Index1, int Index2) {
  if (sorted_) Error("Operation not allowed on sorted list");
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
  Changed();
}

template <class S>
void TStringListT<S>::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (sorted_) Error("Operation not allowed on sorted list");
  Changing();
  // Copied out before the erase destroys the slot. NewIndex counts in the list after removal, so
  // it is the item's final index.
  Item item = items_[static_cast<size_t>(CurIndex)];
  items_.erase(items_.begin() + CurIndex);
  items_.insert(items_.begin() + NewIndex, std::move(item));
  Changed();
}

template <class S>
int TStringListT<S>::IndexOf(const S& Value) const {
  if (sorted_) {
    int index = 0;
    // Under dupAccept this is the first of several equal items, as in the linear search below.
    return Find(Value, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(items_[static_cast<size_t>(i)].text, Value) == 0) return i;
  }
  return -1;
}

template <class S>
int TStringListT<S>::IndexOfObject(const TObject* Object) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[static_cast<size_t>(i)].object == Object) return i;
  }
  return -1;
}

// A binary search that needs the items in CompareStrings order. On a miss, Index is where Value
// belongs. On a hit, lo = mid with hi = mid - 1 ends the loop at once, except under dupAccept,
// where it goes on leftwards to the first equal item. Looking for b in a, b, b, c: mid 1 matches,
// hi becomes 0, item 0 is smaller, so Index is 1.
template <class S>
bool TStringListT<S>::Find(const S& Value, int& Index) const {
  int lo = 0;
  int hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    // Added as unsigned, since the sum of two large int indexes could overflow.
    const int mid = static_cast<int>((static_cast<unsigned>(lo) + static_cast<unsigned>(hi)) >> 1);
    const int c = CompareStrings(items_[static_cast<size_t>(mid)].text, Value);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != dupAccept) lo = mid;
      }
    }
  }
  Index = lo;
  return found;
}

template <class S>
int TStringListT<S>::CompareStrings(const S& A, const S& B) const {
  return CompareFor(A, B, caseSensitive_);
}

template <class S>
void TStringListT<S>::SetSorted(bool Value) {
  if (sorted_ == Value) return;
  // Sorting comes before the flag, so Find is not used on unordered items, and an exception from
  // the sort leaves the list marked unsorted. Duplicates already present are kept.
  if (Value) Sort();
  sorted_ = Value;
}

template <class S>
void TStringListT<S>::SetCaseSensitive(bool Value) {
  if (caseSensitive_ == Value) return;
  caseSensitive_ = Value;
  // The new setting changes what CompareStrings returns, so a sorted list must be put in order
  // again or Find would miss items.
  if (sorted_) Sort();
}

template <class S>
void TStringListT<S>::Sort() {
  Changing();
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    return CompareStrings(a.text, b.text) < 0;
  });
  Changed();
}

template <class S>
void TStringListT<S>::CustomSort(
    const std::function<int(TStringListT& List, int Index1, int Index2)>& Compare) {
  // A sorted list is left alone because another order would break Find.
  if (sorted_ || Count() < 2) return;
  // Sort positions, then rearrange, so that Compare sees the list as it is.
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return Compare(*this, a, b) < 0; });
  std::vector<Item> sortedItems;
  sortedItems.reserve(items_.size());
  // Items are copied, not moved, so the list is still whole when Compare raises or an OnChanging
  // handler looks at it.
  for (int i : order) sortedItems.push_back(items_[static_cast<size_t>(i)]);
  Changing();
  items_ = std::move(sortedItems);
  Changed();
}

template <class S>
S TStringListT<S>::Names(int Index) const {
  const S& text = Strings(Index);
  const auto eq = text.find(static_cast<Char>('='));
  return eq == S::npos ? S() : text.substr(0, eq);
}

template <class S>
S TStringListT<S>::ValueFromIndex(int Index) const {
  const S& text = Strings(Index);
  const auto eq = text.find(static_cast<Char>('='));
  // Splits at the first equals sign only, so "a=b=c" has the name "a" and the value "b=c".
  return eq == S::npos ? S() : text.substr(eq + 1);
}

template <class S>
int TStringListT<S>::IndexOfName(const S& Name) const {
  for (int i = 0; i < Count(); ++i) {
    const S& text = items_[static_cast<size_t>(i)].text;
    const auto eq = text.find(static_cast<Char>('='));
    // Lines without an equals sign are passed over, and names follow the list's case setting.
    if (eq != S::npos && CompareStrings(text.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

template <class S>
S TStringListT<S>::Values(const S& Name) const {
  const int i = IndexOfName(Name);
  return i < 0 ? S() : ValueFromIndex(i);
}

// An empty Value removes the line instead of storing "Name=". Replacing an existing line goes
// through Put and therefore raises an error on a sorted list, while adding a new one works there.
template <class S>
void TStringListT<S>::SetValues(const S& Name, const S& Value) {
  const int i = IndexOfName(Name);
  S line = Name;
  line.push_back(static_cast<Char>('='));
  line += Value;
  if (Value.empty()) {
    if (i >= 0) Delete(i);
  } else if (i < 0) {
    Add(line);
  } else {
    Put(i, line);
  }
}

template <class S>
S TStringListT<S>::Text() const {
  S result;
  for (const Item& item : items_) {
    result += item.text;
    result.push_back(static_cast<Char>('\r'));
    result.push_back(static_cast<Char>('\n'));
  }
  return result;
}

template <class S>
void TStringListT<S>::SetText(const S& Value) {
  // CR, LF and CR LF each end one line, and a break at the very end adds no empty line:
  // "a\r\n\nb\n" gives "a", "" and "b". Lines go through Add, so a sorted list orders them and
  // applies its duplicates rule.
  BeginUpdate();
  try {
    Clear();
    size_t start = 0;
    while (start < Value.size()) {
      size_t end = start;
      while (end < Value.size() && Value[end] != '\r' && Value[end] != '\n') ++end;
      Add(Value.substr(start, end - start));
      if (end < Value.size() && Value[end] == '\r') ++end;
      if (end < Value.size() && Value[end] == '\n') ++end;
      start = end;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

template <class S>
S TStringListT<S>::CommaText() const {
  return DelimitedText(static_cast<Char>(','), static_cast<Char>('"'));
}

template <class S>
void TStringListT<S>::SetCommaText(const S& Value) {
  SetDelimitedText(Value, static_cast<Char>(','), static_cast<Char>('"'));
}

template <class S>
S TStringListT<S>::DelimitedText(Char Delimiter, Char QuoteChar) const {
  // A single empty string is written as two quotes; as empty text it would read back as a list
  // with no items.
  if (Count() == 1 && items_[0].text.empty()) return S(2, QuoteChar);
  S result;
  for (size_t i = 0; i < items_.size(); ++i) {
    const S& text = items_[i].text;
    const bool quote = std::any_of(text.begin(), text.end(), [&](Char c) {
      // Control characters and spaces force quotes because the parser splits at them. Narrow
      // characters from 0x80 up stay above the space even where char is signed, since the cast
      // turns negative values into large ones.
      return static_cast<unsigned>(c) <= ' ' || c == QuoteChar || c == Delimiter;
    });
    if (i > 0) result.push_back(Delimiter);
    if (!quote) {
      result += text;
      continue;
    }
    result.push_back(QuoteChar);
    for (Char c : text) {
      if (c == QuoteChar) result.push_back(QuoteChar);
      result.push_back(c);
    }
    result.push_back(QuoteChar);
  }
  return result;
}

// Blanks separate items just as the delimiter does, so "a b" gives two items. For the text a, "b
// ""c""", the result is a, then b "c", then an empty item. Items go through Add, so a sorted list
// reorders them.
template <class S>
void TStringListT<S>::SetDelimitedText(const S& Value, Char Delimiter, Char QuoteChar) {
  auto blank = [](Char c) { return c != 0 && static_cast<unsigned>(c) <= ' '; };
  BeginUpdate();
  try {
    Clear();
    size_t p = 0;
    const size_t n = Value.size();
    while (p < n && blank(Value[p])) ++p;
    while (p < n) {
      S item;
      if (Value[p] == QuoteChar) {
        // A quoted item: "" stands for one quote; an unclosed quote runs to the end.
        ++p;
        while (p < n) {
          if (Value[p] == QuoteChar) {
            if (p + 1 < n && Value[p + 1] == QuoteChar) {
              item.push_back(QuoteChar);
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          item.push_back(Value[p++]);
        }
      } else {
        const size_t start = p;
        while (p<n&& static_cast<unsigned>(Value[p])> ' ' && Value[p] != Delimiter) ++p;
        item = Value.substr(start, p - start);
      }
      Add(item);
      while (p < n && blank(Value[p])) ++p;
      if (p < n && Value[p] == Delimiter) {
        // A delimiter that ends the text still has an empty item after it, which the outer loop
        // would not reach.
        if (p + 1 == n) Add(S());
        do {
          ++p;
        } while (p < n && blank(Value[p]));
      }
      // A zero character outside quotes ends the parse; blank excludes it so that it is not
      // skipped.
      if (p < n && Value[p] == 0) break;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

template <class S>
void TStringListT<S>::LoadFromStream(TStream& Stream) {
  S text;
  // Reading and decoding finish before SetText clears the list, so a failed read leaves the old
  // items in place.
  Decode(ReadRest(Stream), text);
  SetText(text);
}

template <class S>
void TStringListT<S>::SaveToStream(TStream& Stream) const {
  const std::string bytes = Encode(Text());
  if (!bytes.empty()) Stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

template <class S>
void TStringListT<S>::LoadFromFile(const WideString& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

template <class S>
void TStringListT<S>::SaveToFile(const WideString& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

template <class S>
void TStringListT<S>::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TStringListT*>(Source)) {
    // Clearing the list would otherwise empty the source as well.
    if (other == this) return;
    BeginUpdate();
    try {
      Clear();
      for (int i = 0; i < other->Count(); ++i) {
        // Bypasses AddObject, so duplicates are copied whatever this list's rule is, and
        // InsertObject, which refuses a sorted list. The sort afterwards restores the order Find
        // needs.
        InsertItem(Count(), other->Strings(i), other->Objects(i));
      }
      if (sorted_) Sort();
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

template <class S>
std::string TStringListT<S>::ClassName() const {
  // The inherited version cuts the name at its last "::", which for a template can fall inside the
  // type arguments, so the two list classes are named here. Descendants still get their own name.
  if (typeid(*this) != typeid(TStringListT<S>)) return TObject::ClassName();
  return std::is_same_v<S, AnsiString> ? "TStringList" : "TWideStringList";
}

template <class S>
void TStringListT<S>::BeginUpdate() {
  // Called before the count goes up, as Changing is silent at any other value than 0. Blocks may
  // nest; only the outermost pair notifies.
  if (updateCount_ == 0) Changing();
  ++updateCount_;
}

template <class S>
void TStringListT<S>::EndUpdate() {
  if (--updateCount_ == 0) Changed();
}

template <class S>
void TStringListT<S>::Changed() {
  if (updateCount_ == 0 && OnChange) OnChange(this);
}

template <class S>
void TStringListT<S>::Changing() {
  if (updateCount_ == 0 && OnChanging) OnChanging(this);
}

// The member bodies are visible only here, so these two instantiations are what other sources link
// against.
template class TStringListT<AnsiString>;
template class TStringListT<WideString>;
