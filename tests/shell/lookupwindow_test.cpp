// The look-up window over dictionaries built through the engine: search, headword list,
// paging, the word-list toggle, the entry display and the commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/clipboard.h"
#include "platform/classlib/sizing.h"
#include "tests/shell/lookupfixture.h"

namespace {

using namespace exportfixture;
using lookupfixture::LookupTest;

class LookupWindowTest : public LookupTest {
 protected:
  void SetUp() override {
    LookupTest::SetUp();
    LoadOptions(kGermanEnglish, 0, 0);
    Store(kActive, "Haus", kNoun, {"house"});
    Store(kActive, "waschen", kVerb, {"wash"});
    Store(kSystem, "Hausarbeit", kNoun, {"housework"});
    Store(kSystem, "Baum", kNoun, {"tree"});
  }
};

TEST_F(LookupWindowTest, AnExactMatchIsSelectedShownAndEditable) {
  RunModal("Haus", [&](DialogPlayer& p) {
    EXPECT_EQ(p.Text(1322), "Haus");
    EXPECT_EQ(p.Items(1307), (std::vector<std::string>{"Haus", "Hausarbeit", "waschen"}));
    EXPECT_EQ(p.Selection(1307), 0);
    EXPECT_TRUE(p.IsEnabled(303));
    EXPECT_FALSE(p.IsEnabled(304));
    p.Wait(100);
    EXPECT_EQ(built, (std::vector<std::string>{"Haus"}));
    p.Close();
  });
}

}  // namespace
