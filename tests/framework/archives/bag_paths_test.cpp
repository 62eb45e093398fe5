/*
 * Pins down how path text is cut and completed, how remote schemes are told apart, and how a
 * folder is searched for a file name. The string tests touch no files. The folder search writes
 * real ones, two of them differing only in case, so it needs a file system that keeps both.
 */
#include "framework/archives/bag_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_folder.h"

TEST(BagPaths, UrlFileNameIsTheLastPart) {
  EXPECT_EQ(ExtractUrlFileName(u"httpbag://h/dir/ITEM.WAV"), u"ITEM.WAV");
  EXPECT_EQ(ExtractUrlFileName(u"http://h"), u"h");
}

TEST(BagPaths, FileNamePartIsWhatFollowsTheLastDelimiter) {
  struct Case {
    std::u16string_view path;
    std::u16string_view part;
  };
  // Slash, backslash and colon all count as delimiters, and the last one wins: dir/sub\x:y gives
  // y. The last row passes explicit lengths, because a view made from the bare literal would stop
  // at the embedded zero.
  const Case cases[] = {
      {u"", u""},
      {u"ITEM.WAV", u"ITEM.WAV"},
      {u"C:\\dir\\ITEM.WAV", u"ITEM.WAV"},
      {u"/tmp/dir/item.wav", u"item.wav"},
      {u"C:ITEM.WAV", u"ITEM.WAV"},
      {u"dir/sub\\x:y", u"y"},
      {u"dir/", u""},
      {u"\\", u""},
      {u":", u""},
      {u"a/b\u00C4\u20AC.bag", u"b\u00C4\u20AC.bag"},
      {std::u16string_view(u"d/a\0b", 5), std::u16string_view(u"a\0b", 3)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bagpath::FileNamePart(c.path), c.part) << WideToUtf8(WideString(c.path));
  }
}

TEST(BagPaths, TrailingDelimiterFollowsTheNameForm) {
  EXPECT_EQ(bagpath::IncludeTrailingDelimiter(u"C:\\dir"), u"C:\\dir\\");
  EXPECT_EQ(bagpath::IncludeTrailingDelimiter(u"C:"), u"C:\\");
  EXPECT_EQ(bagpath::IncludeTrailingDelimiter(u"/tmp/dir"), u"/tmp/dir/");
  EXPECT_EQ(bagpath::IncludeTrailingDelimiter(u"/tmp/dir/"), u"/tmp/dir/");
  EXPECT_EQ(bagpath::IncludeTrailingDelimiter(u"C:\\dir\\"), u"C:\\dir\\");
}

TEST(BagPaths, RemoteSchemesIgnoreCase) {
  struct Case {
    WideString text;
    bool http;
    bool httpBag;
  };
  // Although httpbag begins with http, it must not pass as HTTP, so the match has to reach the ://
  // part. One slash, as in http:/h, is not enough.
  const Case cases[] = {
      {u"http://h/x.bag", true, false},    {u"HTTPS://h/x.bag", true, false},
      {u"httpbag://h/x.bag", false, true}, {u"HttpBag://h/x.bag", false, true},
      {u"ftp://h/x.bag", false, false},    {u"http:/h", false, false},
      {u"C:\\http\\x.bag", false, false},  {u"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHttpUrl(c.text), c.http) << WideToUtf8(c.text);
    EXPECT_EQ(IsHttpBagUrl(c.text), c.httpBag) << WideToUtf8(c.text);
  }
}

TEST(BagPaths, FindsTheFileOfAFolderIgnoringCaseExactNameFirst) {
  TestFolder folder;
  folder.Write("Item.Wav", "a");
  folder.Write("ITEM.WAV", "b");
  folder.Write("Other.Txt", "c");
  std::filesystem::create_directories(folder.Native("SUB.DIR"));
  const WideString in = folder.WideFolder();
  EXPECT_EQ(bagpath::FindFileIgnoringCase(in, u"ITEM.WAV"), u"ITEM.WAV");
  EXPECT_EQ(bagpath::FindFileIgnoringCase(in, u"Item.Wav"), u"Item.Wav");
  // With no exact match, the result is the spelling on disk, not the one asked for.
  EXPECT_EQ(bagpath::FindFileIgnoringCase(in, u"other.txt"), u"Other.Txt");
  EXPECT_EQ(bagpath::FindFileIgnoringCase(in, u"sub.dir"), u"") << "folders are not items";
  EXPECT_EQ(bagpath::FindFileIgnoringCase(in, u"missing.txt"), u"");
  EXPECT_EQ(bagpath::FindFileIgnoringCase(in, u""), u"");
}
