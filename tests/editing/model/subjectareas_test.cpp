// A comma-separated subject-area text given to a new sense or a new translation: each piece
// once, as the word keeps it, and registered with the dictionary under that key.

#include "editing/subjectareas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "modeltestsupport.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// Follows a comma-separated subject-area text into the word behind a new translation, then checks
// the key rules on a bare CWord. Keys flattens a word's areas into strings in list order, so one
// comparison covers content, order and duplicates. The fixture asks the other half of the
// question, whether dictionary 0 knows the same key, and both halves are compared with one
// expected list.
std::vector<std::string> Keys(const CWord& word) {
  std::vector<std::string> out;
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i)
    out.push_back(static_cast<const CWordSubjectArea*>(word.m_SubjectAreas.GetAt(i))->m_Key);
  return out;
}

class SubjectAreaText : public modeltest::ModelTest {
 protected:
  bool Registered(const std::string& key) {
    // The list is fetched anew per call, so an earlier answer can't be stale. A failed fetch
    // counts as not registered, and the list is freed before returning.
    SGList* list = nullptr;
    if (DictGetSGList(handle_, 0, &list) != 0 || list == nullptr) return false;
    int index = -1;
    const bool found = FindInternSG(list, key.c_str(), &index) != 0;
    FreeSGList(list);
    return found;
  }
};

TEST_F(SubjectAreaText, NewSensesAndNewTranslationsKeepAndRegisterTheSameKeys) {
  const std::string long70(70, 'k');
  const std::string kept = long70.substr(0, subjectareas::kKeptKeyLength);
  // Six pieces, one of them empty: the second "Bau" is a repeat, and the two long keys differ only
  // beyond the kept length, so three keys remain.
  const CString text = ("  Bau , Recht,,Bau," + long70 + ", " + long70 + "x").c_str();
  const std::vector<std::string> expected = {"Bau", "Recht", kept};

  int result = -1;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>("Haus"), &result);
  CEditSense* view = entry.AddSense(0, 0, 1, 1, "house", "", "", 0, text, "");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Keys(*view->GetTransfer(0)->m_pTransfer->m_pWord), expected);
  CEditTStruct* added = view->AddTransfer(1, 1, "home", "", 0, text);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Keys(*added->m_pTransfer->m_pWord), expected);
  for (const std::string& key : expected) EXPECT_TRUE(Registered(key)) << key;
}

TEST(SubjectAreaKeys, AreComparedAndAddedAsKept) {
  CWord word;
  const CString long64(std::string(64, 'a').c_str());
  EXPECT_TRUE(subjectareas::AddKey(word, long64));
  EXPECT_TRUE(subjectareas::HasKey(word, long64.Left(63)));
  EXPECT_TRUE(subjectareas::HasKey(word, long64 + "b"));  // the same key as kept
  EXPECT_FALSE(subjectareas::AddKey(word, long64.Left(63)));
  EXPECT_FALSE(subjectareas::AddKey(word, ""));
  EXPECT_TRUE(subjectareas::AddKey(word, "O'Neil & <Co>", "Name"));
  // Four keys were offered and two stay: the 64 letters are kept as 63, which makes the 63-letter
  // key a duplicate, and the empty key is refused.
  EXPECT_EQ(Keys(word), (std::vector<std::string>{std::string(63, 'a'), "O'Neil & <Co>"}));
  EXPECT_STREQ(static_cast<const CWordSubjectArea*>(word.m_SubjectAreas.GetAt(1))->m_Name, "Name");
}

}  // namespace
