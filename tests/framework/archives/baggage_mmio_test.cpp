/*
 * Drives the multimedia procedure that serves archive items, partly through the win::mmio
 * functions and partly by sending it messages directly. An open message takes a name such as
 * x.BAG+CLICK.WAV and leaves the item's stream in adwInfo[0] of the info record. Seek, read and
 * close then work on that same record, with the position in lDiskOffset. The fixture fills the
 * global archive set first, while the last two tests need no archive.
 */
#include "framework/archives/baggage_mmio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bag_writer.h"
#include "expect_error.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "message_boxes.h"
#include "platform/win/messagebox.h"
#include "platform/win/mmio.h"
#include "test_folder.h"

namespace {

// The global archive set serves the multimedia procedure; each test leaves it empty.
class MultimediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The item is 4 + 2000 = 2004 bytes long; the seek tests below rest on that size.
    sound_ = std::string("RIFF") + std::string(2000, 'w');
    folder_.WriteArchive("media.bag", {{"CLICK.WAV", sound_, true}, {"OTHER.WAV", "o", false}});
    Baggage().Initialize(u"/BAG=" + folder_.Wide("media.bag"));
  }
  void TearDown() override { Baggage().Clear(); }

  TestFolder folder_;
  std::string sound_;
  MessageBoxCapture boxes_;
};

}  // namespace

// No file stands behind the part before the plus: only media.bag is written, and the item is found
// by the name after the plus, ignoring case.
TEST_F(MultimediaTest, CompoundNameReadsTheItemThroughTheMultimediaApi) {
  for (const char* name :
       {"C:\\sounds\\14.BAG+CLICK.WAV", "Player.EXE+click.wav", "/any/where/zz.bag+CLICK.WAV"}) {
    std::string path = name;
    win::MMIOINFO info;
    win::HMMIO file = win::mmioOpenA(path.data(), &info, win::MMIO_READ);
    ASSERT_NE(file, nullptr) << name;
    std::string head(4, '\0');
    EXPECT_EQ(win::mmioRead(file, head.data(), 4), 4);
    EXPECT_EQ(head, "RIFF");
    EXPECT_EQ(win::mmioInfo(file)->lDiskOffset, 4);
    // Origin 2 counts from the end, so the new position is 2004 - 10 = 1994 and the read of 100
    // bytes below gets only 10.
    EXPECT_EQ(win::mmioSeek(file, -10, 2), static_cast<int32_t>(sound_.size()) - 10);
    std::string tail(100, '\0');
    EXPECT_EQ(win::mmioRead(file, tail.data(), 100), 10);
    EXPECT_EQ(win::mmioClose(file, 0), 0u);
  }
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(MultimediaTest, FlagsComeFromTheHexadecimalNameBeforeThePlus) {
  struct Case {
    const char* name;
    TBaggageStreamFlags flags;
  };
  // The name before the plus is read as hexadecimal. 1fe keeps its low eight bits, 0xFE, while
  // nine digits give 0 rather than 0x89, as does a name that is not hexadecimal.
  const Case cases[] = {
      {"C:\\sounds\\14.BAG+CLICK.WAV", 0x14},
      {"Player.EXE+CLICK.WAV", 0},
      {"10.bag+CLICK.WAV", 0x10},
      {"1fe.bag+CLICK.WAV", 0xFE},
      {"123456789.bag+CLICK.WAV", 0},
      {"CLICK.WAV", 0},
  };
  for (const Case& c : cases) {
    win::MMIOINFO info;
    std::string name = c.name;
    ASSERT_EQ(BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_OPEN,
                              reinterpret_cast<win::LPARAM>(name.c_str()), 0),
              0)
        << c.name;
    // The record owns no typed stream, only this integer slot, so the pointer is cast back. For
    // 0x14 the stream reports 0x10, since ReadAhead (0x04) is masked out.
    auto* stream = reinterpret_cast<TBaggageStream*>(info.adwInfo[0]);
    ASSERT_NE(stream, nullptr);
    // Read-ahead and caching serve remote items only; the rest stays.
    EXPECT_EQ(stream->Flags(), c.flags & ~(bagflags::ReadAhead | bagflags::CacheAfterRead))
        << c.name;
    EXPECT_EQ(BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_CLOSE, 0, 0), 0);
  }
}

TEST_F(MultimediaTest, ParseOnlyOpenOpensNothing) {
  win::MMIOINFO info;
  // A parse-only open reports success, yet the stream slot stays zero, so there is nothing to
  // close afterwards.
  info.dwFlags = win::MMIO_PARSE;
  std::string name = "x.BAG+CLICK.WAV";
  EXPECT_EQ(BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_OPEN,
                            reinterpret_cast<win::LPARAM>(name.c_str()), 0),
            0);
  EXPECT_EQ(info.adwInfo[0], 0u);
}

TEST_F(MultimediaTest, MissingItemShowsAMessageAndFailsTheOpen) {
  std::string name = "x.BAG+MISSING.WAV";
  win::MMIOINFO info;
  EXPECT_EQ(win::mmioOpenA(name.data(), &info, win::MMIO_READ), nullptr);
  EXPECT_NE(info.wErrorRet, 0u);
  // Stops the test here if no box was shown, since the next line indexes the first one.
  ASSERT_EQ(boxes_.texts.size(), 1u);
  const std::string box = boxes_.captions[0] + ": " + boxes_.texts[0];
  // rfind with position 0 is a prefix test, so the reason that follows the first line is left
  // open.
  EXPECT_EQ(box.rfind("Baggage: TBaggageStream.Create failed (MISSING.WAV)!", 0), 0u) << box;
  // Reads and seeks on a record without a stream fail instead of crashing.
  char byte = 0;
  EXPECT_EQ(BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_READ,
                            reinterpret_cast<win::LPARAM>(&byte), 1),
            -1);
  EXPECT_EQ(BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_WRITE, 0, 0), 0);
}

TEST_F(MultimediaTest, FailedOpenShowsATaskModalErrorBoxAndTracesTheMessage) {
  // The trace lambda captures nothing, so it reaches the local vector through this static pointer.
  static std::vector<std::string>* lines = nullptr;
  std::vector<std::string> seen;
  lines = &seen;
  BaggageTrace = [](const AnsiString& text) { lines->push_back(text); };
  win::MMIOINFO info;
  std::string name = "x.BAG+NONE.WAV";
  const win::LRESULT result = BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_OPEN,
                                              reinterpret_cast<win::LPARAM>(name.c_str()), 0);
  // Reset before any assertion can leave the test early; otherwise later traces would write to a
  // vector that no longer exists.
  BaggageTrace = nullptr;
  EXPECT_EQ(result, -1);
  EXPECT_EQ(info.adwInfo[0], 0u);
  ASSERT_EQ(boxes_.types.size(), 1u);
  EXPECT_EQ(boxes_.types[0], win::MB_TASKMODAL | win::MB_ICONERROR);
  const std::string expected =
      "Baggage.CreateStream @ MMIOProc\r\nTBaggageStream.Create failed (NONE.WAV)!\r\n";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().rfind(expected, 0), 0u) << seen.back();
}

TEST_F(MultimediaTest, SeekAndReadArgumentsOutsideTheirRangeAreSafe) {
  win::MMIOINFO info;
  std::string name = "x.BAG+CLICK.WAV";
  ASSERT_EQ(BaggageMMIOProc(reinterpret_cast<char*>(&info), win::MMIOM_OPEN,
                            reinterpret_cast<win::LPARAM>(name.c_str()), 0),
            0);
  auto* const proc = reinterpret_cast<char*>(&info);
  struct Case {
    win::LPARAM offset;
    win::LPARAM origin;
    int32_t expected;
  };
  // Origins other than 0, 1 and 2 move to 0, also those whose low bits look like one.
  const Case cases[] = {{100, 0, 100},   {10, 1, 110}, {-4, 2, 2000}, {100, 7, 0},
                        {100, 65536, 0}, {100, -1, 0}, {-50, 0, 0},   {99999, 0, 2004}};
  // The rows share one stream and their order matters: the second moves 10 on from the 100 left by
  // the first, giving 110. Targets outside the item are clamped, -50 to 0 and 99999 to 2004, and
  // the message still returns 0.
  for (const Case& c : cases) {
    EXPECT_EQ(BaggageMMIOProc(proc, win::MMIOM_SEEK, c.offset, c.origin), 0);
    EXPECT_EQ(info.lDiskOffset, c.expected) << c.offset << " " << c.origin;
  }
  EXPECT_EQ(BaggageMMIOProc(proc, win::MMIOM_READ, 0, 10), -1);  // no buffer
  char buffer[8];
  EXPECT_EQ(BaggageMMIOProc(proc, win::MMIOM_READ, reinterpret_cast<win::LPARAM>(buffer), -1), -1);
  EXPECT_EQ(BaggageMMIOProc(proc, win::MMIOM_CLOSE, 0, 0), 0);
  // Closing also empties the slot, so the record no longer refers to a stream.
  EXPECT_EQ(info.adwInfo[0], 0u);
}

TEST(MultimediaProcedures, InstallationsAreCounted) {
  InstallCustomMMIOProc("TST ");
  // Extensions ignore case, so this raises the count of TST instead of starting another.
  InstallCustomMMIOProc("tst ");
  EXPECT_EQ(CustomMMIOProcCount("TST "), 2);
  const win::FOURCC fcc = win::mmioStringToFOURCCA("TST ", 0);
  RemoveCustomMMIOProc("TST ");
  // One of two installations is left, so the lookup still finds the procedure; only the second
  // removal takes it out.
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_FINDPROC), &BaggageMMIOProc);
  RemoveCustomMMIOProc("TST ");
  EXPECT_EQ(CustomMMIOProcCount("TST "), 0);
  EXPECT_EQ(win::mmioInstallIOProcA(fcc, nullptr, win::MMIO_FINDPROC), nullptr);

  InstallCustomMMIOProc("   ");  // blank: nothing
  EXPECT_EQ(CustomMMIOProcCount("   "), 0);
  RemoveCustomMMIOProc("NEVR");  // no procedure installed at all: nothing
  // With some procedure installed, removing an unknown extension is an error, unlike the same call
  // above. That earlier call relies on the TST count being back at zero.
  InstallCustomMMIOProc("ONE ");
  EXPECT_EQ(BaggageErrorOf([] { RemoveCustomMMIOProc("NEVR"); }),
            "RemoveCustomMMIOProc failed for extension \"NEVR\"!");
  // Installations outlive the test, so the last one is taken back here.
  RemoveCustomMMIOProc("ONE ");
}

TEST(MultimediaProcedures, ProgramIsNeitherLibraryNorDevelopmentHost) {
  EXPECT_FALSE(IsLibrary());
  EXPECT_FALSE(IsLibraryOrIdeHost());
}
