#include "framework/archives/bag_paths.h"

#include <gtest/gtest.h>

TEST(BagPaths, NamePartsOfWindowsAndNativeNames) {
  struct Case {
    WideString path;
    WideString file;
    WideString folder;
    WideString ext;
    WideString withBag;
  };
  const Case cases[] = {
      {u"C:\\dir\\x.bag", u"x.bag", u"C:\\dir\\", u".BAG", u"C:\\dir\\x.bag"},
      {u"/tmp/d/Player.Exe", u"Player.Exe", u"/tmp/d/", u".EXE", u"/tmp/d/Player.bag"},
      {u"C:\\my.dir\\noext", u"noext", u"C:\\my.dir\\", u"", u"C:\\my.dir\\noext.bag"},
      {u"x.1.bag", u"x.1.bag", u"", u".BAG", u"x.1.bag"},
      {u"http://host/path/a.dll", u"a.dll", u"http://host/path/", u".DLL",
       u"http://host/path/a.bag"},
      {u"D:file.exe", u"file.exe", u"D:", u".EXE", u"D:file.bag"},
      {u"", u"", u"", u"", u".bag"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bagpath::FileNamePart(c.path), c.file) << WideToUtf8(c.path);
    EXPECT_EQ(bagpath::FolderPart(c.path), c.folder) << WideToUtf8(c.path);
    EXPECT_EQ(bagpath::UpperExtension(c.path), c.ext) << WideToUtf8(c.path);
    EXPECT_EQ(bagpath::ChangeExtension(c.path, u".bag"), c.withBag) << WideToUtf8(c.path);
  }
  EXPECT_EQ(ExtractUrlFileName(u"httpbag://h/dir/ITEM.WAV"), u"ITEM.WAV");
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
