#pragma once
// Property domains: the known course options (table A) and node properties (table B) with
// the kind of value each takes, and the reserved node attribute names (table C). Three
// sorted name lists are built from them at start-up; each compares names ignoring case and
// refuses duplicates.
//
// Domain codes: 1 text, 2 integer, 3 integer or percentage, 4 identifier of another node,
// 5 Boolean; 6 to 11 occur only on a few rows of the tables.

#include <cstdint>
#include <span>

#include "framework/base/lists.h"
#include "platform/rtl/types.h"

struct TPropDomain {
  const char* Name;
  uint8_t Domain;
};

// Table A: 338 named options and eight further Boolean style and product options.
std::span<const TPropDomain> CourseOptionDomains();
std::span<const TPropDomain> NodePropertyDomains();         // table B, 95 rows
std::span<const char* const> ReservedNodeAttributeNames();  // table C, 14 rows

// A sorted list of names (ignoring case, duplicates refused) with the domain code of each.
class TPropDomainList : public TSortedObjectList {
 public:
  TPropDomainList() = default;
  ~TPropDomainList() override { Clear(); }
  void AddDomain(const AnsiString& Name, uint8_t Domain);  // EListError on a duplicate
  // The domain code of the name; false when absent.
  bool FindDomain(const AnsiString& Name, uint8_t& Domain) const;
  bool Exists(const AnsiString& Name) const;

  int Compare(const void* Key, const void* Item) const override;
  const void* KeyOf(const void* Item) const override;
  void FreeObject(void* Item) override;
};

// The three lists, between PropDomainsStartup and PropDomainsShutdown; nullptr otherwise.
const TPropDomainList* CourseOptionList();
const TPropDomainList* NodePropertyList();
const TPropDomainList* ReservedNameList();  // domain code 0
void PropDomainsStartup();
void PropDomainsShutdown();
