// Word lists in the code pages people write them in: the decision by the list's own bytes,
// each line turned into Windows-1252 as it is read, a character the code page lacks named,
// UTF-16 read in pieces; and the import telling its host which encoding it read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/import/importhook.h"
#include "shell/import/wordlistencoding.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::Counts;
using importtest::ImportTest;
using importtest::Stored;

// The lines go to one Vote in turn and only the final decision is compared, so a case covers the
// balance between lines and not the verdict on a single one.
struct VoteCase {
  const char* name;
  std::vector<std::string> lines;
  ImportListEncoding decision;
};

TEST(WordListEncodingVote, DecidesByTheLinesThatHoldBytesOverAscii) {
  // An ASCII line counts for neither side, and a tie falls to Windows-1252. With one stray byte,
  // two UTF-8 lines stand against one other and UTF-8 wins; with as many of each it is 1 to 1 and
  // Windows-1252 is kept.
  const VoteCase cases[] = {
      {"ascii only", {"Haus@@@house", "Baum@@@tree"}, ImportListEncoding::Windows1252},
      {"utf-8", {"K\xC3\xA4se@@@cheese", "Haus@@@house"}, ImportListEncoding::Utf8},
      {"windows-1252", {"K\xE4se@@@cheese", "T\xFCr@@@door"}, ImportListEncoding::Windows1252},
      {"utf-8 with one stray byte",
       {"K\xC3\xA4se@@@cheese", "M\xFCll@@@rubbish", "B\xC3\xA4r@@@bear"},
       ImportListEncoding::Utf8},
      {"as many of each",
       {"K\xC3\xA4se@@@cheese", "M\xFCll@@@rubbish"},
       ImportListEncoding::Windows1252},
  };
  for (const VoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    wordlistencoding::Vote vote;
    for (const std::string& line : c.lines) vote.Add(line, false);
    EXPECT_EQ(vote.Decision(), c.decision);
  }
  // The kept bytes of a cut line may end inside a sequence: no vote against UTF-8.
  wordlistencoding::Vote cut;
  // The true flag marks the line as cut. Its whole \xC3\xA4 must still count for UTF-8: if the
  // line were merely ignored, the vote would be empty and the decision Windows-1252, as for a list
  // of ASCII only.
  cut.Add("K\xC3\xA4se \xC3", true);
  EXPECT_EQ(cut.Decision(), ImportListEncoding::Utf8);
}

// The input is UTF-8 in every case; fromUtf16 tells that it was converted from UTF-16, which
// changes how a bad sequence is counted and named. Each character or byte that cannot be kept
// becomes \x1A in text, while unmapped names only the first of them.
struct LineCase {
  const char* name;
  std::string utf8;
  bool fromUtf16;
  std::string text;
  std::string unmapped;
};

TEST(WordListEncodingLine, TurnsALineIntoWindows1252AndNamesWhatItLacks) {
  // Some literals are split because a hex escape swallows every hex digit after it: \xB3 followed
  // directly by d would be read as one number. The case with a NUL gives its length, since a
  // string built from a plain literal would end at the NUL.
  const LineCase cases[] = {
      {"umlaut and euro", "K\xC3\xA4se \xE2\x82\xAC", false, "K\xE4se \x80", ""},
      {"a letter 1252 lacks",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       false,
       "\x1A\xF3"
       "d\x1A",
       "\xC5\x81"},
      {"a stray byte", "M\xFCll", false, "M\x1All", "byte 0xFC"},
      {"a cut sequence", "Caf\xC3", false, "Caf\x1A", "byte 0xC3"},
      {"an overlong form", "\xC0\xAF", false, "\x1A\x1A", "byte 0xC0"},
      {"a NUL stays", std::string("a\0b", 3), false, std::string("a\0b", 3), ""},
      {"a lone surrogate of UTF-16", "x\xED\xA0\x80y", true, "x\x1Ay", "unit 0xD800"},
      {"the same bytes in UTF-8", "x\xED\xA0\x80y", false, "x\x1A\x1A\x1Ay", "byte 0xED"},
      {"an odd last byte of UTF-16", "x\xFF", true, "x\x1A", "an odd last byte"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes ED A0 80 show what the flag does. From UTF-16 they are one lone unit, 0xD800, and
    // give one \x1A; in a UTF-8 list they are three invalid bytes and give three. A final \xFF
    // from UTF-16 stands for an odd last byte.
    const wordlistencoding::Line line = wordlistencoding::ToWindows1252(c.utf8, c.fromUtf16);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.unmapped, c.unmapped);
  }
}

// One invalid sequence anywhere empties the answer, even after a valid character: the \xC3\xA4 in
// the stray byte case is not named because \xFC follows later in the line. An import read as
// Windows-1252 refuses lines by this same distinction.
TEST(WordListEncodingUtf8Character, NamesTheFirstOfSeveralBytesOnlyInAWholeUtf8Line) {
  const struct {
    const char* name;
    std::string line;
    std::string character;
  } cases[] = {
      {"ascii", "Haus@@@house", ""},
      {"two bytes",
       "Stra\xC3\x9F"
       "e@@@street",
       "\xC3\x9F"},
      {"three bytes first", "\xE2\x82\xAC und \xC3\xA4", "\xE2\x82\xAC"},
      {"four bytes", "x\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a stray byte after", "K\xC3\xA4se M\xFCll", ""},
      {"an overlong form", "Over\xC0\xAFlong", ""},
      {"a surrogate", "Surr\xED\xA0\x80", ""},
      {"windows-1252", "K\xE4se", ""},
      {"a cut sequence", "Caf\xC3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wordlistencoding::Utf8Character(c.line), c.character);
  }
}

// A mark counts only when complete: EF BB without BF has length 0. Without a mark the encoding is
// Detect, which leaves the choice to the list's bytes.
TEST(WordListEncodingMark, NamesTheEncodingAndItsLength) {
  EXPECT_EQ(wordlistencoding::MarkOf("\xEF\xBB\xBFHaus").length, 3u);
  EXPECT_EQ(wordlistencoding::MarkOf("\xEF\xBB\xBFHaus").encoding, ImportListEncoding::Utf8);
  EXPECT_EQ(wordlistencoding::MarkOf("\xFF\xFEH").encoding, ImportListEncoding::Utf16LittleEndian);
  EXPECT_EQ(wordlistencoding::MarkOf("\xFE\xFF").encoding, ImportListEncoding::Utf16BigEndian);
  EXPECT_EQ(wordlistencoding::MarkOf("\xEF\xBB").length, 0u);
  EXPECT_EQ(wordlistencoding::MarkOf("").encoding, ImportListEncoding::Detect);
}

// UTF-16 handed out one byte at a time: a unit and a surrogate pair split between pieces
// come out whole.
TEST(WordListEncodingUtf16, ReadsUnitsSplitBetweenPieces) {
  // The length 12 is needed because the literal holds NULs. The units are little-endian: 3D D8 00
  // DE is the pair D83D DE00, which is U+1F600 and F0 9F 98 80 in UTF-8. The added x is half a
  // unit and comes out as \xFF.
  const std::string raw = std::string("H\0\xE4\0\r\0\n\0\x3D\xD8\x00\xDE", 12) + "x";
  std::size_t at = 0;
  // The reader gives one byte per call and 0 at the end, so each unit arrives in two pieces and
  // the pair in four.
  wordlistencoding::Utf16Source source(
      [&](char* buffer, std::size_t size) -> std::size_t {
        if (at == raw.size() || size == 0) return 0;
        buffer[0] = raw[at++];
        return 1;
      },
      true);
  std::string out;
  // Three bytes cannot hold the four-byte sequence of the pair, so the source has to carry the
  // rest of a character over to the next call.
  char buffer[3];
  for (std::size_t got = 0; (got = source(buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  EXPECT_EQ(out, "H\xC3\xA4\r\n\xF0\x9F\x98\x80\xFF");
}

// The list hook's reports and the line hook's of one run.
class EncodedListTest : public ImportTest {
 protected:
  // The hooks take a plain function and a context pointer, so the fixture passes itself and the
  // static collectors cast it back.
  void SetUp() override {
    ImportTest::SetUp();
    SetImportLineHookState(&CollectLine, this);
    SetImportListHookState(&CollectList, this);
  }
  // The hooks hold a pointer to this fixture and must be cleared before it is destroyed, or a
  // later import would report into a dead object.
  void TearDown() override {
    SetImportLineHookState(nullptr, nullptr);
    SetImportListHookState(nullptr, nullptr);
    ImportTest::TearDown();
  }
  static void CollectLine(void* context, const ImportLineReport& report) {
    static_cast<EncodedListTest*>(context)->lines_.push_back(report);
  }
  static void CollectList(void* context, const ImportListReport& report) {
    static_cast<EncodedListTest*>(context)->lists_.push_back(report);
  }
  // Reports are added to lines_ and lists_ and not cleared here; a test that imports more than
  // once and looks at reports by position has to clear them between runs.
  Counts ImportIn(const std::string& bytes, ImportListEncoding encoding) {
    WriteList(bytes);
    Counts c;
    CWordListImporter importer(ListPath().c_str(), 0, ProtocolPath().c_str(), "@@@", 1, &defaults_,
                               0, 0, nullptr, encoding);
    EXPECT_TRUE(importer.WordListOpen() && importer.ProtocolOpen());
    c.cancelled = importer.Run(&c.read, &c.imported, &c.duplicates);
    return c;
  }
  std::vector<ImportLineReport> lines_;
  std::vector<ImportListReport> lists_;
};

TEST_F(EncodedListTest, AUtf8ListIsStoredInWindows1252AndItsOtherLinesNamed) {
  // Three lines are whole UTF-8 and one holds a stray \xFC, so the list is read as UTF-8. Refused
  // lines still count as read, hence 4 read and 2 imported.
  const Counts c = ImportIn(
      "K\xC3\xA4se@@@cheese\n\xC5\x81\xC3\xB3"
      "dz@@@Lodz\nM\xFCll@@@rubbish\n"
      "Euro@@@\xE2\x82\xAC\n",
      ImportListEncoding::Detect);
  EXPECT_EQ(c.read, 4);
  EXPECT_EQ(c.imported, 2);
  EXPECT_EQ(Entry("K\xE4se"), (std::vector<Stored>{{1, "", "cheese", "", {}}}));
  EXPECT_EQ(Entry("Euro"), (std::vector<Stored>{{1, "", "\x80", "", {}}}));
  ASSERT_EQ(lines_.size(), 4u);
  EXPECT_EQ(lines_[1].refusal, ImportRefusal::NotWindows1252);
  EXPECT_EQ(lines_[1].character, "\xC5\x81");
  EXPECT_EQ(lines_[2].refusal, ImportRefusal::NotWindows1252);
  EXPECT_EQ(lines_[2].character, "byte 0xFC");
  // A run reports the list twice: first with the encoding and the number of lines counted, then
  // with ended set and the number read.
  ASSERT_EQ(lists_.size(), 2u);
  EXPECT_FALSE(lists_[0].ended);
  EXPECT_EQ(lists_[0].encoding, ImportListEncoding::Utf8);
  EXPECT_EQ(lists_[0].counted, 4);
  EXPECT_TRUE(lists_[1].ended);
  EXPECT_EQ(lists_[1].read, 4);
  EXPECT_FALSE(lists_[1].changed);
  // The protocol is Windows-1252 throughout.
  EXPECT_NE(Protocol().find("gespeichert-: K\xE4se@@@cheese\r\n"), std::string::npos);
}

TEST_F(EncodedListTest, AMarkedListIsReadInItsEncodingAndTheMarkNeverStored) {
  // Adding a zero high byte makes valid UTF-16 only because these characters have the same number
  // in Windows-1252 and Unicode, as \xFC does. A byte such as \x80, the euro sign, would need its
  // real code unit.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("T\xFCr@@@door\r\nHaus@@@house\r\n")) {
    utf16 += c;
    utf16 += '\0';
  }
  struct Case {
    const char* name;
    std::string bytes;
    ImportListEncoding asked;
    ImportListEncoding read;
  } cases[] = {
      {"utf-16", utf16, ImportListEncoding::Detect, ImportListEncoding::Utf16LittleEndian},
      {"utf-8 mark", "\xEF\xBB\xBFT\xC3\xBCr@@@door\nHaus@@@house\n", ImportListEncoding::Detect,
       ImportListEncoding::Utf8},
      {"utf-8 mark, asked Windows-1252", "\xEF\xBB\xBFT\xFCr@@@door\nHaus@@@house\n",
       ImportListEncoding::Windows1252, ImportListEncoding::Windows1252},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Counts counts = ImportIn(c.bytes, c.asked);
    EXPECT_EQ(counts.read, 2);
    // Had the mark been kept, it would have become part of the first headword. The third case
    // shows that it is dropped even where the asked encoding overrides the one it names.
    EXPECT_EQ(Entry("T\xFCr"), (std::vector<Stored>{{1, "", "door", "", {}}}));
    ASSERT_FALSE(lists_.empty());
    EXPECT_EQ(lists_.front().encoding, c.read);
    EXPECT_EQ(Protocol().find("\xEF\xBB\xBF"), std::string::npos);
    lists_.clear();  // the next case finds the line stored (a duplicate)
  }
}

// A list its own bytes read as Windows-1252 (as many lines of each) stores no line that is
// whole UTF-8 as the Windows-1252 reading of its bytes: such a line is refused and named.
TEST_F(EncodedListTest, AUtf8LineInAListReadAsWindows1252IsRefused) {
  // The vote is 2 to 2: Stra\xC3\x9Fe and K\xC3\xA4se are whole UTF-8, the overlong form and the
  // surrogate are not, and Haus does not vote. The tie gives Windows-1252, and the two whole UTF-8
  // lines are then refused, leaving 3 imported.
  const Counts c = ImportIn(
      "Stra\xC3\x9F"
      "e@@@street\nOver\xC0\xAFlong@@@x\nSurr\xED\xA0\x80@@@y\n"
      "K\xC3\xA4se@@@cheese\nHaus@@@house\n",
      ImportListEncoding::Detect);
  EXPECT_EQ(c.read, 5);
  EXPECT_EQ(c.imported, 3);
  ASSERT_FALSE(lists_.empty());
  EXPECT_EQ(lists_.front().encoding, ImportListEncoding::Windows1252);
  ASSERT_EQ(lines_.size(), 5u);
  for (const int at : {0, 3}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(lines_[at].refusal, ImportRefusal::Utf8InWindows1252);
  }
  EXPECT_EQ(lines_[0].character, "\xC3\x9F");
  EXPECT_EQ(lines_[3].character, "\xC3\xA4");
  EXPECT_TRUE(Entry("Stra\xC3\x9F"
                    "e")
                  .empty());
  EXPECT_TRUE(Entry("K\xC3\xA4se").empty());
  // Its bytes are no valid UTF-8, so the Windows-1252 reading is accepted and the headword is
  // stored byte for byte.
  EXPECT_EQ(Entry("Over\xC0\xAFlong").size(), 1u);
  EXPECT_EQ(Entry("Haus").size(), 1u);
  // One line of each: the same.
  lines_.clear();
  ImportIn(
      "Br\xC3\xBC"
      "cke@@@bridge\nT\xFCr@@@door\n",
      ImportListEncoding::Detect);
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0].refusal, ImportRefusal::Utf8InWindows1252);
  EXPECT_EQ(lines_[1].refusal, ImportRefusal::None);
  EXPECT_TRUE(Entry("Br\xC3\xBC"
                    "cke")
                  .empty());
}

// A list asked in Windows-1252 is read so even when it looks like UTF-8 (the import's own
// round trip writes Windows-1252).
TEST_F(EncodedListTest, AnAskedEncodingIsKept) {
  // Detect would choose UTF-8 here, with one vote to none. Asking for Windows-1252 also lifts the
  // refusal of whole UTF-8 lines, so the same line that is refused in a detected list is stored
  // with its bytes unchanged.
  ImportIn("K\xC3\xA4se@@@cheese\n", ImportListEncoding::Windows1252);
  EXPECT_EQ(Entry("K\xC3\xA4se").size(), 1u);
  ASSERT_FALSE(lists_.empty());
  EXPECT_EQ(lists_.front().encoding, ImportListEncoding::Windows1252);
}

}  // namespace
