// The icons Wordforge's resources hold.

#include <gtest/gtest.h>

#include "platform/classlib/loadicon.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"

namespace {

TEST(WordforgeIcons, TheArrowOfTheTransferDialogs) {
  // The module's handle is passed straight to LoadIcon, so this test needs no current resource
  // handle.
  const HICON arrow = LoadIcon(RegisterResourceModule(WordforgeResources()), MAKEINTRESOURCE(535));
  // Stops here on null, since the size is read from this icon.
  ASSERT_NE(arrow, nullptr);
  IcoImage image;
  ASSERT_TRUE(GetIconInfo(arrow, image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.height, 16);
}

}  // namespace
