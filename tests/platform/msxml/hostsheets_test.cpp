// The style sheets of the host folder over entry fixtures: the links of the entry page, the
// markers that later steps insert in front of, and the same bytes as the reference
// processor xsltproc gives for the same sheet and entry.

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/msxml/xsltemplate.h"

namespace {

// Both folders come from macros set outside this code. The helpers add the "/" themselves.
const std::string kHost = WF_HOST_DATA;
const std::string kFixtures = WF_MSXML_FIXTURES;
constexpr std::array<const char*, 3> kEntrySheets = {"Entry.xsl", "EntrySmall.xsl",
                                                     "EntryLarge.xsl"};

// Reads raw bytes, without line end conversion. A file that cannot be opened gives an empty
// string, not an error, so a missing fixture shows up later as a page without the expected links.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sheet loaded from the host folder, as the display library loads it.
std::string TransformText(const std::string& sheetName, const std::string& xml) {
  DOMDocument sheet;
  // The ASSERT macros work in void functions alone, so this helper records failures with EXPECT
  // and goes on; the null check below then stops a run without a processor.
  EXPECT_TRUE(sheet.load(kHost + "/" + sheetName)) << sheet.parseError().reason;
  XSLTemplate xslTemplate;
  EXPECT_TRUE(xslTemplate.putref_stylesheet(sheet)) << xslTemplate.errorText();
  const auto processor = xslTemplate.createProcessor();
  if (!processor) return {};
  DOMDocument input;
  // The result is ignored on purpose: one test passes an entry that does not parse, and the
  // transformation then runs over an empty document.
  input.loadXML(xml);
  MemoryStream stream;
  // Input and output must both be attached before transform, and the stream is read after it.
  processor->put_input(input);
  processor->put_output(stream);
  EXPECT_TRUE(processor->transform()) << processor->errorText();
  return stream.Bytes();
}
std::string TransformFixture(const std::string& sheetName, const std::string& fixture) {
  return TransformText(sheetName, ReadFile(kFixtures + "/" + fixture));
}

// Collects the link targets in page order, repeats included. They stay as written in the HTML, so
// an escaped "&lt;" is not turned back into "<".
std::vector<std::string> Links(const std::string& html) {
  std::vector<std::string> links;
  // The iterator keeps a pointer to the expression, so it has to be a named object that outlives
  // the loop.
  const std::regex href("href=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator();
       ++it) {
    links.push_back((*it)[1]);
  }
  return links;
}

// The text of the link with target `link` (the first one).
std::string LinkText(const std::string& html, const std::string& link) {
  // Matches the complete opening tag, so a link with further attributes would not be found. For
  // S117/1 the tag is 17 characters long, and what lies between it and the closing tag is "Bank".
  const std::string open = "<a href=\"" + link + "\">";
  const auto start = html.find(open);
  // This text differs from the link texts expected below, so a missing link fails the comparison
  // with a readable message.
  if (start == std::string::npos) return "<missing>";
  const auto end = html.find("</a>", start);
  return html.substr(start + open.size(), end - start - open.size());
}

struct Expected {
  const char* fixture;
  std::vector<std::string> links;
};

// Whole lists are compared, so an extra, lost or moved link fails. In marks.xml the first source
// link shows both kinds of escaping: the quote as %22 and the less-than sign as an HTML entity.
const Expected kExpected[] = {
    {"noun.xml",
     {"//text2speech", "S117/1",     "//wortart", "//intro", "//subjarea", "T1-2-",   "//wortart",
      "//intro",       "//subjarea", "//intro",   "//descr", "T1-1-",      "//intro", "//semtype",
      "leer",          "S118/2",     "//wortart", "T2-f0-",  "//intro",    "//descr", "leer"}},
    {"verb.xml",
     {"//text2speech",
      "S5/1",
      "//wortart",
      "collapsed//GsyntaxSimple",
      "//syntaxSimple",
      "collapsed//GsyntaxComplex",
      "//syntaxComplex/1",
      "T1-7-",
      "//wortart",
      "collapsed//GsyntaxSimple",
      "//syntaxSimple",
      "collapsed//GsyntaxComplex",
      "//syntaxComplex/1.1",
      "//intro",
      "//tcondition",
      "T1-8-",
      "collapsed//GsyntaxSimple",
      "//syntaxSimple",
      "collapsed//GsyntaxComplex",
      "//syntaxComplex/1.2",
      "leer"}},
    {"marks.xml",
     {"//text2speech", "S9%22&lt;/1", "//wortart", "collapsed//GsyntaxSimple", "//syntaxSimple",
      "//intro", "//termdbname", "T1-3-", "leer", "S10/2", "leer"}},
};

TEST(HostSheets, EveryEntrySheetGivesTheSameLinks) {
  for (const Expected& expected : kExpected) {
    for (const char* sheet : kEntrySheets) {
      SCOPED_TRACE(std::string(expected.fixture) + " through " + sheet);
      // The three sheets are held to one list per fixture, so a change to the links in one sheet
      // has to be made in the others too.
      EXPECT_EQ(Links(TransformFixture(sheet, expected.fixture)), expected.links);
    }
  }
}

TEST(HostSheets, LinksCarryTheirTexts) {
  const std::string noun = TransformFixture("Entry.xsl", "noun.xml");
  EXPECT_EQ(LinkText(noun, "S117/1"), "Bank");
  EXPECT_EQ(LinkText(noun, "T1-2-"), "bench");
  EXPECT_EQ(LinkText(noun, "T2-f0-"), "bank");
  // The literal is split because "b" and "e" are hex digits: unsplit, the escape would run on into
  // them.
  EXPECT_EQ(LinkText(noun, "//subjarea"),
            "M\xF6"
            "bel");  // windows-1252 on output
  EXPECT_NE(noun.find("<a href=\"//descr\">Aber: not the river side</a>"), std::string::npos);
  // Two blanks in front of every translation make room for the preferred-translation arrow.
  EXPECT_NE(noun.find("\xA0\xA0<a href=\"T1-2-\">"), std::string::npos);
  // The byte A0 is the no-break space in windows-1252, so a page with ordinary blanks here would
  // fail.
  EXPECT_NE(noun.find("\xA0\xA0<a href=\"T1-1-\">"), std::string::npos);

  const std::string verb = TransformFixture("Entry.xsl", "verb.xml");
  EXPECT_EQ(LinkText(verb, "//syntaxComplex/1.1"), "SUBJ: someone PREP(on): something");
  EXPECT_EQ(LinkText(verb, "//tcondition"), "[Subjekt ist belebt]");
  // The link that opens a collapsed group has no words, just a no-break space.
  EXPECT_EQ(LinkText(verb, "collapsed//GsyntaxSimple"), "\xA0");

  const std::string marks = TransformFixture("Entry.xsl", "marks.xml");
  EXPECT_NE(marks.find("A &amp; O &lt;x&gt; \"q\" 'a' (alt)"), std::string::npos);
  // In windows-1252 the bytes 97 and 80 are the em dash and the euro sign. They must appear as
  // single bytes, not as character references.
  EXPECT_EQ(LinkText(marks, "T1-3-"), "alpha &amp; omega \x97 \x80");
  EXPECT_EQ(marks.find("//subjarea"), std::string::npos);  // empty fields are left out
  EXPECT_EQ(marks.find("//tcondition"), std::string::npos);
}

TEST(HostSheets, PagesCarryTheMarkersTheInsertedBlocksNeed) {
  for (const char* sheet : kEntrySheets) {
    SCOPED_TRACE(sheet);
    const std::string html = TransformFixture(sheet, "noun.xml");
    // Found, and not at the very start: a marker at position 0 counts as missing.
    for (const char* marker : {"\r\n<BODY>", "\r\n</BODY>"}) {
      const auto at = html.find(marker);
      EXPECT_NE(at, std::string::npos) << marker;
      // Both checks are needed: npos is the largest value, so a missing marker would pass this
      // one.
      EXPECT_GT(at, 0u) << marker;
    }
  }
}

TEST(HostSheets, TheSizesDiffer) {
  EXPECT_NE(TransformFixture("EntrySmall.xsl", "noun.xml").find("font-size: 10px"),
            std::string::npos);
  EXPECT_NE(TransformFixture("Entry.xsl", "noun.xml").find("font-size: 13px"), std::string::npos);
  EXPECT_NE(TransformFixture("EntryLarge.xsl", "noun.xml").find("font-size: 16px"),
            std::string::npos);
}

TEST(HostSheets, AnEntryThatDoesNotParseGivesAnEmptyPage) {
  const std::string html = TransformText("Entry.xsl", "<dict><entry>");
  // The broken entry still yields the page frame, with nothing but a line break between the body
  // tags.
  EXPECT_NE(html.find("<BODY>\r\n</BODY>"), std::string::npos);
  EXPECT_TRUE(Links(html).empty());
}

TEST(HostSheets, FrameSheetListsTheSlots) {
  const std::string html = TransformText(
      "frame.xsl",
      "<?xml version=\"1.0\" encoding=\"windows-1250\"?><extended><slot>SUBJ: jemand</slot>"
      "<slot>DOBJ: etwas &amp; mehr</slot></extended>");
  // Slots are joined by a br between them, with none after the last, and the ampersand stays
  // escaped.
  EXPECT_NE(html.find("<p class=\"frame\">SUBJ: jemand<br>DOBJ: etwas &amp; mehr</p>"),
            std::string::npos)
      << html;
  // Without slot elements the sheet shows the text of the root element instead.
  EXPECT_NE(TransformText("frame.xsl", "<extended>plain text</extended>").find(">plain text</p>"),
            std::string::npos);
}

TEST(HostSheets, SameBytesAsXsltproc) {
  const std::string xsltproc = "/usr/bin/xsltproc";
  if (!std::ifstream(xsltproc)) GTEST_SKIP() << "xsltproc is not installed";
  for (const char* fixture : {"noun.xml", "verb.xml", "marks.xml"}) {
    for (const char* sheet : {"Entry.xsl", "EntrySmall.xsl", "EntryLarge.xsl", "frame.xsl"}) {
      SCOPED_TRACE(std::string(fixture) + " through " + sheet);
      // The quotes keep paths with blanks together in the shell, and --nonet stops xsltproc from
      // using the network.
      const std::string command = xsltproc + " --nonet \"" + kHost + "/" + sheet + "\" \"" +
                                  kFixtures + "/" + fixture + "\"";
      // With pclose as deleter the pipe is closed at the end of each round, also when an assertion
      // leaves the test early. A null pipe is not passed to pclose.
      std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
      ASSERT_TRUE(pipe);
      std::string reference;
      char buffer[4096];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        // Appends by count because the buffer is not null-terminated and the last piece is usually
        // shorter than 4096 bytes.
        reference.append(buffer, n);
      }
      // xsltproc follows the encoding declared in the fixture, while loadXML reads the same bytes
      // as UTF-8. Letters outside ASCII therefore agree just when the fixture is stored and
      // declared as UTF-8.
      EXPECT_EQ(TransformFixture(sheet, fixture), reference);
    }
  }
}

}  // namespace
