// An entry model whose load met a failure in any dictionary it read is never stored: each
// of the model's stores (the whole entry, only the changes, the senses moved from another
// dictionary) answers the failure and writes nothing. The system dictionary's sense found
// beside the failure does not hide it: the store goes to the active dictionary, whose
// senses the load could not read (before, the load answered 0 and a store wrote the new
// sense beside, or instead of, the senses it missed).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "modeltestsupport.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/support/dictionary_rows.h"

namespace {

using modeltest::kGermanEnglish;

class LoadFailureStore : public modeltest::ModelTest {};

TEST_F(LoadFailureStore, AModelLoadedWithAFailureIsNeverStored) {
  Attach(63, "system.lxd");
  struct Store {
    const char* name;
    std::function<int(CEditLemma&)> store;
  };
  const Store stores[] = {
      {"SaveInDB", [](CEditLemma& e) { return e.SaveInDB(0); }},
      {"SaveChanges", [](CEditLemma& e) { return e.SaveChanges(); }},
      {"MoveAndSaveSenses", [](CEditLemma& e) { return e.MoveAndSaveSenses(63, 0); }},
  };
  const struct {
    const char* name;
    int injected;
  } failures[] = {{"io", LEX_E_IO}, {"busy", LEX_BUSY}, {"damaged index", LEX_E_FORMAT}};
  Plant(kGermanEnglish, 0, "Haus", {{1, "house"}, {3, "shelter"}});
  Plant(kGermanEnglish, 63, "Haus", {{1, "building"}});
  const std::string user = temp_.Native("user.lxd");
  for (const Store& s : stores) {
    for (const auto& f : failures) {
      SCOPED_TRACE(std::string(s.name) + ", " + f.name);
      const std::string before = testsupport::DictionaryRows(user);
      lexstore::FailLemmaReadsForTesting(0, "Haus", f.injected, 1);
      int result = -1;
      CEditLemma entry(kGermanEnglish, LEX_SET_ALL, const_cast<char*>("Haus"), &result);
      lexstore::FailLemmaReadsForTesting(0, nullptr, 0, 0);
      // Shown as far as it was read: the system dictionary's sense.
      EXPECT_EQ(result, 0);
      EXPECT_EQ(entry.GetSenseCount(), 1);
      ASSERT_NE(entry.AddSense(0, 0, 1, 1, "home", "", "", 0, "", ""), nullptr);
      EXPECT_EQ(s.store(entry), f.injected);
      EXPECT_EQ(testsupport::DictionaryRows(user), before);
    }
  }
}

}  // namespace
