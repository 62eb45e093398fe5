// The entry as an HTML page into the host's buffer: the page byte for byte, the bound the
// host sizes by, the bounded form of our own, and the set-up each call performs.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/modulestate.h"
#include "shell/renderexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

const std::string kHausBody =
    "<b>Haus</b>\n<br><b>1. </b><font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: "
    "Hausen</i>\n"
    "<br><b>1.1. </b><b>house</b>\n<br><b>1.2. </b><b>home</b>";

std::string Page(const std::string& title, const std::string& body) {
  return "<HTML>\n<HEAD>\n<TITLE>" + title + "</TITLE>\n</HEAD>\n<BODY>\n" + body +
         "\n</BODY>\n</HTML>\n";
}

class HtmlExportTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    Store(kSystem, "Haus", kNoun, {"house", "home"});
    // Only the system dictionary is shown: the active dictionary's sense is not.
    Store(kActive, "Haus", kNoun, {"building"});
    Store(kActive, "gehen", kVerb, {"go"});
    Store(kSystem, "R&D", kNoun, {"research"});
  }
};

struct PageCase {
  const char* headword;
  const char* title;  // null: HtmlExport
  std::string expected;
};

TEST_F(HtmlExportTest, PagesByteForByte) {
  const PageCase cases[] = {
      {"Haus", nullptr, Page("VX Dictionary - Haus", kHausBody)},
      // The head keeps the byte count of the title: only the angle brackets change.
      {"Haus", "Mein <Haus> & \"Garten\"", Page("Mein \x8BHaus\x9B & \"Garten\"", kHausBody)},
      {"Haus", "", Page("", kHausBody)},
      // Not found, or only in another dictionary: the page with an empty body.
      {"nirgends", nullptr, Page("VX Dictionary - nirgends", "")},
      {"gehen", "gehen", Page("gehen", "")},
      // The entry escapes its headword; the head keeps its byte count.
      {"R&D", nullptr,
       Page("VX Dictionary - R&D",
            "<b>R&amp;D</b>\n<br><b>1. </b><font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: "
            "R&amp;Den</i>\n"
            "<br><b>1.1. </b><b>research</b>")},
      {"<i>'", nullptr, Page("VX Dictionary - \x8Bi\x9B'", "")},
      {"", nullptr, Page("VX Dictionary - ", "")},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.headword);
    std::vector<char> buffer(4096, '\x7f');
    char* word = const_cast<char*>(c.headword);
    if (c.title == nullptr) {
      EXPECT_EQ(HtmlExport(Handle(), 3, word, buffer.data()), 0);
    } else {
      EXPECT_EQ(HtmlExportEx(Handle(), 3, word, buffer.data(), const_cast<char*>(c.title)), 0);
    }
    EXPECT_EQ(std::string(buffer.data()), c.expected);

    // The bounded form: the same page, and the bytes it needs.
    std::vector<char> bounded(c.expected.size() + 1, '\x7f');
    char* title = const_cast<char*>(c.title);
    EXPECT_EQ(HtmlExportToBuffer(Handle(), 3, word, title, bounded.data(),
                                 static_cast<int>(bounded.size())),
              static_cast<int>(c.expected.size() + 1));
    EXPECT_EQ(std::string(bounded.data()), c.expected);
  }
}

TEST_F(HtmlExportTest, TheLengthIsTheRenderedBodyAlone) {
  EXPECT_EQ(HtmlExportGetLength(Handle(), 0, const_cast<char*>("Haus")),
            static_cast<int>(kHausBody.size()));
  EXPECT_EQ(HtmlExportGetLength(Handle(), 0, const_cast<char*>("nirgends")), 0);
  EXPECT_EQ(HtmlExportGetLength(Handle(), 0, nullptr), 0);
}

TEST_F(HtmlExportTest, AnEntryLongerThanFiftyThousandCharactersIsMeasuredAndWrittenWhole) {
  // Many senses of several long translations each (one sense holds only so many).
  for (int sense = 0; sense < 120; ++sense) {
    std::vector<std::string> words;
    for (int i = 0; i < 5; ++i)
      words.push_back("a-rather-long-translation-of-the-giant-number-" + std::to_string(sense) +
                      "-" + std::to_string(i));
    ASSERT_NO_FATAL_FAILURE(Store(kSystem, "Riese", kNoun,
                                  {words[0].c_str(), words[1].c_str(), words[2].c_str(),
                                   words[3].c_str(), words[4].c_str()}));
  }

  const int length = HtmlExportGetLength(Handle(), 0, const_cast<char*>("Riese"));
  EXPECT_GT(length, 50000);
  const std::string head =
      "<HTML>\n<HEAD>\n<TITLE>VX Dictionary - Riese</TITLE>\n</HEAD>\n<BODY>\n";
  const std::string foot = "\n</BODY>\n</HTML>\n";
  // Sized by the host's rule, with guard bytes behind: nothing is written past the rule.
  const std::size_t rule = head.size() + static_cast<std::size_t>(length) + foot.size() + 1;
  std::vector<char> buffer(rule + 64, '\x7f');
  EXPECT_EQ(HtmlExport(Handle(), 0, const_cast<char*>("Riese"), buffer.data()), 0);
  EXPECT_EQ(std::string(buffer.data()).size() + 1, rule);
  EXPECT_NE(std::string(buffer.data()).find("giant-number-119-4"), std::string::npos);
  for (std::size_t i = rule; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7f') << i;
}

// A host sizes the buffer by the rule: the head with the headword or title as it passes
// them, HtmlExportGetLength, the foot and the terminator. Whatever the texts hold, nothing is
// written past that, and no text can end the title early.
TEST_F(HtmlExportTest, ABufferSizedByTheRuleHoldsThePageWhateverTheTextsHold) {
  const std::string maximalWord(1023, '\'');
  std::string maximalTitle;
  for (int i = 0; i < 1000; ++i) maximalTitle += "</TITLE>&<\"'";
  struct Case {
    std::string headword;
    std::optional<std::string> title;  // none: HtmlExport
  };
  const Case cases[] = {
      {"Haus", std::nullopt},
      {"R&D", std::nullopt},  // found: the body holds the escaped headword
      {"a<b>\"c'", std::nullopt},
      {"</TITLE><script>", std::nullopt},
      {maximalWord, std::nullopt},
      {"Haus", "plain"},
      {"R&D", "R&D <\"x\"> 'y'"},
      {"Haus", maximalTitle},
      {maximalWord, maximalTitle},
  };
  const std::string foot = "\n</BODY>\n</HTML>\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword.substr(0, 20) + " / " + c.title.value_or("-").substr(0, 20));
    std::string word = c.headword;
    const int length = HtmlExportGetLength(Handle(), 0, word.data());
    const std::string head = "<HTML>\n<HEAD>\n<TITLE>" +
                             (c.title ? *c.title : "VX Dictionary - " + c.headword) +
                             "</TITLE>\n</HEAD>\n<BODY>\n";
    const std::size_t rule = head.size() + static_cast<std::size_t>(length) + foot.size() + 1;
    std::vector<char> buffer(rule + 64, '\x7f');
    if (c.title) {
      std::string title = *c.title;
      EXPECT_EQ(HtmlExportEx(Handle(), 0, word.data(), buffer.data(), title.data()), 0);
    } else {
      EXPECT_EQ(HtmlExport(Handle(), 0, word.data(), buffer.data()), 0);
    }
    for (std::size_t i = rule; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7f') << i;
    const std::string page(buffer.data());
    EXPECT_EQ(page.size() + 1, rule);
    const std::size_t titleStart = page.find("<TITLE>") + 7;
    EXPECT_EQ(page.find('<', titleStart), page.find("</TITLE>")) << "markup inside the title";
    EXPECT_EQ(page.substr(page.size() - foot.size()), foot);
  }
}

TEST_F(HtmlExportTest, TheBoundedFormWritesOnlyWhenThePageFits) {
  const std::string page = Page("VX Dictionary - Haus", kHausBody);
  const int needed = static_cast<int>(page.size() + 1);
  char* word = const_cast<char*>("Haus");
  // Asking without a buffer.
  EXPECT_EQ(HtmlExportToBuffer(Handle(), 0, word, nullptr, nullptr, 0), needed);
  // One byte short: an empty text and nothing else.
  std::vector<char> buffer(page.size() + 16, '\x7f');
  EXPECT_EQ(HtmlExportToBuffer(Handle(), 0, word, nullptr, buffer.data(), needed - 1), needed);
  EXPECT_EQ(buffer[0], '\0');
  for (std::size_t i = 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7f') << i;
  // A negative size is no room.
  EXPECT_EQ(HtmlExportToBuffer(Handle(), 0, word, nullptr, buffer.data(), -5), needed);
  // Exactly the size: the page and its terminator, nothing behind.
  EXPECT_EQ(HtmlExportToBuffer(Handle(), 0, word, nullptr, buffer.data(), needed), needed);
  EXPECT_EQ(std::string(buffer.data()), page);
  for (std::size_t i = page.size() + 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7f');
}

TEST_F(HtmlExportTest, TheHeadwordMayLieInTheBuffer) {
  std::vector<char> buffer(4096, '\0');
  std::strcpy(buffer.data(), "Haus");
  EXPECT_EQ(HtmlExport(Handle(), 0, buffer.data(), buffer.data()), 0);
  EXPECT_EQ(std::string(buffer.data()), Page("VX Dictionary - Haus", kHausBody));
  std::strcpy(buffer.data(), "Haus");
  EXPECT_EQ(HtmlExportToBuffer(Handle(), 0, buffer.data(), nullptr, buffer.data(), 4096),
            static_cast<int>(Page("VX Dictionary - Haus", kHausBody).size() + 1));
  EXPECT_EQ(std::string(buffer.data()), Page("VX Dictionary - Haus", kHausBody));
}

TEST_F(HtmlExportTest, ANullBufferIsLeftAlone) {
  EXPECT_EQ(HtmlExport(Handle(), 0, const_cast<char*>("Haus"), nullptr), 0);
  EXPECT_EQ(HtmlExportEx(Handle(), 0, const_cast<char*>("Haus"), nullptr, nullptr), 0);
}

TEST_F(HtmlExportTest, TheEnglishInterfaceNamesThePartOfSpeechInEnglish) {
  LoadOptions(kGermanEnglish, 1, 0);
  std::vector<char> buffer(4096);
  HtmlExport(Handle(), 0, const_cast<char*>("Haus"), buffer.data());
  EXPECT_NE(std::string(buffer.data()).find(">noun</font>"), std::string::npos) << buffer.data();
  LoadOptions(kGermanEnglish, 4, 0);
  HtmlExport(Handle(), 0, const_cast<char*>("Haus"), buffer.data());
  EXPECT_NE(std::string(buffer.data()).find(">Substantiv</font>"), std::string::npos);
}

TEST_F(HtmlExportTest, EachCallSetsTheGlobalsAndLeavesTheCallersModuleState) {
  LoadOptions(kGermanFrench, 0, 0);
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  std::vector<char> buffer(4096);
  using Call = void (*)(int handle, std::vector<char>& buffer);
  const std::pair<const char*, Call> calls[] = {
      {"HtmlExport",
       [](int h, std::vector<char>& b) { HtmlExport(h, 41, const_cast<char*>("Haus"), b.data()); }},
      {"HtmlExportEx",
       [](int h, std::vector<char>& b) {
         HtmlExportEx(h, 41, const_cast<char*>("Haus"), b.data(), const_cast<char*>("t"));
       }},
      {"HtmlExportGetLength",
       [](int h, std::vector<char>&) { HtmlExportGetLength(h, 41, const_cast<char*>("Haus")); }},
      {"HtmlExportToBuffer",
       [](int h, std::vector<char>& b) {
         HtmlExportToBuffer(h, 41, const_cast<char*>("Haus"), nullptr, b.data(), 4096);
       }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    SetTransHandle(0);
    call(Handle(), buffer);
    const LanguageGlobals g = GetLanguageGlobals();
    // de-fr: German 0, French 4, reversed fr-de 7.
    EXPECT_EQ(g, (LanguageGlobals{0, {4, 41}, 7, static_cast<TransHandleType>(Handle())}));
    EXPECT_EQ(AfxGetModuleState(), caller);
  }
}

}  // namespace
