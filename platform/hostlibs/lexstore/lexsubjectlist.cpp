// The list functions of the subject areas: pure operations on caller-held lists.
#include "platform/hostlibs/lexstore/lexsubjectlist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/win/charcase.h"

namespace lexstore {
namespace {

unsigned char FoldCase(unsigned char c) { return win::ToLower1252(c); }

// Stricter than Count: an existing list with no records fails here too.
bool Valid(const SGList* list) { return list != nullptr && list->count > 0; }

// A null list or a negative count reads as empty, so the loops built on this need no null check of
// their own.
int Count(const SGList* list) { return list == nullptr || list->count < 0 ? 0 : list->count; }

constexpr int kMaxChain = 64;  // guards against parent cycles in hostile lists

// Linear scan that ignores case; where a key occurs twice, the lowest index wins. A null list
// gives -1.
int Find(const SGList* list, std::string_view key) {
  for (int i = 0; i < Count(list); ++i)
    if (SameText(Field(list->records[i].key), key)) return i;
  return -1;
}

bool IsRoot(std::string_view parent) { return parent.empty() || SameText(parent, "1root"); }

// Turns a Find result into a yes/no answer. On a miss *index keeps its old value, and callers that
// want no position may pass null.
bool Found(int i, int* index) {
  if (i < 0) return false;
  if (index != nullptr) *index = i;
  return true;
}

}  // namespace

// The view points into the record itself, so it lasts only as long as that record stays in place.
// A field with no terminator yields all 64 characters.
std::string_view Field(const char (&field)[64]) { return {field, strnlen(field, 64)}; }

void SetField(char (&field)[64], std::string_view text) {
  // text may lie inside field itself (re-terminating a field in place).
  const size_t n = std::min<size_t>(text.size(), 63);
  std::memmove(field, text.data(), n);
  // Since n is at most 63, at least one zero byte is always written, and the cleared tail leaves
  // no remains of a longer earlier text.
  std::memset(field + n, 0, 64 - n);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Returns a zeroed block, so fresh records have empty keys and names. Count 0 still gets room for
// one record, while count 3 gets room for exactly three.
SGList* AllocSGList(int count) {
  if (count < 0 || count > 1000000) return nullptr;
  const size_t records = static_cast<size_t>(std::max(count, 1));
  auto* list =
      static_cast<SGList*>(std::calloc(1, offsetof(SGList, records) + records * sizeof(SGRecord)));
  if (list != nullptr) list->count = count;
  return list;
}

// The block may move, so callers must go on with *list and drop older pointers into it. For the
// same reason record must not refer to an element of *list. On failure the old list stays valid
// and unchanged.
bool AppendSGRecord(SGList** list, const SGRecord& record) {
  const int n = Count(*list);
  const size_t bytes = offsetof(SGList, records) + static_cast<size_t>(n + 1) * sizeof(SGRecord);
  auto* grown = static_cast<SGList*>(std::realloc(*list, bytes));
  if (grown == nullptr) return false;
  grown->records[n] = record;
  // Written from n rather than incremented, because a block grown from a null *list starts with no
  // defined count.
  grown->count = n + 1;
  *list = grown;
  return true;
}

// Climbs from the record through its parents, looking in first and then in second, and appends
// what *list lacks. If a parent is found in neither, the climb ends and the records gathered so
// far are still added. After LEX_E_IO, ancestors already appended remain in the list.
int AddWithHierarchy(SGList** list, SGRecord record, const SGList* first, const SGList* second,
                     int dictionary, int nameLanguage) {
  if (list == nullptr) return LEX_E_ARGUMENT;
  if (*list == nullptr && (*list = AllocSGList(0)) == nullptr) return LEX_E_IO;
  // The chain from the record up to the first ancestor the list holds already.
  std::vector<SGRecord> chain{record};
  // The record itself counts, so at most 63 ancestors are gathered. Repeats gathered from a parent
  // cycle are dropped by the key check in the loop below.
  while (chain.size() < kMaxChain) {
    const std::string_view parent = Field(chain.back().parent);
    if (IsRoot(parent) || Find(*list, parent) >= 0) break;
    int i = Find(first, parent);
    const SGList* from = first;
    if (i < 0) {
      i = Find(second, parent);
      from = second;
    }
    if (i < 0) break;
    // Stores a copy, so nothing later depends on the source lists. Growing the vector invalidates
    // the parent view, which is why each round takes it anew.
    chain.push_back(from->records[i]);
  }
  // Runs backwards so that every ancestor is appended before its descendants.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    SGRecord r = *it;
    if (Find(*list, Field(r.key)) >= 0) continue;
    for (auto& name : r.names) SetField(name, Field(name));  // terminate every field
    SetField(r.parent, Field(r.parent));
    SetField(r.key, Field(r.key));
    const int other = nameLanguage == 1 ? 0 : 1;
    // A blank name in the wanted language is filled from the other one: language 1 borrows from 0,
    // and any other language borrows from 1.
    if (Field(r.names[nameLanguage]).empty())
      SetField(r.names[nameLanguage], Field(r.names[other]));
    r.dictionary = dictionary;
    r.mark = 0;
    if (!AppendSGRecord(list, r)) return LEX_E_IO;
  }
  return LEX_OK;
}

}  // namespace lexstore

using namespace lexstore;

extern "C" {

SGList* CreateSGList(int count) { return AllocSGList(count); }

void FreeSGList(SGList* list) { std::free(list); }

// The target's count serves as its capacity on entry and becomes the number of copied records on
// return, so a reused target can hold no more than the last copy left in it.
int CopySGList(SGList* target, const SGList* source, int, int language) {
  if (target == nullptr || source == nullptr) return LEX_E_ARGUMENT;
  if (language < 0 || language > 5) language = 0;
  const int n = Count(source);
  if (Count(target) < n) return LEX_E_ARGUMENT;
  // Tree order: a parent's children follow one another, sorted by display name.
  std::vector<int> order;
  std::vector<bool> taken(static_cast<size_t>(n), false);
  auto nameLess = [&](int a, int b) {
    const std::string_view na = Field(source->records[a].names[language]);
    const std::string_view nb = Field(source->records[b].names[language]);
    const size_t m = std::min(na.size(), nb.size());
    for (size_t i = 0; i < m; ++i) {
      const unsigned char ca = FoldCase(static_cast<unsigned char>(na[i]));
      const unsigned char cb = FoldCase(static_cast<unsigned char>(nb[i]));
      if (ca != cb) return ca < cb;
    }
    // A shorter name sorts before a longer one that begins with it. Equal names fall back on their
    // index, which gives std::sort a strict order and a repeatable result.
    return na.size() != nb.size() ? na.size() < nb.size() : a < b;
  };
  // Leaving out taken records is what ends the descent when parents form a cycle.
  auto children = [&](std::string_view parent) {
    std::vector<int> kids;
    for (int i = 0; i < n; ++i)
      if (!taken[i] && SameText(Field(source->records[i].parent), parent)) kids.push_back(i);
    std::sort(kids.begin(), kids.end(), nameLess);
    return kids;
  };
  std::vector<int> stack;
  // Depth-first walk with an explicit stack, pushed in reverse so that the first name is popped
  // first. With top A, B and children A1, A2 of A, the order becomes A, A1, A2, B.
  auto walk = [&](const std::vector<int>& top) {
    for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (taken[i]) continue;
      taken[i] = true;
      order.push_back(i);
      const auto kids = children(Field(source->records[i].key));
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
  };
  // Top level: records whose parent is no key of the list, grouped by parent.
  std::vector<int> top;
  for (int i = 0; i < n; ++i)
    if (Find(source, Field(source->records[i].parent)) < 0) top.push_back(i);
  // Records directly under the root come first, then those whose parent is missing from the list;
  // both groups are sorted by name.
  std::stable_sort(top.begin(), top.end(), [&](int a, int b) {
    const bool ra = IsRoot(Field(source->records[a].parent));
    const bool rb = IsRoot(Field(source->records[b].parent));
    if (ra != rb) return ra;
    return nameLess(a, b);
  });
  walk(top);
  for (int i = 0; i < n; ++i)  // records caught in a parent cycle
    if (!taken[i]) walk({i});
  // The order now holds each index exactly once. Building the result aside lets target and source
  // be the same list.
  std::vector<SGRecord> copy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    copy[i] = source->records[order[i]];
    copy[i].mark = 0;
  }
  std::copy(copy.begin(), copy.end(), target->records);
  target->count = n;
  return LEX_OK;
}

// Marks are overwritten, not merged: a target record whose key is absent from source ends with
// mark 0, and a null source clears them all.
int TransferSelectionsSG(SGList* target, const SGList* source) {
  if (target == nullptr) return LEX_E_ARGUMENT;
  for (int i = 0; i < Count(target); ++i) {
    const int j = Find(source, Field(target->records[i].key));
    target->records[i].mark = j >= 0 ? source->records[j].mark : 0;
  }
  return LEX_OK;
}

// The source list takes precedence over global when both know an ancestor.
int TransferHierarchySG(long, SGList** target, const SGList* source, const SGList* global,
                        SGRecord record, int english) {
  return AddWithHierarchy(target, record, source, global, LEX_DICT_ACTIVE, english ? 1 : 0);
}

int AddSGHierarchy2List(const SGList* working, SGList** list, long, int dict, SGRecord record) {
  return AddWithHierarchy(list, record, working, nullptr, dict, 0);
}

// Removes the first match only. Its children stay and keep naming the removed key as parent; the
// block is not shrunk.
int RemoveEntrySG(SGList* list, const char* key) {
  if (list == nullptr || key == nullptr) return LEX_E_ARGUMENT;
  const int i = Find(list, key);
  if (i < 0) return LEX_NOT_FOUND;
  std::memmove(&list->records[i], &list->records[i + 1],
               static_cast<size_t>(list->count - i - 1) * sizeof(SGRecord));
  --list->count;
  return LEX_OK;
}

int FindInternSG(const SGList* list, const char* key, int* index) {
  return key != nullptr && Found(Find(list, key), index);
}

// Matches a name in any language. An empty name is refused because it would match every blank name
// slot.
int FindExternSG(const SGList* list, const char* name, int* index) {
  if (name == nullptr || name[0] == '\0') return 0;
  for (int i = 0; i < Count(list); ++i)
    for (const auto& n : list->records[i].names)
      if (SameText(Field(n), name)) return Found(i, index);
  return 0;
}

int FindExistingSG(const SGList* list, const char* name, const char* parentKey) {
  if (name == nullptr || name[0] == '\0') return 0;
  const bool anywhere = parentKey == nullptr || parentKey[0] == '\0';
  for (int i = 0; i < Count(list); ++i) {
    if (!anywhere && !SameText(Field(list->records[i].parent), parentKey)) continue;
    for (const auto& n : list->records[i].names)
      if (SameText(Field(n), name)) return 1;
  }
  return 0;
}

// *index is both the start and the result, and the start itself is tested. With children at 2 and
// 5, starting at 0 gives 2; the caller must then pass 3 to reach 5, as passing 2 finds 2 again.
int FindChildSG(const SGList* list, const char* parentKey, int* index) {
  if (parentKey == nullptr || index == nullptr) return 0;
  for (int i = std::max(*index, 0); i < Count(list); ++i)
    if (SameText(Field(list->records[i].parent), parentKey)) return Found(i, index);
  return 0;
}

// Yields the first record that names key as its parent, so the index is that of a child. The key
// itself need not be in the list.
int FindParentSG(const SGList* list, const char* key, int* index) {
  int i = 0;
  if (!FindChildSG(list, key, &i)) return 0;
  return Found(i, index);
}

int FindIndexByExternNameSG(const SGList* list, const char* name, int* index, int language) {
  if (name == nullptr || name[0] == '\0' || language < 0 || language > 5) return 0;
  for (int i = 0; i < Count(list); ++i)
    if (SameText(Field(list->records[i].names[language]), name)) return Found(i, index);
  return 0;
}

int IsInListSG(const SGList* list, const char* key) {
  return key != nullptr && Find(list, key) >= 0;
}

// Climbs from a towards the root. The parent text is compared before it is looked up, so b need
// not have a record of its own.
int IsSubEntrySG(const SGList* list, const char* a, const char* b) {
  if (a == nullptr || b == nullptr || !Valid(list)) return 0;
  // A subject area counts as lying inside itself, so that nothing is moved under itself.
  if (SameText(a, b)) return 1;
  int i = Find(list, a);
  for (int steps = 0; i >= 0 && steps < kMaxChain; ++steps) {
    const std::string_view parent = Field(list->records[i].parent);
    if (SameText(parent, b)) return 1;
    i = Find(list, parent);
  }
  return 0;
}

int IndexOfParentChildASG(const SGList* list, const SGRecord* record, int, int* index, int) {
  if (record == nullptr) return 0;
  for (int i = 0; i < Count(list); ++i) {
    const SGRecord& r = list->records[i];
    if (SameText(Field(r.parent), Field(record->parent)) &&
        SameText(Field(r.key), Field(record->key)) && r.dictionary == record->dictionary)
      return Found(i, index);
  }
  return 0;
}

// Reuses the key of a record whose names[0] matches under the given parent, else forms a new one:
// "Civil Law" gives "Civil_Law", or "Civil_Law_2" if that is taken. Both cases return 1. The key
// buffer must hold 64 bytes.
int MakeInternFromExternSG(const SGList* list, char* key, const char* name, const char* parentKey) {
  if (key == nullptr || name == nullptr || name[0] == '\0') return 0;
  const bool anyParent = parentKey == nullptr || parentKey[0] == '\0';
  for (int i = 0; i < Count(list); ++i) {
    const SGRecord& r = list->records[i];
    if (SameText(Field(r.names[0]), name) && (anyParent || SameText(Field(r.parent), parentKey))) {
      // An unterminated key of a hostile list is cut to what the 64-byte buffer holds.
      const std::string_view k = Field(r.key).substr(0, 63);
      std::memcpy(key, k.data(), k.size());
      key[k.size()] = '\0';
      return 1;
    }
  }
  // The cut at 56 leaves room for the suffix: 56 + 1 + 4 digits + terminator is 62 bytes.
  std::string base(name, strnlen(name, 56));
  std::replace(base.begin(), base.end(), ' ', '_');
  std::string candidate = base;
  for (int n = 2; Find(list, candidate) >= 0; ++n) {
    if (n > 9999) return 0;
    candidate = base + "_" + std::to_string(n);
  }
  std::memcpy(key, candidate.data(), candidate.size());
  key[candidate.size()] = '\0';
  return 1;
}

}  // extern "C"
