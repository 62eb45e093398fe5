// The one rule for control bytes that every reader, writer and check of the system uses.
#include "platform/win/controlbytes.h"

#include <gtest/gtest.h>

namespace {

// Checks three byte predicates against one table whose rows sit at the edges, such as 0x1F beside
// 0x20 and 0x7F between 0x7E and 0x80.
TEST(ControlBytes, C0AndDelAreControlsAndXmlCarriesTheLayoutAndDel) {
  const struct {
    // Unsigned keeps 0x80 to 0xFF from turning negative where char is signed.
    unsigned char byte;
    bool control;
    bool layout;
    // Not derivable from the other two columns: 0x0B and 0x7F are both controls outside the
    // layout, yet only 0x0B is uncarried.
    bool uncarried;
  } cases[] = {
      {0x00, true, false, true},   {0x01, true, false, true},   {0x09, true, true, false},
      {0x0A, true, true, false},   {0x0B, true, false, true},   {0x0D, true, true, false},
      {0x1B, true, false, true},   {0x1F, true, false, true},   {0x20, false, false, false},
      {0x7E, false, false, false}, {0x7F, true, false, false},  {0x80, false, false, false},
      {0x85, false, false, false}, {0x9D, false, false, false}, {0xA0, false, false, false},
      {0xFF, false, false, false},
  };
  for (const auto& c : cases) {
    // The cast makes a failure print a number, 27 for 0x1B, instead of the raw character.
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(win::IsControlByte(c.byte), c.control);
    EXPECT_EQ(win::IsLayoutByte(c.byte), c.layout);
    EXPECT_EQ(win::IsUncarriedControl(c.byte), c.uncarried);
  }
}

}  // namespace
