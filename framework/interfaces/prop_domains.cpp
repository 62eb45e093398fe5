/*
 * Builds three searchable name lists from constant tables at start-up and looks names up in them.
 * The lists sit in one function-local static that start-up fills and shut-down empties, while the
 * accessors hand out borrowed pointers. Entries are heap-allocated DomainEntry objects that the
 * base list handles as void pointers, so the overrides cast them back.
 */
#include "framework/interfaces/prop_domains.h"

#include <memory>

#include "platform/rtl/textcase.h"

namespace {

struct DomainEntry {
  AnsiString Name;
  uint8_t Domain;
};

struct Lists {
  std::unique_ptr<TPropDomainList> options, properties, reserved;
};
Lists& Global() {
  static Lists lists;
  return lists;
}

std::unique_ptr<TPropDomainList> Build(std::span<const TPropDomain> Rows) {
  auto list = std::make_unique<TPropDomainList>();
  for (const TPropDomain& row : Rows) list->AddDomain(row.Name, row.Domain);
  return list;
}

}  // namespace

void TPropDomainList::AddDomain(const AnsiString& Name, uint8_t Domain) {
  auto entry = std::make_unique<DomainEntry>(DomainEntry{Name, Domain});
  Add(entry.get());  // raises on a duplicate, the entry still ours
  entry.release();
}

// Domain is written only on success, so a caller can preset a fallback value.
bool TPropDomainList::FindDomain(const AnsiString& Name, uint8_t& Domain) const {
  int index = 0;
  if (!FindKey(&Name, index)) return false;
  Domain = static_cast<const DomainEntry*>(Get(index))->Domain;
  return true;
}

bool TPropDomainList::Exists(const AnsiString& Name) const {
  uint8_t ignored = 0;
  return FindDomain(Name, ignored);
}

int TPropDomainList::Compare(const void* Key, const void* Item) const {
  return AnsiCompareText(*static_cast<const AnsiString*>(Key),
                         static_cast<const DomainEntry*>(Item)->Name);
}

// Must yield a pointer to an AnsiString, the type FindDomain passes to FindKey and Compare casts
// its Key to.
const void* TPropDomainList::KeyOf(const void* Item) const {
  return &static_cast<const DomainEntry*>(Item)->Name;
}

// The cast matters: deleting through a void pointer would not run the destructor of Name.
void TPropDomainList::FreeObject(void* Item) { delete static_cast<DomainEntry*>(Item); }

const TPropDomainList* CourseOptionList() { return Global().options.get(); }
const TPropDomainList* NodePropertyList() { return Global().properties.get(); }
const TPropDomainList* ReservedNameList() { return Global().reserved.get(); }

void PropDomainsStartup() {
  Lists& lists = Global();
  lists.options = Build(CourseOptionDomains());
  lists.properties = Build(NodePropertyDomains());
  lists.reserved = std::make_unique<TPropDomainList>();
  for (const char* name : ReservedNodeAttributeNames()) lists.reserved->AddDomain(name, 0);
}

void PropDomainsShutdown() {
  Lists& lists = Global();
  lists.reserved.reset();
  lists.properties.reset();
  lists.options.reset();
}
