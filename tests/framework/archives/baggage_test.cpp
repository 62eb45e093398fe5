/*
 * Exercises TBaggage as an ordered list of locations (archive files, programs with an archive
 * appended, folders) from which items are served by name. A typical test writes its files into a
 * fresh TestFolder, opens one of them and lets TBaggage pull in the related archives. It then
 * checks the resulting location order with LocationPaths and the item contents with ReadItem.
 * Locations with the higher order key come first and win a lookup, so duplicate item names with
 * different contents show which archive answered. Hooks such as BaggageTrace are process-wide, so
 * a test that sets one has to put it back before its own locals go away.
 */
#include "framework/archives/baggage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bag_writer.h"
#include "expect_error.h"
#include "framework/archives/baggage_stream.h"
#include "framework/credentials/logoncheck.h"
#include "message_boxes.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/messagebox.h"
#include "platform/win/volumes.h"
#include "test_folder.h"

using bagtest::BagItem;
using bagtest::BagLayout;

namespace {

// The buffer takes its length from the stream's own Size, so comparing the result with the written
// data checks the size as well as the bytes. An empty item skips the read and comes back as an
// empty string.
std::string ReadItem(TBaggage& set, const std::string& name, TBaggageStreamFlags flags = 0) {
  auto stream = set.CreateStream(Utf8ToWide(name), flags);
  std::string data(static_cast<std::size_t>(stream->Size()), '\0');
  if (!data.empty()) stream->ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
  return data;
}

// Lets every account log on.
class AcceptingLogon : public credentials::Authenticator {
 public:
  // None of the three strings is looked at, so the impersonation test can use invented account
  // data and still get past the logon step.
  bool Authenticate(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
};

// Paths come out in index order, which is also the lookup order: index 0 is asked first.
std::vector<std::string> LocationPaths(const TBaggage& set) {
  std::vector<std::string> paths;
  for (int i = 0; i < set.LocationCount(); ++i) paths.push_back(WideToUtf8(set.Locations(i)->Path));
  return paths;
}

}  // namespace

// Opening x.bag alone brings in its numbered parts. A part has a single digit between the base
// name and the extension, and letter case does not matter, so X.2.BAG counts while x.10.bag stays
// out.
TEST(ArchiveSet, PartsOpenAsFurtherLocationsAndTheLastOpenedWins) {
  TestFolder folder;
  folder.WriteArchive("x.bag", {{"SHARED.TXT", "from x", false}, {"ONLY0.TXT", "zero", false}});
  folder.WriteArchive("x.1.bag", {{"SHARED.TXT", "from x.1", false}, {"ONLY1.TXT", "one", false}});
  folder.WriteArchive("X.2.BAG", {{"shared.txt", "from x.2", false}});
  folder.WriteArchive("x.10.bag", {{"SHARED.TXT", "not a part", false}});
  TBaggage set;
  set.Open(folder.Wide("x.bag"));
  // The newest location stands first: x.bag was opened, then part 1, then part 2, and the list
  // shows them reversed. The paths keep the case the files have on disk.
  EXPECT_EQ(LocationPaths(set),
            (std::vector<std::string>{folder.Native("X.2.BAG"), folder.Native("x.1.bag"),
                                      folder.Native("x.bag")}));
  // All three locations hold this name, and the answer comes from part 2 because it stands at
  // index 0. The two items after it exist in one archive each, so their lookups have to pass over
  // the locations that lack them.
  EXPECT_EQ(ReadItem(set, "shared.txt"), "from x.2");
  EXPECT_EQ(ReadItem(set, "ONLY0.TXT"), "zero");
  EXPECT_EQ(ReadItem(set, "ONLY1.TXT"), "one");
  EXPECT_EQ(set.LocationKinds(), TBagObject::kArchiveFile);
  EXPECT_TRUE(set.HasArchiveLocation());
}

// An entry of size zero whose name is that of an archive works as a reference to a further archive
// in the same folder. References may form a circle, so an archive that is already open must not be
// opened again.
TEST(ArchiveSet, ZeroSizedReferencesOpenTheNamedArchivesOnceEach) {
  TestFolder folder;
  std::filesystem::create_directories(folder.Native("sub"));
  // a names b and c; b names a again and itself; c names an archive outside its folder and
  // one whose name a zero byte would cut short.
  folder.WriteArchive("sub/a.bag",
                      {{"B.BAG", "", false}, {"C.bag", "", false}, {"A.TXT", "a", false}});
  folder.WriteArchive("sub/b.bag",
                      {{"A.BAG", "", false}, {"B.BAG", "", false}, {"B.TXT", "b", false}});
  // The explicit length 8 keeps the zero bytes in the name: E, three zeros and the four characters
  // of .bag. Built from a plain C string it would end after the E, and the case would not be
  // tested.
  folder.WriteArchive("sub/C.bag", {{"../EVIL.BAG", "", false},
                                    {std::string("E\0\0\0.bag", 8), "", false},
                                    {"C.TXT", "c", false}});
  // An archive really exists under the shortened name E, and another under the path outside the
  // folder. If either reference were followed, EVIL.TXT would become findable and the count would
  // rise above 3.
  folder.WriteArchive("sub/E", {{"EVIL.TXT", "evil", false}});
  folder.WriteArchive("EVIL.BAG", {{"EVIL.TXT", "evil", false}});
  TBaggage set;
  set.Open(folder.Wide("sub/a.bag"));
  // The three archives hold six references in all. Only the two in a.bag add a location; the two
  // in b.bag lead to archives already open, and the two in C.bag are refused.
  EXPECT_EQ(set.LocationCount(), 3);
  EXPECT_EQ(ReadItem(set, "A.TXT"), "a");
  EXPECT_EQ(ReadItem(set, "B.TXT"), "b");
  EXPECT_EQ(ReadItem(set, "C.TXT"), "c");
  int index = 0;
  EXPECT_EQ(set.FindItem(u"EVIL.TXT", index), nullptr);
}

// The archive starts behind 1024 bytes of program, so TBaggage has to find its beginning before it
// can read any entry. Item names are matched without regard to case here too.
TEST(ArchiveSet, ArchiveAppendedToAProgram) {
  TestFolder folder;
  BagLayout layout;
  layout.version = 2;
  layout.itemAlign = 512;
  const std::vector<BagItem> items = {{"_TXT.ADB", "table bytes", false},
                                      {"_TXT.AMB", std::string(2000, 'm'), false}};
  const WideString exe = folder.Write("prog.exe", bagtest::ProgramWithArchive(1024, items, layout));
  TBaggage set;
  set.Open(exe);
  EXPECT_EQ(ReadItem(set, "_txt.adb"), "table bytes");
  EXPECT_EQ(ReadItem(set, "_TXT.AMB"), std::string(2000, 'm'));
  // With itemAlign at 512 the first entry's offset must be a multiple of 512, which shows that the
  // aligned layout really was what the reads above went through.
  EXPECT_EQ(set.Locations(0)->Entries[0].Offset % 512, 0u);
}

// A program whose location word is -128 carries no archive itself and points to the .bag file of
// the same base name beside it. The program does not become a location; only the sibling does.
TEST(ArchiveSet, ProgramWordMinus128OpensTheSiblingInstead) {
  TestFolder folder;
  const WideString exe = folder.Write("Player.EXE", bagtest::FakeProgram(256, -128));
  folder.WriteArchive("Player.bag", {{"CLICK.WAV", "RIFF", false}});
  TBaggage set;
  set.Open(exe);
  ASSERT_EQ(set.LocationCount(), 1);
  EXPECT_EQ(WideToUtf8(set.Locations(0)->Path), folder.Native("Player.bag"));
  EXPECT_EQ(ReadItem(set, "CLICK.WAV"), "RIFF");

  // The sibling's own parts follow; a sibling whose continuation names a sibling again
  // is not opened twice.
  folder.Write("Tool.exe", bagtest::FakeProgram(256, -128));
  BagLayout again;
  // Tool.exe already led to Tool.bag, and Tool.bag now asks for its sibling as well, which is
  // Tool.bag again. The expected list holds it once, with its part 1 in front.
  again.continuation = -128;
  folder.WriteArchive("Tool.bag", {{"T.TXT", "tool", false}}, again);
  folder.WriteArchive("Tool.1.bag", {{"T1.TXT", "part", false}});
  TBaggage tool;
  tool.Open(folder.Wide("Tool.exe"));
  EXPECT_EQ(LocationPaths(tool),
            (std::vector<std::string>{folder.Native("Tool.1.bag"), folder.Native("Tool.bag")}));

  // A sibling that names its own sibling again is not followed round.
  folder.Write("loop.exe", bagtest::FakeProgram(256, -128));
  // Here the sibling is itself a program image with -128. The redirection is followed once only,
  // so in loop.bag the same word is taken as a bad location and the error names loop.bag, not
  // loop.exe.
  folder.Write("loop.bag", bagtest::FakeProgram(256, -128));
  TBaggage other;
  EXPECT_EQ(BaggageErrorOf([&] { other.Open(folder.Wide("loop.exe")); }),
            "Baggage location is beyond stream of \"" + folder.Native("loop.bag") + "\"!");
}

// An appended archive can carry the -128 mark as its continuation. Then the program's own archive,
// the sibling and the sibling's parts are all opened, in that order.
TEST(ArchiveSet, AppendedArchiveContinuesInItsSiblingAndItsParts) {
  TestFolder folder;
  BagLayout layout;
  layout.continuation = -128;
  folder.Write("app.exe", bagtest::ProgramWithArchive(
                              700, {{"A.TXT", "in exe", false}, {"S.TXT", "exe", false}}, layout));
  folder.WriteArchive("app.bag", {{"B.TXT", "in sibling", false}, {"S.TXT", "sibling", false}});
  folder.WriteArchive("app.1.bag", {{"C.TXT", "in part", false}});
  TBaggage set;
  set.Open(folder.Wide("app.exe"));
  EXPECT_EQ(set.LocationCount(), 3);
  EXPECT_EQ(ReadItem(set, "A.TXT"), "in exe");
  EXPECT_EQ(ReadItem(set, "B.TXT"), "in sibling");
  EXPECT_EQ(ReadItem(set, "C.TXT"), "in part");
  // Both app.exe and app.bag hold S.TXT. The sibling is opened after the program's archive and
  // therefore answers first.
  EXPECT_EQ(ReadItem(set, "S.TXT"), "sibling");

  // A program whose archive also names its sibling opens that sibling once.
  folder.Write("twice.exe", bagtest::ProgramWithArchive(
                                300, {{"TWICE.BAG", "", false}, {"A.TXT", "a", false}}, layout));
  folder.WriteArchive("twice.bag", {{"B.TXT", "b", false}});
  TBaggage twice;
  twice.Open(folder.Wide("twice.exe"));
  EXPECT_EQ(LocationPaths(twice),
            (std::vector<std::string>{folder.Native("twice.bag"), folder.Native("twice.exe")}));

  // Without the continuation only the program's own archive opens.
  folder.Write("solo.exe", bagtest::ProgramWithArchive(700, {{"A.TXT", "solo", false}}, {}));
  folder.WriteArchive("solo.bag", {{"B.TXT", "unused", false}});
  TBaggage solo;
  solo.Open(folder.Wide("solo.exe"));
  EXPECT_EQ(solo.LocationCount(), 1);
}

// Each broken input has its own message, and the exact text is compared because it tells the user
// which file failed and why. A failed Open must leave the set without locations.
TEST(ArchiveSet, OpenFailuresAndTheirMessages) {
  TestFolder folder;
  // No lib.bag is written, so the -128 word finds no sibling to go to and is reported as a
  // location outside the file.
  folder.Write("lib.dll", bagtest::FakeProgram(256, -128));
  // A location word of 0 points back to the start of the program. The signature check then meets
  // the program's own first bytes, which is why the expected message dumps 4D 5A, the letters MZ,
  // followed by zeros.
  folder.Write("plain.exe", bagtest::FakeProgram(256, 0));
  // The word points to offset 100000 in a far smaller file, so the location is refused before any
  // header is read.
  folder.Write("far.exe", bagtest::FakeProgram(256, 100000));
  folder.Write("text.bag", std::string(100, 't'));
  folder.Write("tiny.bag", "HVBL");
  std::string beyond = bagtest::BuildArchive({{"BIG.BIN", std::string(100, 'b'), false}}, {});
  // Dropping one byte leaves the header intact but lets the 100-byte item end one byte past the
  // file, the smallest possible overrun.
  beyond.resize(beyond.size() - 1);
  folder.Write("cut.bag", beyond);

  struct Case {
    WideString location;
    std::string message;
  };
  const Case cases[] = {
      {folder.Wide("missing-folder"), "Baggage directory does not exist!"},
      {u"", "Baggage directory does not exist!"},
      {u"http://example.invalid/dir", "Baggage directory does not exist!"},
      {folder.Wide("lib.dll"),
       "Baggage location is beyond stream of \"" + folder.Native("lib.dll") + "\"!"},
      {folder.Wide("far.exe"),
       "Baggage location is beyond stream of \"" + folder.Native("far.exe") + "\"!"},
      {folder.Wide("plain.exe"),
       "Wrong signature!\n\n4D 5A 00 00 00 00 00 00 00 00 00 00 00 00  "
       "M Z . . . . . . . . . . . .  (14 bytes)"},
      {folder.Wide("text.bag"),
       "GetBaggageLocation failed for \"" + folder.Native("text.bag") + "\"!"},
      {folder.Wide("tiny.bag"),
       "GetBaggageLocation failed for \"" + folder.Native("tiny.bag") + "\"!"},
      {folder.Wide("cut.bag"), "Baggage header references items beyond actual size for \"" +
                                   folder.Native("cut.bag") + "\"!"},
  };
  // A new set for every case keeps one failure from influencing the next, and the count afterwards
  // proves that nothing half-opened was kept.
  for (const Case& c : cases) {
    TBaggage set;
    EXPECT_EQ(BaggageErrorOf([&] { set.Open(c.location); }), c.message) << WideToUtf8(c.location);
    EXPECT_EQ(set.LocationCount(), 0);
  }
  TBaggage set;
  const std::string missing = BaggageErrorOf([&] { set.Open(folder.Wide("none.bag")); });
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // text after the prefix is left open; it is printed if the test fails.
  EXPECT_EQ(missing.rfind("TBaggageStream.Create failed (" + folder.Native("none.bag") + ")!", 0),
            0u)
      << missing;
}

// With RaiseOnHeaderError at 0 an entry that reaches past the file is reported in a message box
// and the archive stays open, so its undamaged items remain usable.
TEST(ArchiveSet, HeaderErrorBecomesAMessageWhenRaisingIsOff) {
  TestFolder folder;
  std::string bytes = bagtest::BuildArchive(
      {{"BIG.BIN", std::string(100, 'b'), false}, {"OK.BIN", "ok", false}}, {});
  // The size field goes from 100 to 5000 while the two items together hold only 102 bytes, so the
  // entry claims far more than the file can give.
  bagtest::PutLE32(bytes, 36 + 13, 5000);  // BIG.BIN's size now reaches past the file
  folder.Write("cut.bag", bytes);
  MessageBoxCapture boxes;
  TBaggage set;
  // The switch has to be set before Open, since the header is checked while the archive is being
  // opened.
  set.RaiseOnHeaderError = 0;
  set.Open(folder.Wide("cut.bag"));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.captions[0], "Baggage");
  EXPECT_EQ(boxes.types[0], win::MB_TASKMODAL | win::MB_ICONERROR);
  EXPECT_EQ(set.LocationCount(), 1);
  EXPECT_EQ(ReadItem(set, "OK.BIN"), "ok");
  // The damaged item delivers what the file holds and nothing behind it.
  auto stream = set.CreateStream(u"BIG.BIN", 0);
  // The buffer is as large as the false size, so a read that trusted the entry would have room to
  // return all 5000 bytes. A smaller result shows that the read was cut at the data really there.
  std::string buffer(5000, '\0');
  EXPECT_LT(stream->Read(buffer.data(), 5000), 5000);
}

// Locations are kept sorted by order key, highest first. An archive can bring its own key; one
// that does not is numbered as it is opened, so later archives normally stand before earlier ones.
TEST(ArchiveSet, LookupFollowsLocationOrderAndOrderKeys) {
  TestFolder folder;
  BagLayout high;
  high.orderKey = 100;
  folder.WriteArchive("high.bag", {{"SAME.TXT", "high key", false}}, high);
  folder.WriteArchive("first.bag", {{"SAME.TXT", "first", false}});
  folder.WriteArchive("second.bag", {{"SAME.TXT", "second", false}});
  std::filesystem::create_directories(folder.Native("dir"));
  folder.Write("dir/same.txt", "folder");
  TBaggage set;
  set.Open(folder.Wide("high.bag"));    // key 100
  set.Open(folder.Wide("first.bag"));   // key 1
  set.Open(folder.Wide("second.bag"));  // key 2
  EXPECT_EQ(ReadItem(set, "SAME.TXT"), "high key");
  // The keys 100, 1 and 2 sort to 100, 2, 1. Index 1 is therefore second.bag, although it was
  // opened last.
  EXPECT_EQ(set.Locations(1)->OrderKey(), 2);
  set.Open(folder.Wide("dir"));  // key 3
  // The folder is the newest location and holds the item too, but its key of 3 is still below 100,
  // so the archive keeps answering.
  EXPECT_EQ(ReadItem(set, "same.txt"), "high key");
  // LocationKinds combines the kinds of the open locations as bits, so the archives and the folder
  // show up together in one value.
  EXPECT_EQ(set.LocationKinds(), TBagObject::kArchiveFile | TBagObject::kDirectory);

  // Two locations with one key.
  BagLayout one;
  // The fixed key 1 meets the one second.bag received as the second location opened. Keys must be
  // unique in the list, so the third Open is refused.
  one.orderKey = 1;
  folder.WriteArchive("clash.bag", {{"X.TXT", "x", false}}, one);
  TBaggage clash;
  clash.Open(folder.Wide("first.bag"));   // key 0
  clash.Open(folder.Wide("second.bag"));  // key 1
  try {
    clash.Open(folder.Wide("clash.bag"));
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Duplicate Entry");
  }
  // The two earlier locations survive the failed insert, and the refused one leaves nothing behind
  // in the list.
  EXPECT_EQ(clash.LocationCount(), 2);
}

// A lookup uses only what follows the last backslash, slash or colon, cut to 12 characters and
// compared without case. Thus longfilename.txt shrinks to its first 12 characters and matches
// LONGFILENAME, while README.TX is shorter than the stored name and does not match as a mere
// beginning.
TEST(ArchiveSet, FindItemUsesTheFileNamePartCutTo12) {
  TestFolder folder;
  folder.WriteArchive("n.bag", {{"README.TXT", "readme", false}, {"LONGFILENAME", "long", false}});
  TBaggage set;
  set.Open(folder.Wide("n.bag"));
  struct Case {
    WideString name;
    bool found;
  };
  const Case cases[] = {
      {u"C:\\any\\path\\Readme.Txt", true},
      {u"/some/dir/readme.txt", true},
      {u"http://host/x.bag:README.TXT", true},
      {u"longfilename.txt", true},
      {u"LongFileName", true},
      {u"README.TX", false},
      {u"", false},
      {u"dir\\", false},
  };
  for (const Case& c : cases) {
    // Starting at -1 means a hit must write a real index, while a miss must not leave one behind.
    int index = -1;
    const TBagObject* location = set.FindItem(c.name, index);
    EXPECT_EQ(location != nullptr, c.found) << WideToUtf8(c.name);
    EXPECT_EQ(index >= 0, c.found) << WideToUtf8(c.name);
    // ItemExists has to agree with FindItem for every spelling, since callers may use either one
    // to decide whether an item can be opened.
    EXPECT_EQ(set.ItemExists(c.name), c.found) << WideToUtf8(c.name);
  }
}

// With no location open, ItemExists falls back to the file system and takes the name as a path.
TEST(ArchiveSet, ItemExistsTestsPlainFilesWithNothingOpen) {
  TestFolder folder;
  const WideString file = folder.Write("loose.txt", "x");
  TBaggage set;
  EXPECT_TRUE(set.ItemExists(file));
  EXPECT_FALSE(set.ItemExists(folder.Wide("absent.txt")));
  EXPECT_FALSE(set.ItemExists(folder.Wide("")));  // a folder is no item
}

// ExtractLocation strips the switch and the quotes, whether they enclose the whole argument or
// just the path, and accepts the switch in lower case. A switch without a value gives an empty
// location.
TEST(ArchiveSet, SwitchesAndCommandLine) {
  struct Case {
    WideString sw;
    WideString location;
  };
  const Case cases[] = {
      {u"/BAG=C:\\x.bag", u"C:\\x.bag"},
      {u"\"/BAG=C:\\my files\\x.bag\"", u"C:\\my files\\x.bag"},
      {u"/BAG=\"C:\\my files\\x.bag\"", u"C:\\my files\\x.bag"},
      {u"'/bag='C:\\x.bag''", u"C:\\x.bag"},
      {u"/BAG=", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(TBaggage::ExtractLocation(c.sw), c.location);

  TestFolder folder;
  folder.WriteArchive("one.bag", {{"ONE.TXT", "1", false}});
  folder.WriteArchive("two.bag", {{"TWO.TXT", "2", false}});
  const WideString program =
      folder.Write("prog.exe", bagtest::ProgramWithArchive(300, {{"OWN.TXT", "own", false}}, {}));
  // The first element is the program itself, as on a real command line. The others are near misses
  // of the switch that the command line scan must pass over.
  const std::vector<WideString> params = {program, u"/x", u"/bag=" + folder.Wide("one.bag"),
                                          u"--opt=/BAG=" + folder.Wide("two.bag"),
                                          u"\"/BAG=" + folder.Wide("two.bag") + u"\""};
  {
    TBaggage set;
    set.InitializeFromCommandLine(true, params);
    EXPECT_EQ(set.LocationCount(), 1);
    // OWN.TXT lives only in the archive appended to prog.exe, so reading it proves that the one
    // open location is the program's own.
    EXPECT_EQ(ReadItem(set, "OWN.TXT"), "own");
    set.Clear();
    EXPECT_EQ(set.LocationCount(), 0);
  }
  {
    TBaggage set;
    // "/bag=" is not "/BAG=" for the scan, "--opt=" does not start the switch, and the
    // quoted switch starts with a quote: only the program's own baggage opens.
    set.InitializeFromCommandLine(false, params);
    EXPECT_EQ(set.LocationCount(), 1);
    // A list handed over directly is less strict than the command line scan: the lower-case switch
    // is accepted here. Its two archives join the program's own, which takes the count from 1 to
    // 3.
    set.InitializeList({u"/bag=" + folder.Wide("one.bag"), u"/BAG=" + folder.Wide("two.bag")});
    EXPECT_EQ(set.LocationCount(), 3);
    EXPECT_EQ(ReadItem(set, "TWO.TXT"), "2");
    set.Clear();
  }
}

TEST(ArchiveSet, RemoteLocationThatCannotBeReachedFailsClearly) {
  TBaggage set;
  MessageBoxCapture boxes;  // the Retry/Cancel box of the failed send, cancelled
  const std::string message = BaggageErrorOf([&] { set.Open(u"http://127.0.0.1:1/x.bag"); });
  // The message has two layers joined by a line break: which location could not be opened, then
  // the call that failed. The system's own text after that is not compared.
  EXPECT_NE(message.find("TBaggageStream.Create failed (http://127.0.0.1:1/x.bag)!\r\n"
                         "HttpSendRequest: "),
            std::string::npos)
      << message;
  EXPECT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(set.LocationCount(), 0);
}

TEST(ArchiveSet, StatisticsCountEveryRead) {
  TestFolder folder;
  folder.WriteArchive("s.bag", {{"A.BIN", std::string(1000, 'a'), false}});
  TBaggage set;
  set.Open(folder.Wide("s.bag"));
  // The counter is taken after Open, so whatever opening the archive added is left out and the
  // difference is the item's 1000 bytes alone.
  const int64_t before = set.BytesRead.load();
  ReadItem(set, "A.BIN");
  EXPECT_EQ(set.BytesRead.load() - before, 1000);
  // Such a small read may finish within one tick of the clock, so a time of zero has to be
  // accepted.
  EXPECT_GE(set.ReadTime.load(), 0);
}

TEST(ArchiveSet, TracePointsOfOpenAndCreateStream) {
  // A static local can be used inside a lambda without being captured, which keeps the trace
  // handler free of captures. It points to the vector of the current run.
  static std::vector<std::string>* lines = nullptr;
  std::vector<std::string> seen;
  lines = &seen;
  BaggageTrace = [](const AnsiString& text) { lines->push_back(text); };
  TestFolder folder;
  folder.WriteArchive("t.bag", {{"A.TXT", "a", false}});
  TBaggage set;
  set.Initialize(u"/BAG=" + folder.Wide("t.bag"));
  // The hook is removed before Clear so that closing adds no lines, and it must not outlive the
  // vector it writes to.
  BaggageTrace = nullptr;
  set.Clear();
  // An archive goes from Open #1 straight to #3, and the CreateStream lines that follow come from
  // opening the archive file itself. No item is read in this test.
  const std::vector<std::string> expected = {
      "TBaggage.Initialize",      "TBaggage.Open #1",         "TBaggage.Open #3",
      "TBaggage.CreateStream #1", "TBaggage.CreateStream #2", "TBaggage.CreateStream #3"};
  EXPECT_EQ(seen, expected);

  // A folder takes the second road and opens no stream.
  seen.clear();
  BaggageTrace = [](const AnsiString& text) { lines->push_back(text); };
  set.Open(folder.Wide());
  BaggageTrace = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"TBaggage.Open #1", "TBaggage.Open #2"}));
}

// A path in Windows form, with backslashes, must lead to the same files as the native one, also
// when TBaggage derives further names from it, such as that of part 1.
TEST(ArchiveSet, WindowsFormPathsReachTheSameFiles) {
  TestFolder folder;
  folder.WriteArchive("w.bag", {{"W.TXT", "windows", false}});
  folder.WriteArchive("w.1.bag", {{"P.TXT", "part", false}});
  const WideString windowsName = win::WindowsFileName(folder.Native("w.bag"));
  ASSERT_NE(windowsName.find(u'\\'), WideString::npos);
  TBaggage set;
  set.Open(windowsName);
  EXPECT_EQ(set.LocationCount(), 2);
  EXPECT_EQ(ReadItem(set, "W.TXT"), "windows");
  EXPECT_EQ(ReadItem(set, "P.TXT"), "part");

  std::filesystem::create_directories(folder.Native("media"));
  folder.Write("media/Intro.wav", "RIFF");
  const WideString windowsFolder = win::WindowsFileName(folder.Native("media"));
  set.Open(windowsFolder);
  // The folder was opened last and so stands at index 0. Its Directory keeps the Windows form and
  // gains a closing backslash, so a file name can be appended directly.
  EXPECT_EQ(set.Locations(0)->Directory, windowsFolder + u"\\");
  EXPECT_EQ(ReadItem(set, "INTRO.WAV"), "RIFF");
}

TEST(ArchiveSet, ImpersonatedReadsOpenTheirOwnFile) {
  TestFolder folder;
  folder.WriteArchive("i.bag", {{"I.TXT", "impersonated", false}});
  TBaggage set;
  set.Open(folder.Wide("i.bag"));
  // These settings come after Open, so the archive file of the location was opened without them
  // and only the item stream created below is affected.
  set.Impersonate = 1;
  set.UserName = u"nobody";
  set.Domain = u".";
  set.Password = u"pw";
  AcceptingLogon logon;
  set.LogonCheck = &logon;
  auto stream = set.CreateStream(u"I.TXT", 0);
  // Normally a stream could read through the location's open archive file. Under impersonation its
  // source must be a different one, or the read would use a file opened under another account.
  EXPECT_FALSE(stream->Source() == set.Locations(0)->ArchiveFile.get());
  std::string data(12, '\0');
  ASSERT_EQ(stream->Read(data.data(), 12), 12);
  EXPECT_EQ(data, "impersonated");
}

TEST(ArchiveSet, GlobalSetOfThisProgramCarriesNoBaggage) {
  // The test program is no archive carrier, and its command line holds no "/BAG=".
  EXPECT_EQ(Baggage().CarriesBaggage, 0);
  // The command line is scanned on the global set as well, and without baggage it must end up
  // empty instead of raising.
  Baggage().InitializeFromCommandLine(false);
  EXPECT_EQ(Baggage().LocationCount(), 0);
  EXPECT_EQ(&Baggage(), &Baggage());
}

// The same three items go through each archive format, alone or behind a program, and must come
// back unchanged. The empty item covers entries of size zero that name no archive.
TEST(ArchiveSet, EveryFormatVariantAndLocationKindServesItsItems) {
  // Version 2 has no entry flags: the writer stores the "scrambled" item plain there.
  const std::vector<BagItem> items = {{"PLAIN.TXT", "plain text", false},
                                      {"SCRAMBLE.BIN", std::string(3000, '\x5A'), true},
                                      {"EMPTY.DAT", "", false}};
  BagLayout v2;
  v2.version = 2;
  BagLayout v3;
  BagLayout v3z;
  v3z.compressed = true;
  BagLayout v3aligned;
  v3aligned.itemAlign = 512;
  struct Case {
    const char* label;
    std::string file;
    std::string bytes;
  };
  const Case cases[] = {
      {"v2", "a.bag", bagtest::BuildArchive(items, v2)},
      {"v3", "b.bag", bagtest::BuildArchive(items, v3)},
      {"v3 compressed", "c.bag", bagtest::BuildArchive(items, v3z)},
      {"v3 appended", "d.exe", bagtest::ProgramWithArchive(999, items, v3aligned)},
      {"v2 appended", "e.dll", bagtest::ProgramWithArchive(100, items, v2)},
  };
  for (const Case& c : cases) {
    TestFolder folder;
    // Declared after the folder, so it is destroyed first and lets go of its files before the
    // folder object ends.
    TBaggage set;
    set.Open(folder.Write(c.file, c.bytes));
    for (const BagItem& item : items) {
      EXPECT_EQ(ReadItem(set, item.name), item.data) << c.label << " " << item.name;
      // The second read goes through the paged path. Paging may change how the bytes are fetched
      // but never what the caller gets.
      EXPECT_EQ(ReadItem(set, item.name, bagflags::ReadPaged), item.data) << c.label;
    }
  }
  // A folder location serves its files as they are.
  TestFolder folder;
  folder.Write("PLAIN.TXT", "plain text");
  TBaggage set;
  set.Open(folder.Wide());
  EXPECT_EQ(ReadItem(set, "plain.txt"), "plain text");
}
