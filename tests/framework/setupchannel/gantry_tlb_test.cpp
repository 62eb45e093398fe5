#include "framework/setupchannel/gantry_tlb.h"

#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Every member of the three interfaces is one row that answers for itself: a call, a
// member it stands for, and a dispid no other row of the same kind uses.
TEST(GantryTypeLibrary, EveryRowCarriesItsCallAndItsOwnDispid) {
  const TypeLibraryInfo& library = GantryTypeLibrary();
  ASSERT_EQ(library.interfaces.size(), 3u);
  for (const DispInterface* iface : library.interfaces) {
    std::set<std::pair<DISPID, bool>> seen;
    for (const DispMember& row : iface->members) {
      EXPECT_NE(row.call, nullptr) << "dispid " << row.dispid;
      EXPECT_EQ(iface->FindByMethod(row.method), &row);
      const bool put = (row.kind & DISPATCH_PROPERTYPUT) != 0;
      EXPECT_TRUE(seen.insert({row.dispid, put}).second) << "dispid " << row.dispid;
      EXPECT_EQ(iface->Find(row.dispid, row.kind), &row);
    }
  }
  EXPECT_EQ(library.FindCoClass(CLASS_SetServer)->defaultInterface, &ISetServerDisp());
}

}  // namespace
