// MakeEllipsisPath as a table, each result checked against its bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/renderexports.h"

namespace {

struct EllipsisCase {
  const char* path;
  unsigned length;
  const char* expected;
};

const EllipsisCase kCases[] = {
    // Shorter than the length: unchanged.
    {"C:\\a\\b.txt", 20, "C:\\a\\b.txt"},
    {"", 5, ""},
    {"short", 6, "short"},
    // Exactly the length is shortened.
    {"C:\\Programme\\x.txt", 18, "C:\\Progra...\\x.txt"},
    // Drive paths: the drive and the first folder, cut where the name needs the room.
    {"C:\\Programme\\Parlora\\Woerterbuecher\\Medizin.lxd", 30, "C:\\Programme\\...\\Medizin.lxd"},
    {"C:\\Programme\\Parlora\\Woerterbuecher\\Medizin.lxd", 20, "C:\\Pr...\\Medizin.lxd"},
    {"C:\\Programme\\Parlora\\Medizin.lxd", 17, "C:...\\Medizin.lxd"},
    {"C:\\Programme\\Parlora\\Medizin.lxd", 16, "C...\\Medizin.lxd"},
    {"C:\\Programme\\Parlora\\Medizin.lxd", 15, "...\\Medizin.lxd"},
    // Network paths: the two backslashes and the server.
    {"\\\\server\\share\\folder\\file.txt", 25, "\\\\server\\...\\file.txt"},
    {"\\\\server\\share\\folder\\file.txt", 20, "\\\\server...\\file.txt"},
    {"\\\\server\\share\\folder\\file.txt", 19, "\\\\serve...\\file.txt"},
    {"\\\\server\\share", 10, "\\...\\share"},
    {"\\\\srv", 5, "srv"},  // no backslash after the server: the name alone
    // Fewer backslashes: the name alone.
    {"C:\\averyveryverylongname.txt", 26, "averyveryverylongname.txt"},
    {"relative\\name.txt", 10, "name.txt"},
    // A name of the length or longer: cut, ending in "...".
    {"C:\\dir\\averyverylongname.txt", 10, "averyve..."},
    {"averyverylongname.txt", 10, "averyve..."},
    {"C:\\dir\\abcdefghij", 10, "abcdefg..."},
    // A name that leaves fewer than four characters of room: the name alone.
    {"C:\\Programme\\Parlora\\Medizin.lxd", 14, "Medizin.lxd"},
    {"C:\\Programme\\Parlora\\Medizin.lxd", 12, "Medizin.lxd"},
    // Tiny lengths.
    {"C:\\dir\\file", 3, "..."},
    {"C:\\dir\\file", 2, ".."},
    {"C:\\dir\\file", 1, "."},
    {"C:\\dir\\file", 0, ""},
    {"\\", 1, ""},
    {"\\\\", 1, ""},
    {"C:\\dir\\", 4, "...\\"},
};

TEST(MakeEllipsisPathTest, Cases) {
  for (const EllipsisCase& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.length));
    std::vector<char> result(c.length + 16, '\x7f');
    MakeEllipsisPath(c.path, result.data(), c.length);
    EXPECT_STREQ(result.data(), c.expected);
    EXPECT_LE(std::string(result.data()).size(), c.length);
    for (std::size_t i = c.length + 1; i < result.size(); ++i) ASSERT_EQ(result[i], '\x7f') << i;
  }
}

TEST(MakeEllipsisPathTest, NullArguments) {
  char result[8] = "xxxxxxx";
  MakeEllipsisPath(nullptr, result, 7);
  EXPECT_STREQ(result, "");
  MakeEllipsisPath("C:\\a", nullptr, 7);  // nothing to write into
}

TEST(MakeEllipsisPathTest, PathsLongerThanTheSystemsLimitAreShortenedAlike) {
  const std::string path = "C:\\data\\" + std::string(400, 'f') + "\\end.txt";
  std::vector<char> result(41, '\x7f');
  MakeEllipsisPath(path.c_str(), result.data(), 40);
  EXPECT_STREQ(result.data(), "C:\\data\\...\\end.txt");
}

}  // namespace
