// A guarded read-only view of a file: what it copies, what it leaves to a read of the file,
// and a file cut short under it.
#include "platform/win/fileview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

constexpr std::size_t kPage = 4096;

class FileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), kPage);
    bytes_.resize(8 * kPage);
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = static_cast<char>(i * 7 + i / 251);
    path_ = folder_.Native("view.bin");
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd_, 0);
    ASSERT_EQ(::write(fd_, bytes_.data(), bytes_.size()), static_cast<ssize_t>(bytes_.size()));
  }
  void TearDown() override { ::close(fd_); }
  // The copy, or "-" when the view leaves it to the file.
  std::string Copy(const win::FileView& view, std::uint64_t offset, std::size_t count) {
    std::string out(count, '\0');
    return view.CopyAt(offset, out.data(), count) ? out : "-";
  }

  testsupport::TempFolder folder_{"fileview"};
  std::string bytes_;
  std::string path_;
  int fd_ = -1;
};

TEST_F(FileViewTest, CopiesWhatItCanVouchFor) {
  const win::FileView view(fd_, bytes_.size());
  ASSERT_TRUE(view.Mapped());
  struct Case {
    std::uint64_t offset;
    std::size_t count;
    bool copied;
  };
  const Case cases[] = {
      {0, 100, true},
      {kPage - 1, 2, true},
      {3 * kPage, kPage, true},     // ends at a page boundary: the next page is there
      {0, 7 * kPage, true},         // up to the last page
      {7 * kPage - 1, 2, false},    // reaches into the last page
      {8 * kPage - 10, 10, false},  // the file's last bytes
      {8 * kPage - 10, 20, false},  // past the end
      {9 * kPage, 1, false},        // outside the view
      {UINT64_MAX - 5, 10, false},  // no wrap-around
      {100, 0, true},               // nothing to copy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.count));
    EXPECT_EQ(Copy(view, c.offset, c.count), c.copied ? bytes_.substr(c.offset, c.count) : "-");
  }
}

// Cut inside the page of the copy's last byte, that page still reads, with zeros past the
// cut: the view answers false rather than copy them, and from then on leaves every copy to
// the file. No access ends the process.
TEST_F(FileViewTest, AFileCutShortUnderItIsLeftToTheFile) {
  for (const std::size_t cut : {2 * kPage + 100, 3 * kPage, 5 * kPage - 1}) {
    SCOPED_TRACE(cut);
    ASSERT_EQ(::pwrite(fd_, bytes_.data(), bytes_.size(), 0), static_cast<ssize_t>(bytes_.size()));
    const win::FileView view(fd_, bytes_.size());
    ASSERT_TRUE(view.Mapped());
    EXPECT_EQ(Copy(view, 0, 6 * kPage), bytes_.substr(0, 6 * kPage));
    ASSERT_EQ(::ftruncate(fd_, static_cast<off_t>(cut)), 0);
    EXPECT_EQ(Copy(view, kPage, 100), bytes_.substr(kPage, 100));  // the page after is there
    EXPECT_EQ(Copy(view, cut - 50, 40), "-");
    EXPECT_TRUE(view.Damaged());
    EXPECT_EQ(Copy(view, 0, 100), "-");
  }
}

}  // namespace
