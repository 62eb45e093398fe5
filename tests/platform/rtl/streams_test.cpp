/*
 * Takes memory, string and file streams through reading, writing, seeking, resizing and copying,
 * at the ends of their ranges and on failure. Each stream has one position that Read, Write and
 * Seek move, so the order of the calls decides what a check sees; ReadAt is the exception and
 * leaves it alone. Read and Write report how many bytes they moved, while ReadBuffer and
 * WriteBuffer throw unless they move all of them. The file tests work in a temporary folder of
 * their own and close a stream before they look at the file by another way.
 */
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/support/expect_error.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(MemoryStream, ShortReadAtEndReportsBytesDelivered) {
  TMemoryStream s;
  s.WriteBuffer("0123456789", 10);
  s.SetPosition(7);
  char buf[8] = {};
  EXPECT_EQ(s.Read(buf, 8), 3);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(s.Read(buf, 8), 0);
  s.SetPosition(5);
  // Five bytes are left from position 5, and ReadBuffer takes no less than the eight asked for.
  EXPECT_THROW(s.ReadBuffer(buf, 8), EReadError);
}

TEST(MemoryStream, SeekOriginsAndBeyondEnd) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  // Seek returns the new position: 2, then 2 + 3 = 5, 6 - 1 = 5 and 6 + 4 = 10. Going past the end
  // is allowed and does not change the size, so the read there gets nothing.
  EXPECT_EQ(s.Seek(2, soBeginning), 2);
  EXPECT_EQ(s.Seek(3, soCurrent), 5);
  EXPECT_EQ(s.Seek(-1, soEnd), 5);
  EXPECT_EQ(s.Seek(4, soEnd), 10);
  char c;
  EXPECT_EQ(s.Read(&c, 1), 0);
  // Writing beyond the end fills the gap with zeros.
  s.WriteBuffer("x", 1);
  // One byte written at position 10 makes 11; bytes 6 to 9 are the gap.
  EXPECT_EQ(s.Size(), 11);
  const auto* m = static_cast<const char*>(s.Memory());
  EXPECT_EQ(std::string(m + 6, 4), std::string(4, '\0'));
  EXPECT_EQ(m[10], 'x');
}

// Seek stops at the ends of the 64-bit range where the sum would wrap around. From the end, 3 +
// kMax becomes kMax, but kMin + 3 fits and stays exact.
TEST(MemoryStream, PositionsAtTheEndsOfTheRangeNeitherWrapNorWrite) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  struct Case {
    int64_t start;
    int64_t offset;
    TSeekOrigin origin;
    int64_t position;
  };
  const Case cases[] = {
      {0, kMax, soEnd, kMax},     {kMax - 1, 5, soCurrent, kMax}, {kMin + 1, -5, soCurrent, kMin},
      {0, kMin, soEnd, kMin + 3}, {1, -1, soCurrent, 0},
  };
  for (const Case& c : cases) {
    s.SetPosition(c.start);
    EXPECT_EQ(s.Seek(c.offset, c.origin), c.position) << c.start << " + " << c.offset;
  }
  // Bytes that would end beyond the range are refused, and the contents stay as they were.
  for (int64_t position : {kMax, kMax - 1, int64_t{-1}}) {
    // Two bytes from kMax - 1 would end at kMax + 1, one beyond the range, and -1 lies before the
    // start. Write reports 0 for these, WriteBuffer throws.
    s.SetPosition(position);
    EXPECT_EQ(s.Write("xy", 2), 0) << position;
    EXPECT_THROW(s.WriteBuffer("xy", 2), EWriteError) << position;
  }
  // Far beyond the end but inside the range: no memory for it, a clear error.
  s.SetPosition(kMax - 10);
  EXPECT_THROW(s.WriteBuffer("xy", 2), EStreamError);
  EXPECT_THROW(s.SetSize(kMax), EStreamError);
  // None of the refused calls may have changed the size or the bytes on its way to failing.
  EXPECT_EQ(s.Size(), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), 3), "abc");
}

TEST(MemoryStream, CapacityGrowsInSteps) {
  TMemoryStream s;
  s.WriteBuffer("a", 1);
  // Capacity is rounded up to a multiple of 8192, so one byte takes one step and 8193 bytes take
  // two.
  EXPECT_EQ(s.Capacity(), 8192);
  s.SetSize(8193);
  EXPECT_EQ(s.Capacity(), 16384);
  s.SetCapacity(s.Size());
  EXPECT_EQ(s.Capacity(), 8193);  // exactly the current size: no rounding
  s.Clear();
  // Clear gives the buffer back, so a pointer taken from Memory() before it must not be used
  // afterwards.
  EXPECT_EQ(s.Capacity(), 0);
  EXPECT_EQ(s.Memory(), nullptr);
}

TEST(MemoryStream, ShrinkingMovesPositionToEnd) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  s.SetSize(3);
  // The position was 6 after the write and would lie beyond the new end.
  EXPECT_EQ(s.Position(), 3);
  s.SetSize(5);  // grown bytes read as zeros
  EXPECT_EQ(static_cast<const char*>(s.Memory())[4], '\0');
}

TEST(MemoryStream, SizedForOverwriteKeepsWhatItHeldAndTakesWhatIsWritten) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  // The added bytes have no promised value, so only the first six are checked until the rest has
  // been filled in.
  s.SetSizeForOverwrite(100000);
  ASSERT_EQ(s.Size(), 100000);
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), 6), "abcdef");
  const std::string tail(100000 - 6, 'x');
  std::memcpy(static_cast<char*>(s.Memory()) + 6, tail.data(), tail.size());
  // Copying through Memory() does not move the position, which still stands at 6 from the first
  // write.
  s.SetPosition(0);
  std::string back(100000, '\0');
  s.ReadBuffer(back.data(), 100000);
  EXPECT_EQ(back, "abcdef" + tail);

  s.SetSizeForOverwrite(4);  // shrinking: the position follows, as with SetSize
  EXPECT_EQ(s.Size(), 4);
  EXPECT_EQ(s.Position(), 4);
  s.SetSize(8);  // SetSize still zeroes what it adds, over bytes the stream held before
  // The length is given because the string would otherwise end at the first zero.
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), 8), std::string("abcd\0\0\0\0", 8));
  // A negative size is refused before anything changes, so the size stays 8.
  EXPECT_THROW(s.SetSizeForOverwrite(-1), EStreamError);
  EXPECT_EQ(s.Size(), 8);
}

TEST(Stream, CopyFromZeroCopiesWholeSourceFromStart) {
  std::string data(100000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  TStringStream src(data);
  src.SetPosition(500);
  TMemoryStream dst;
  // A count of 0 rewinds the source, so the 500 bytes already passed are copied too.
  EXPECT_EQ(dst.CopyFrom(src, 0), 100000);
  ASSERT_EQ(dst.Size(), 100000);
  EXPECT_EQ(std::memcmp(dst.Memory(), data.data(), data.size()), 0);
  // A positive count starts at the current position: only 10 of the 20 bytes are left, and a
  // partial copy counts as an error.
  src.SetPosition(99990);
  EXPECT_THROW(dst.CopyFrom(src, 20), EReadError);
}

TEST(FileStream, CreateWriteReopenRead) {
  testsupport::TempFolder dir;
  const auto name = dir.Wide("a.bin");
  {
    // The inner block closes this stream, so the second one opens a finished file.
    TFileStream f(name, fmCreate);
    f.WriteBuffer("hello world", 11);
    EXPECT_EQ(f.Size(), 11);
  }
  TFileStream f(name, fmOpenRead | fmShareDenyWrite);
  EXPECT_EQ(f.Size(), 11);
  EXPECT_EQ(f.Seek(6, soBeginning), 6);
  char buf[16] = {};
  // Reading from 6 in a file of 11 bytes delivers five, without an error.
  EXPECT_EQ(f.Read(buf, 16), 5);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);  // opened read-only
}

// The creating modes that never write through a symbolic link: a link placed under the
// name leaves its target untouched.
TEST(FileStream, CreatingModesThatRefuseLinks) {
  testsupport::TempFolder dir;
  { std::ofstream(dir.Native("target.txt")) << "keep"; }
  std::filesystem::create_symlink(dir.Native("target.txt"), dir.Native("link.txt"));
  for (const uint16_t mode : {fmCreateNew, fmCreatePrivate}) {
    SCOPED_TRACE(mode);
    EXPECT_THROW(TFileStream(dir.Wide("link.txt"), mode), EFCreateError);
    // Opens the target by its own name, to see that the refused call neither emptied nor replaced
    // it.
    std::ifstream in(dir.Native("target.txt"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
  }
  // fmCreateNew: only a name that does not exist.
  { TFileStream fresh(dir.Wide("fresh.txt"), fmCreateNew); }
  EXPECT_THROW(TFileStream(dir.Wide("fresh.txt"), fmCreateNew), EFCreateError);
  // fmCreatePrivate: empties a file of this user, readable by the user only; a file with
  // a second name is refused.
  {
    TFileStream log(dir.Wide("target.txt"), fmCreatePrivate);
    // The file held "keep" until now, so a size of 0 shows that it was emptied.
    EXPECT_EQ(log.Size(), 0);
  }
  // The file was first made by a plain ofstream, so the private mode must also tighten the
  // permissions of a file that exists.
  EXPECT_EQ(std::filesystem::status(dir.Native("target.txt")).permissions() &
                (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // A hard link is no symbolic link but a second name for the same file, so emptying it under one
  // name would empty it under the other.
  std::filesystem::create_hard_link(dir.Native("target.txt"), dir.Native("second.txt"));
  EXPECT_THROW(TFileStream(dir.Wide("second.txt"), fmCreatePrivate), EFCreateError);
}

TEST(FileStream, SizesBeyond4GiBAreKept) {
  testsupport::TempFolder dir;
  TFileStream f(dir.Wide("sparse.bin"), fmCreate);
  // Comes to 4294967301; cut to 32 bits it would be 5.
  const int64_t big = (int64_t{1} << 32) + 5;
  f.SetSize(big);
  EXPECT_EQ(f.Size(), big);
  EXPECT_EQ(f.Seek(0, soEnd), big);
}

TEST(FileStream, OpenFailuresNameTheFile) {
  testsupport::TempFolder dir;
  const auto missing = dir.Wide("missing.txt");
  const std::string what =
      testsupport::ErrorMessage<EFOpenError>([&] { TFileStream f(missing, fmOpenRead); });
  // Only parts of the message are compared, because the folder in the path differs from run to
  // run.
  EXPECT_NE(what.find("Cannot open file \""), std::string::npos) << what;
  EXPECT_NE(what.find("missing.txt"), std::string::npos) << what;
  EXPECT_THROW(TFileStream(dir.Wide("no/such/dir/x"), fmCreate), EFCreateError);
  EXPECT_THROW(TFileStream(dir.Wide(""), fmOpenRead), EFOpenError);  // a folder
}

TEST(FileStream, ReadAtLeavesThePositionAlone) {
  testsupport::TempFolder dir;
  { std::ofstream(dir.path() / "f") << "0123456789"; }
  TFileStream f(dir.Wide("f"), fmOpenRead | fmNoReuse);
  f.Seek(2, soBeginning);
  struct Case {
    int64_t at;
    int32_t count;
    std::string expected;
  };
  // Ten bytes from 7 give the three that are left. A start at the end (10) or past it (25) gives
  // nothing, and so does a count of zero or less.
  const Case cases[] = {
      {0, 4, "0123"}, {7, 10, "789"}, {10, 4, ""}, {25, 4, ""}, {3, 0, ""}, {3, -1, ""},
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    const int32_t got = f.ReadAt(c.at, buffer, c.count);
    // A negative result must not become the length of a string, where it would turn into a huge
    // unsigned number.
    EXPECT_EQ(std::string(buffer, std::max(got, 0)), c.expected) << c.at << "+" << c.count;
    EXPECT_EQ(f.Position(), 2) << "the stream's own position stays";
  }
  char buffer[4] = {};
  // Continues at 2, where Seek left the position before all the ReadAt calls.
  EXPECT_EQ(f.Read(buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "234");
}

TEST(FileStream, ReadAtOnAWriteOnlyFileRaisesReadError) {
  testsupport::TempFolder dir;
  { std::ofstream(dir.path() / "f") << "abc"; }
  TFileStream f(dir.Wide("f"), fmOpenWrite);
  char buffer[4];
  // Opening for writing succeeds; the read is what fails, and it must not pass for an end of file
  // with 0 bytes.
  EXPECT_THROW(f.ReadAt(0, buffer, 3), EReadError);
}

TEST(FileStream, CreateEmptiesExistingFile) {
  testsupport::TempFolder dir;
  { std::ofstream(dir.path() / "f") << "old contents"; }
  TFileStream f(dir.Wide("f"), fmCreate);
  EXPECT_EQ(f.Size(), 0);
}

}  // namespace
