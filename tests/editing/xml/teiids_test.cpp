// Entry ids and link lines of the tei-ms export.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "editing/teiexport.h"
#include "editing/xmltext.h"

namespace {

TEST(TeiIds, IdsOverASequenceOfHeadwords) {
  struct Case {
    const char* headword;  // as the entry holds it
    const char* id;
  };
  // The counter grows after every id that had to be changed; only the id just before is
  // compared, so a third "Haus" is plain again.
  const Case cases[] = {
      {"Haus", "Haus"},
      {"Haus", "Haus_0"},
      {"Haus", "Haus"},
      {"a&b", "a_amp_amp_b1"},
      {"Rotes Haus", "Rotes_Haus2"},
      {"B52", "B__3"},
      {"\xfc"
       "ber",
       "_ber4"},
      {"Maus", "Maus"},
  };
  CString last;
  int counter = 0;
  for (const Case& c : cases) {
    CString escaped{std::string(c.headword)};
    Char2Xml(escaped);
    const CString id = MakeTeiEntryId(escaped, last, counter);
    EXPECT_EQ(id.str(), c.id) << c.headword;
    if (id.str() != escaped.str()) ++counter;
    last = id;
  }
}

std::string LinkLine(const char* target) {
  FILE* file = std::tmpfile();
  WriteTeiLinkLine(file, "a_amp_amp_b1", "a&amp;b", target);
  std::rewind(file);
  char buffer[256] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  return std::string(buffer, n);
}

TEST(TeiIds, LinkLinesNameTheFileAfterTheLastBackslash) {
  EXPECT_EQ(LinkLine("C:\\out\\dict.htm"), "<a href= \"dict.htm#a_amp_amp_b1\">a&amp;b</a><br/>");
  EXPECT_EQ(LinkLine("out/dict.htm"), "<a href= \"out/dict.htm#a_amp_amp_b1\">a&amp;b</a><br/>");
  EXPECT_EQ(LinkLine("100%s.htm"), "<a href= \"100%s.htm#a_amp_amp_b1\">a&amp;b</a><br/>");
}

}  // namespace
