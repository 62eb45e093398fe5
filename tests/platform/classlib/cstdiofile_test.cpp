// Text files in the platform's text mode, and key presses turned into characters.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/classlib/cstdiofile.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/winmsg.h"
#include "tests/support/temp_folder.h"

namespace {

// Reads in binary mode, so carriage returns appear just as they are stored.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the bytes are written before the
// file is opened again.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Collects what repeated ReadString calls deliver until null marks the end of the file. size
// includes the terminating zero, so a piece has at most size - 1 characters.
std::vector<std::string> Pieces(const std::string& path, UINT size) {
  CStdioFile file;
  EXPECT_TRUE(file.Open(path.c_str(), CStdioFile::modeRead | CStdioFile::typeText));
  std::vector<char> buffer(size);
  std::vector<std::string> out;
  while (file.ReadString(buffer.data(), size) != nullptr) out.emplace_back(buffer.data());
  return out;
}

TEST(CStdioFileTest, ReadsLinesDroppingTheCarriageReturnOfEachLineEnd) {
  testsupport::TempFolder temp("stdio");
  const std::string path = temp.Native("list.txt");
  // Covers a full line end, a bare line feed, a carriage return inside a line, which stays, and a
  // last line without an end.
  WriteBytes(path, "Haus\r\nBaum\nlone\rcr\r\nlast");
  EXPECT_EQ(Pieces(path, 2000),
            (std::vector<std::string>{"Haus\n", "Baum\n", "lone\rcr\n", "last"}));
}

TEST(CStdioFileTest, LongLineComesInPiecesOfTheBufferLessOne) {
  testsupport::TempFolder temp("stdio");
  const std::string path = temp.Native("long.txt");
  // With a buffer of 2000, the 1999 letters just fit beside the terminating zero and their line
  // end comes as a piece of its own. The 2000 letters split into 1999 and 1.
  WriteBytes(path, std::string(1999, 'a') + "\r\n" + std::string(2000, 'b') + "\r\n");
  const std::vector<std::string> pieces = Pieces(path, 2000);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], std::string(1999, 'a'));  // the line end did not fit
  EXPECT_EQ(pieces[1], "\n");
  EXPECT_EQ(pieces[2], std::string(1999, 'b'));
  EXPECT_EQ(pieces[3], "b\n");
}

TEST(CStdioFileTest, WholeLinesAndSeekToBegin) {
  testsupport::TempFolder temp("stdio");
  const std::string path = temp.Native("lines.txt");
  WriteBytes(path, std::string(700, 'x') + "\r\n\r\nz");
  CStdioFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CStdioFile::modeRead | CStdioFile::typeText));
  CString line;
  // This form drops the line end and returns a line whole. An empty line still counts as success,
  // so only the return value tells it from the end of the file.
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.GetLength(), 700);
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(CString("z"), line);
  EXPECT_FALSE(file.ReadString(line));
  // The end of the file has been reached here, and going back must make reading possible again.
  file.SeekToBegin();
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.GetLength(), 700);
}

TEST(CStdioFileTest, WritesLineFeedsAsPlatformLineEndsAndEmptiesAnOldFile) {
  testsupport::TempFolder temp("stdio");
  const std::string path = temp.Native("out.prt");
  // Longer than the new text, so leftovers would show if the file were not emptied on opening.
  WriteBytes(path, "old content that is longer");
  CStdioFile file;
  ASSERT_TRUE(file.Open(path.c_str(),
                        CStdioFile::modeWrite | CStdioFile::modeCreate | CStdioFile::typeText));
  file.WriteString("a\nb<&>'\n");
  file.Close();
  EXPECT_EQ(ReadBytes(path), "a\r\nb<&>'\r\n");
}

TEST(CStdioFileTest, MissingFileAndFailingWritesAreReported) {
  testsupport::TempFolder temp("stdio");
  CStdioFile missing;
  EXPECT_FALSE(missing.Open(temp.Native("none.txt").c_str(), CStdioFile::modeRead));
  EXPECT_FALSE(missing.IsOpen());
  // With no open file the answer is null, and the null buffer is not touched.
  EXPECT_EQ(missing.ReadString(nullptr, 10), nullptr);
  EXPECT_FALSE(missing.Open("", CStdioFile::modeRead));

  CStdioFile full;  // a device that is always full
  // The device opens normally and refuses data only when it is written out. The short text waits
  // in the buffer, so the error appears at Close and not at WriteString.
  ASSERT_TRUE(full.Open("/dev/full", CStdioFile::modeWrite | CStdioFile::modeCreate));
  full.WriteString("buffered until the flush\n");
  EXPECT_THROW(full.Close(), CFileException);
  // The file counts as closed even though Close threw.
  EXPECT_FALSE(full.IsOpen());
}

class KeyTarget : public CWnd {
 public:
  std::string chars;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Notes the character, then lets the base class handle the message as usual.
    if (message == WM_CHAR) chars += static_cast<char>(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(TranslateMessageTest, KeyPressesBecomeCharacters) {
  KeyTarget window;
  ASSERT_TRUE(window.Create("Frame", "k", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0));
  // No shift key is held, so the key H gives a small h. Return gives a carriage return, not a line
  // feed.
  for (WPARAM key : {WPARAM{'H'}, WPARAM{'7'}, WPARAM{' '}, WPARAM{VK_RETURN}}) {
    const MSG msg{window.m_hWnd, WM_KEYDOWN, key, 0, 0};
    EXPECT_TRUE(TranslateMessage(&msg));
  }
  // An arrow key has no character, so nothing is translated. The same goes for the release of a
  // key below.
  const MSG arrow{window.m_hWnd, WM_KEYDOWN, VK_LEFT, 0, 0};
  EXPECT_FALSE(TranslateMessage(&arrow));
  const MSG up{window.m_hWnd, WM_KEYUP, 'H', 0, 0};
  EXPECT_FALSE(TranslateMessage(&up));
  EXPECT_FALSE(TranslateMessage(nullptr));
  // TranslateMessage only queues the characters; they reach WindowProc when the queue is pumped.
  PumpMessages();
  EXPECT_EQ(window.chars, "h7 \r");
  window.DestroyWindow();
  wndlayer::ResetQueue();
}

}  // namespace
