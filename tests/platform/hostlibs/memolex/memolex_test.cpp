// The entry-XML builder with a stub writer: the set-up it keeps, the document of a build,
// the unknown words of the last build, and writers that fail.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "memolex_fixture.h"
#include "platform/classlib/exceptions.h"
#include "platform/hostlibs/memolex/headwordlist.h"

namespace {

using memolextest::FailedWords;
using memolextest::ListOf;
using memolextest::MemolexTest;
using memolextest::Parsed;
using memolextest::UnknownWords;
using memolextest::Words;

// Exact bytes at the start of a document that holds an entry, newline included. Because sizeof
// also counts the terminating zero, the root element starts at sizeof kDeclaration - 1.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

// Compares all eight fields one by one. A field added to MemolexSettings has to be added here as
// well, or a difference in it would pass unnoticed.
bool Same(const MemolexSettings& a, const MemolexSettings& b) {
  return a.interfaceLanguage == b.interfaceLanguage && a.languagePair == b.languagePair &&
         a.sourceMask == b.sourceMask && a.targetMask == b.targetMask &&
         a.dictionaryHandle == b.dictionaryHandle && a.dictionarySelector == b.dictionarySelector &&
         a.option == b.option && a.value == b.value;
}

TEST_F(MemolexTest, TheSetUpIsKeptForEveryBuildUntilTheNextSetUp) {
  entries_ = {{"Bank", SimpleEntry("Bank", "bench")}};
  InstallStub();
  XMLSetUp(1, 4, 0x3f, 0x7, 12, 63, 1, 73);
  // The braces list the values in the order of the XMLSetUp arguments above, so this also pins
  // which argument lands in which field.
  const MemolexSettings first{1, 4, 0x3f, 0x7, 12, 63, 1, 73};
  Build({"Bank"});
  Build({"Bank", "Tisch"});
  // One question per word and build: one from the first build and two from the second. The
  // assertion comes before the loop because a loop over an empty record would pass without
  // checking anything.
  ASSERT_EQ(asked_.size(), 3u);
  for (const auto& asked : asked_) EXPECT_TRUE(Same(asked.settings, first));
  EXPECT_TRUE(Same(MemolexGetSettings(), first));

  // Every value but the seventh differs from the first set-up, so a field that kept its old value
  // would show in the comparison below.
  XMLSetUp(10000, 0, 0xffffff, 0xffffff, 3, 0, 1, 0);
  Build({"Bank"});
  EXPECT_TRUE(
      Same(asked_.back().settings, MemolexSettings{10000, 0, 0xffffff, 0xffffff, 3, 0, 1, 0}));
}

TEST_F(MemolexTest, OneEntryPerHeldWordInListOrder) {
  entries_ = {{"Bank", SimpleEntry("Bank", "bench")},
              {"Tisch", SimpleEntry("Tisch", "table")},
              {"laufen", SimpleEntry("laufen", "run")}};
  InstallStub();
  // The list mixes a word the stub does not hold with one that appears twice, to show that the
  // first leaves no gap in the document and the second gives two entries.
  const CString xml = Build({"Tisch", "gibtsnicht", "Bank", "laufen", "Bank"});
  // The writer is asked for every occurrence, the second "Bank" included; answers are not
  // remembered within a build.
  EXPECT_EQ(AskedWords(),
            (std::vector<std::string>{"Tisch", "gibtsnicht", "Bank", "laufen", "Bank"}));
  // The expected text is spelled out byte for byte: each entry is followed by one newline, and so
  // is the closing root tag.
  const std::string expected = std::string(kDeclaration) + "<dict xml:lang=\"DE\">\n" +
                               SimpleEntry("Tisch", "table") + "\n" + SimpleEntry("Bank", "bench") +
                               "\n" + SimpleEntry("laufen", "run") + "\n" +
                               SimpleEntry("Bank", "bench") + "\n</dict>\n";
  EXPECT_EQ(xml.str(), expected);
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"gibtsnicht"});
}

// The build into a sink: pieces of one entry at most, joined the text of XMLBuild; a sink
// that stops the build gets no further piece, and the last build's lists stay.
TEST_F(MemolexTest, ABuildIntoASinkGivesTheSameTextAnEntryAtATime) {
  entries_ = {{"Bank", SimpleEntry("Bank", "bench")}, {"Tisch", SimpleEntry("Tisch", "table")}};
  InstallStub();
  // The whole build comes first, as the reference text for the joined pieces.
  const CString whole = Build({"Tisch", "gibtsnicht", "Bank"});
  CStringList list;
  ListOf(list, {"Tisch", "gibtsnicht", "Bank"});
  std::vector<std::string> pieces;
  EXPECT_EQ(XMLBuildInto(&list,
                         [&](std::string_view piece) {
                           pieces.emplace_back(piece);
                           return true;
                         }),
            0);
  // Three words but four pieces: the declaration with the opening root tag, the entry for "Tisch",
  // the entry for "Bank" and the closing tag. The unknown word hands out nothing.
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[1], SimpleEntry("Tisch", "table") + "\n");
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  EXPECT_EQ(joined, whole.str());

  // Puts a known word in the unknown list, so that any change made by the refused build below
  // would be visible.
  Build({"gibtsnicht"});
  CStringList next;
  ListOf(next, {"Bank", "nochmal", "Tisch"});
  int calls = 0;
  // The sink accepts its first call (1 < 2) and refuses the second (2 < 2 is false), which ends
  // the build with -1 before it can finish.
  EXPECT_EQ(XMLBuildInto(&next, [&](std::string_view) { return ++calls < 2; }), -1);
  EXPECT_EQ(calls, 2);  // the declaration, then the first entry refused
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"gibtsnicht"});
}

// Built a headword at a time, the pieces are those of the whole build; the lists of the
// last build change only when the step-wise one finishes, not when it is dropped.
TEST_F(MemolexTest, AStepWiseBuildHandsOutWhatTheWholeBuildDoes) {
  entries_ = {{"Tisch", SimpleEntry("Tisch", "table")}, {"Bank", SimpleEntry("Bank", "bench")}};
  InstallStub();
  const CString whole = Build({"Tisch", "gibtsnicht", "Bank"});
  // Replaces the unknown list with a marker word; the checks below look for "vorher" to tell
  // whether a step-wise build has touched the list yet.
  Build({"vorher"});
  std::string joined;
  {
    // This build goes out of scope without Finish. Its unknown word "weg" must vanish with it,
    // although a written entry has already reached the sink.
    MemolexBuild dropped([&](std::string_view piece) {
      joined += piece;
      return true;
    });
    EXPECT_EQ(dropped.Add("weg"), MemolexBuild::Result::kUnknown);
    EXPECT_EQ(dropped.Add("Bank"), MemolexBuild::Result::kWritten);
  }
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"vorher"});
  // The dropped build wrote into the same string, so its pieces have to go before the text is
  // compared with the whole build.
  joined.clear();
  MemolexBuild build([&](std::string_view piece) {
    joined += piece;
    return true;
  });
  EXPECT_EQ(build.Add("Tisch"), MemolexBuild::Result::kWritten);
  EXPECT_EQ(build.Add("gibtsnicht"), MemolexBuild::Result::kUnknown);
  // Checked in the middle of the build: "gibtsnicht" has been reported to the caller by now, but
  // the shared list still belongs to the previous build.
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"vorher"});
  EXPECT_EQ(build.Add("Bank"), MemolexBuild::Result::kWritten);
  EXPECT_EQ(build.Finish(), 0);
  EXPECT_EQ(joined, whole.str());
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"gibtsnicht"});
  // A second Finish is refused and hands out nothing, so the closing tag cannot end up in the text
  // twice.
  EXPECT_EQ(build.Finish(), -1);  // once only
  EXPECT_EQ(joined, whole.str());

  // A sink that stops the build: nothing more is handed out, the lists stay.
  int calls = 0;
  // Accepts one piece and refuses the next, which is the entry for "Tisch". From then on Add
  // answers kStopped without calling the sink, so the count stays at 2 even after "Bank" and
  // Finish.
  MemolexBuild stopped([&](std::string_view) { return ++calls < 2; });
  EXPECT_EQ(stopped.Add("nochmal"), MemolexBuild::Result::kUnknown);
  EXPECT_EQ(stopped.Add("Tisch"), MemolexBuild::Result::kStopped);
  EXPECT_EQ(stopped.Add("Bank"), MemolexBuild::Result::kStopped);
  EXPECT_EQ(stopped.Finish(), -1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"gibtsnicht"});
}

TEST_F(MemolexTest, UnknownWordsAreThoseOfTheLastBuildOnly) {
  entries_ = {{"Bank", SimpleEntry("Bank", "bench")}};
  InstallStub();
  Build({"eins", "Bank", "zwei"});
  CStringList* handedOut = nullptr;
  // The return value is the number of words, and the list itself comes back through the pointer.
  ASSERT_EQ(XMLGetUnknownWords(&handedOut), 2);
  EXPECT_EQ(Words(*handedOut), (std::vector<std::string>{"eins", "zwei"}));

  // Reading the list again hands out the same list, unchanged.
  EXPECT_EQ(UnknownWords(), (std::vector<std::string>{"eins", "zwei"}));

  Build({"drei", "Bank"});
  CStringList* again = nullptr;
  EXPECT_EQ(XMLGetUnknownWords(&again), 1);
  EXPECT_EQ(again, handedOut);  // the list stays where it was handed out
  // Read through the pointer from the first build, the list now shows the words of the second. A
  // caller that wants to keep the old words must copy them before building again.
  EXPECT_EQ(Words(*handedOut), std::vector<std::string>{"drei"});

  Build({"Bank"});
  // The pointer may be null when only the count is wanted.
  EXPECT_EQ(XMLGetUnknownWords(nullptr), 0);
  EXPECT_TRUE(UnknownWords().empty());
}

TEST_F(MemolexTest, AnEmptyListGivesAnEmptyTextAndNoUnknownWords) {
  entries_ = {{"Bank", SimpleEntry("Bank", "bench")}};
  InstallStub();
  // Leaves one unknown word behind, since an emptied list can only be told from an untouched one
  // if it held something before.
  Build({"nichts"});
  ASSERT_EQ(UnknownWords().size(), 1u);

  EXPECT_EQ(Build({}), "");
  EXPECT_TRUE(UnknownWords().empty());

  Build({"nichts"});
  // Starts with text in it to show that the build replaces the result instead of leaving it alone
  // or appending to it.
  CString result("left over");
  EXPECT_EQ(XMLBuild(nullptr, &result), 0);  // a null list builds as an empty one
  EXPECT_EQ(result, "");
  EXPECT_TRUE(UnknownWords().empty());
  // The two questions come from the two builds of "nichts"; neither the empty list nor the null
  // one reaches the writer.
  EXPECT_TRUE(asked_.size() == 2u);
}

TEST_F(MemolexTest, ANullResultBuildsNothing) {
  InstallStub();
  Build({"eins"});
  CStringList list;
  // The call is turned down before any work is done: the writer is not asked for "zwei", and the
  // unknown list keeps the word of the build before.
  EXPECT_EQ(XMLBuild(&ListOf(list, {"zwei"}), nullptr), -1);
  EXPECT_EQ(AskedWords(), std::vector<std::string>{"eins"});
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"eins"});
}

// The stub has no entries here, so every word is unknown. The result is then empty altogether,
// without a declaration or an empty root.
TEST_F(MemolexTest, NoWordHeldGivesAnEmptyText) {
  InstallStub();
  EXPECT_EQ(Build({"eins", "zwei"}), "");
  EXPECT_EQ(UnknownWords(), (std::vector<std::string>{"eins", "zwei"}));
}

// With no writer there is nobody to ask, so each word goes to the unknown list in order, and the
// build still succeeds.
TEST_F(MemolexTest, WithoutAWriterEveryWordIsUnknown) {
  EXPECT_EQ(Build({"Bank", "", "Tisch"}), "");
  EXPECT_EQ(UnknownWords(), (std::vector<std::string>{"Bank", "", "Tisch"}));
  // Removing an installed writer works the same.
  InstallStub();
  // An empty writer uninstalls the stub. The record of questions staying empty shows that the stub
  // is really out of use and not just ignored.
  MemolexSetEntryWriter({});
  EXPECT_EQ(Build({"Bank"}), "");
  EXPECT_TRUE(asked_.empty());
}

TEST_F(MemolexTest, SetEntryWriterAnswersTheWriterItReplaces) {
  // No writer is installed at this point, so the one handed back is empty and tests as false.
  const MemolexEntryWriter none = MemolexSetEntryWriter(
      [](const CString&, const MemolexSettings&) -> std::optional<CString> { return "<entry/>"; });
  EXPECT_FALSE(none);
  // Removing a writer hands it back too, and it can still be called on its own. A caller can
  // therefore keep the old writer and put it back later.
  const MemolexEntryWriter replaced = MemolexSetEntryWriter({});
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced(CString("x"), MemolexSettings{}), CString("<entry/>"));
}

// Words handed over as one text separated by ';'.
struct SplitCase {
  // May be null, which gives no headword at all, while an empty text gives one empty headword.
  const char* words;
  // One more piece than there are semicolons: ";Bank;" has two and is cut into three. Blanks
  // around a word stay part of it.
  std::vector<std::string> headwords;
};

TEST(SplitHeadwordList, CutsAtEachSemicolonKeepingOrderAndEmptyPieces) {
  const SplitCase cases[] = {
      {"Bank", {"Bank"}},
      {"Bank;Tisch;laufen", {"Bank", "Tisch", "laufen"}},
      {"Bank;;Tisch", {"Bank", "", "Tisch"}},
      {";Bank;", {"", "Bank", ""}},
      {"", {""}},
      {";", {"", ""}},
      {" Bank ; Tisch", {" Bank ", " Tisch"}},
      {nullptr, {}},
  };
  for (const SplitCase& c : cases) {
    CStringList list;
    // A word already in the list must survive, because the split appends to the list and does not
    // clear it.
    list.AddTail(CString("before"));
    SplitHeadwordList(c.words, list);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.headwords.begin(), c.headwords.end());
    EXPECT_EQ(Words(list), expected) << (c.words ? c.words : "(null)");
  }
}

TEST_F(MemolexTest, ASemicolonListReachesTheWriterInOrderWithItsEmptyPieces) {
  entries_ = {{"Bank", SimpleEntry("Bank", "bench")}, {"Tisch", SimpleEntry("Tisch", "table")}};
  InstallStub();
  CStringList list;
  SplitHeadwordList("Tisch;;Bank;fehlt;", list);
  CString xml;
  EXPECT_EQ(XMLBuild(&list, &xml), 0);
  // Four semicolons make five headwords, the last one empty because the text ends in a semicolon.
  // The empty ones are asked for like any other word and end up among the unknown words twice.
  EXPECT_EQ(AskedWords(), (std::vector<std::string>{"Tisch", "", "Bank", "fehlt", ""}));
  const Parsed doc(xml);
  ASSERT_TRUE(doc.Ok());
  EXPECT_EQ(doc.Text("/dict/entry[1]/sourcelemma"), "Tisch");
  EXPECT_EQ(doc.Text("/dict/entry[2]/sourcelemma"), "Bank");
  EXPECT_EQ(doc.Number("count(/dict/entry)"), 2);
  EXPECT_EQ(UnknownWords(), (std::vector<std::string>{"", "fehlt", ""}));
}

// A writer that fails for one word: the word is left out of the document and of the
// unknown list, the others are built, and the build counts the failure.
struct FailingCase {
  // Shown by SCOPED_TRACE, so a failed check in the loop names the case it belongs to.
  const char* name;
  // Called inside the writer, so that the cases that throw do so in the middle of a build.
  std::function<std::optional<CString>()> answer;
};

TEST_F(MemolexTest, AWriterThatFailsCostsOnlyThatWord) {
  // Three ways of throwing, then answers that are blank, malformed or something other than a
  // single plain entry element. Some of them, such as two entries in a row, would parse well
  // inside the root, so checking only the finished document would not catch them; each answer has
  // to be judged by itself.
  const FailingCase cases[] = {
      {"class-library exception", []() -> std::optional<CString> { throw CMemoryException(); }},
      {"standard exception",
       []() -> std::optional<CString> { throw std::runtime_error("dictionary gone"); }},
      {"anything thrown", []() -> std::optional<CString> { throw 42; }},
      {"empty answer", [] { return std::optional<CString>(""); }},
      {"blanks only", [] { return std::optional<CString>(" \n "); }},
      {"unclosed", [] { return std::optional<CString>("<entry><sense sid=\"1\"></entry>"); }},
      {"two entries", [] { return std::optional<CString>("<entry/><entry/>"); }},
      {"not an entry", [] { return std::optional<CString>("<sense sid=\"1\"/>"); }},
      {"stray text", [] { return std::optional<CString>("Bank<entry/>"); }},
      {"declaration", [] { return std::optional<CString>("<?xml version=\"1.0\"?><entry/>"); }},
      {"document type", [] { return std::optional<CString>("<!DOCTYPE entry><entry/>"); }},
      {"undeclared entity", [] { return std::optional<CString>("<entry>&nbsp;</entry>"); }},
      {"control byte", [] { return std::optional<CString>("<entry>\x01</entry>"); }},
      {"closes the document",
       [] { return std::optional<CString>("<entry/></dict><dict xml:lang=\"DE\">"); }},
      {"prefixed", [] { return std::optional<CString>("<x:entry xmlns:x=\"urn:x\"/>"); }},
      {"processing instruction", [] { return std::optional<CString>("<?pi?><entry/>"); }},
      {"section of character data", [] { return std::optional<CString>("<entry/><![CDATA[x]]>"); }},
      {"character reference around it", [] { return std::optional<CString>("&#65;<entry/>"); }},
      {"entity around it", [] { return std::optional<CString>("<entry/>&amp;"); }},
      {"entry inside another element",
       [] { return std::optional<CString>("<sense><entry/></sense>"); }},
      {"default namespace", [] { return std::optional<CString>("<entry xmlns=\"urn:x\"/>"); }},
  };
  for (const FailingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The captured reference names an element of the cases array, which lives to the end of the
    // test. That matters because the last writer installed is used once more after the loop.
    MemolexSetEntryWriter(
        [&c](const CString& headword, const MemolexSettings&) -> std::optional<CString> {
          if (headword == "kaputt") return c.answer();
          // No value means the dictionary does not hold the word, which is not a failure; the word
          // belongs in the unknown list and not among the failed ones.
          if (headword == "fehlt") return std::nullopt;
          return CString("<entry><sourcelemma>" + headword.str() + "</sourcelemma></entry>");
        });
    // The failing word stands between good ones, so the checks below can see that the build
    // carries on after it. The 1 goes with the one failed word, as the 0 does with the clean build
    // after the loop.
    const CString xml = Build({"Bank", "kaputt", "fehlt", "Tisch"}, 1);
    const Parsed doc(xml);
    ASSERT_TRUE(doc.Ok()) << xml.str();
    EXPECT_EQ(doc.Number("count(/dict/entry)"), 2);
    EXPECT_EQ(doc.Text("/dict/entry[1]/sourcelemma"), "Bank");
    EXPECT_EQ(doc.Text("/dict/entry[2]/sourcelemma"), "Tisch");
    EXPECT_EQ(UnknownWords(), std::vector<std::string>{"fehlt"});
    EXPECT_EQ(FailedWords(), std::vector<std::string>{"kaputt"});
  }
  // The next build has its own list.
  Build({"Bank"}, 0);
  EXPECT_EQ(FailedWords(), std::vector<std::string>{});
}

TEST_F(MemolexTest, AnEntryMayCarryCommentsBlanksAndCharacterReferences) {
  MemolexSetEntryWriter([](const CString&, const MemolexSettings&) -> std::optional<CString> {
    // What the strict cases above must not rule out: comments and blanks around the entry, and an
    // entry nested inside it. The reference &#32; may follow the entry because it stands for a
    // blank, whereas &#65; next to an entry is refused.
    return CString(
        "\n <!-- from the system dictionary -->\n<entry>&#233;&amp;&lt;<![CDATA[<]]><?pi x?>"
        "<entry/></entry>&#32;\n\n");
  });
  const Parsed doc(Build({"Bank"}));
  ASSERT_TRUE(doc.Ok());
  // The text in UTF-8: &#233; gives the two bytes C3 A9, then come the ampersand, the escaped
  // less-than sign and the one from the CDATA section. The processing instruction and the inner
  // entry add nothing.
  EXPECT_EQ(doc.Text("/dict/entry"), "\xC3\xA9&<<");
}

// The shape the entry display reads: dict/entry/sense[@sid] with entryid and pos, its
// translations as trans/targetlemma with entryid, complement frames as vsyntax/extended.
TEST_F(MemolexTest, TheDocumentParsesAndHasTheShapeTheEntryDisplayReads) {
  entries_ = {{"Bank",
               "<entry transdir=\"0-1\"><sourcelemma>Bank</sourcelemma>\n"
               "<sense sid=\"117\">\n<entryid>1</entryid>\n<pos>Substantiv</pos>\n"
               "<flex><gender>f</gender><plural>B\xE4nke</plural></flex>\n"
               "<trans tid=\"-2-\"><entryid>1.1</entryid><targetlemma>bench</targetlemma></trans>\n"
               "<trans tid=\"-1-\"><entryid>1.2</entryid><targetlemma>pew</targetlemma></trans>\n"
               "</sense>\n</entry>\n"},
              {"abh\xE4ngen",
               "<entry transdir=\"0-1\"><sourcelemma>abh\xE4ngen</sourcelemma>\n"
               "<sense sid=\"5\">\n<entryid>1</entryid>\n<pos>Verb</pos>\n"
               "<vsyntax><extended><slot>SUBJ: jemand</slot></extended></vsyntax>\n"
               "<trans tid=\"-7-\"><entryid>1.1</entryid><targetlemma>depend</targetlemma>"
               "<vsyntax><extended><slot>PREP(on): something</slot></extended></vsyntax></trans>\n"
               "</sense>\n</entry>\n"}};
  InstallStub();
  XMLSetUp(0, 0, 0xffffff, 0xffffff, 1, 66, 1, 0);
  const CString xml = Build({"Bank", "abh\xE4ngen"});
  // Nothing stands between the declaration and the root element.
  EXPECT_EQ(xml.Find("<dict "), static_cast<int>(sizeof kDeclaration) - 1);
  const Parsed doc(xml);
  ASSERT_TRUE(doc.Ok());
  EXPECT_EQ(doc.Number("count(/dict/entry)"), 2);
  // The star matches the two trans elements of sense 117, giving "bench" and "pew".
  EXPECT_EQ(doc.Number("count(//dict/entry/sense[@sid='117']/*/targetlemma)"), 2);
  EXPECT_EQ(doc.Text("//dict/entry/sense[@sid='117']/pos"), "Substantiv");
  // Selects the translation by the text of its entryid child, not by its position or its tid.
  EXPECT_EQ(doc.Text("//dict/entry/sense/trans[entryid='1.2']/targetlemma"), "pew");
  // The Windows-1252 bytes were read as the declaration says.
  EXPECT_EQ(doc.Text("//sense[@sid='117']/flex/plural"), "B\xC3\xA4nke");
  EXPECT_EQ(doc.Text("/dict/entry[2]/sourcelemma"), "abh\xC3\xA4ngen");
  EXPECT_EQ(doc.Text("//sense[@sid='5']/vsyntax/extended/slot"), "SUBJ: jemand");
  EXPECT_EQ(doc.Text("//sense[@sid='5']/trans[entryid='1.1']/vsyntax/extended/slot"),
            "PREP(on): something");
}

TEST_F(MemolexTest, TheRootNamesTheInterfaceLanguage) {
  // Values without a code of their own, here 3 and -1, fall back to DE, and 10000 gives EN just as
  // 1 does.
  const struct {
    int interfaceLanguage;
    const char* code;
  } cases[] = {{0, "DE"}, {1, "EN"}, {2, "ES"}, {3, "DE"}, {4, "FR"}, {10000, "EN"}, {-1, "DE"}};
  MemolexSetEntryWriter([](const CString&, const MemolexSettings&) -> std::optional<CString> {
    return CString("<entry/>");
  });
  for (const auto& c : cases) {
    XMLSetUp(c.interfaceLanguage, 0, 0xffffff, 0xffffff, 0, 66, 1, 0);
    const Parsed doc(Build({"Bank"}));
    ASSERT_TRUE(doc.Ok());
    EXPECT_EQ(doc.Text("/dict/@xml:lang"), c.code) << c.interfaceLanguage;
  }
}

TEST_F(MemolexTest, AWriterMayCallBackIntoTheLibrary) {
  std::vector<int> pairsSeen;
  MemolexSetEntryWriter([&pairsSeen](const CString& headword,
                                     const MemolexSettings& settings) -> std::optional<CString> {
    // A writer that asks for the set-up and changes it: the running build keeps its own.
    pairsSeen.push_back(settings.languagePair);
    const MemolexSettings now = MemolexGetSettings();
    // Each call raises the shared languagePair by one, from 0 to 1 and then to 2, while the
    // running build passes 0 to the writer both times. Both library calls happen in the middle of
    // a build, so the build must not hold a non-recursive lock around the writer.
    XMLSetUp(now.interfaceLanguage, now.languagePair + 1, 0, 0, 0, 0, 1, 0);
    return CString("<entry>" + headword.str() + "</entry>");
  });
  XMLSetUp(0, 0, 0xffffff, 0xffffff, 0, 66, 1, 0);
  const Parsed doc(Build({"eins", "zwei"}));
  ASSERT_TRUE(doc.Ok());
  EXPECT_EQ(doc.Number("count(/dict/entry)"), 2);
  EXPECT_EQ(pairsSeen, (std::vector<int>{0, 0}));
  EXPECT_EQ(MemolexGetSettings().languagePair, 2);
}

TEST(MemolexLibrary, IsOneSharedObjectForTheWholeProcess) {
  Dl_info info{};
  // dladdr answers 0 on failure. On success dli_fname is the path of the loaded object that
  // contains the address.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&XMLBuild), &info), 0);
  ASSERT_NE(info.dli_fname, nullptr);
  // The platform's shared library, which holds it with the other platform layers.
  EXPECT_NE(std::string(info.dli_fname).find("/libplatform.so"), std::string::npos)
      << info.dli_fname;
}

}  // namespace
