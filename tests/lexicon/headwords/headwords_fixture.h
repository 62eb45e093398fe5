#pragma once
// An engine session of fresh dictionaries in chosen slots, each filled with given
// headwords; the library's handle points at it while the test runs. Lists are shown as
// lines "headword d,d,..." so that a whole expected list reads in one table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "lexicon/headwords/lemmalist.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/support/temp_folder.h"

namespace headwords_test {

class HeadwordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
  }
  void TearDown() override {
    LexCloseSession(handle_);
    SetTransHandle(0);
  }

  // Creates a dictionary in slot holding the headwords.
  void AddDictionary(int slot, const std::vector<std::string>& headwords) {
    const std::string path = (temp_.path() / ("d" + std::to_string(slot) + ".lxd")).string();
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, slot, path.c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(DictBeginTransaction(handle_, slot), 0);
    for (const std::string& word : headwords) {
      const std::string index = word +
                                "\x01"
                                "1";
      ASSERT_EQ(DictUpdateLemmaIndexes(handle_, slot, word.c_str(), index.c_str()), 0) << word;
    }
    ASSERT_EQ(DictEndTransaction(handle_, slot), 0);
  }

  testsupport::TempFolder temp_{"headwords"};
  long handle_ = 0;
};

inline std::string Line(const CLemmaListEntry& entry) {
  std::string line = entry.m_Headword.GetString();
  for (int i = 0; i < entry.m_Dictionaries.GetSize(); ++i)
    line += (i == 0 ? " " : ",") + std::to_string(entry.m_Dictionaries[i]);
  return line;
}

inline std::vector<std::string> Lines(const CLemmaList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetSize(); ++i) lines.push_back(Line(*list.GetEntry(i)));
  return lines;
}

inline std::vector<std::string> Headwords(const CLemmaList& list) {
  std::vector<std::string> words;
  for (int i = 0; i < list.GetSize(); ++i)
    words.emplace_back(list.GetEntry(i)->m_Headword.GetString());
  return words;
}

}  // namespace headwords_test
