/*
 * Loads XML from text and from files into DOMDocument objects and checks the nodes, texts,
 * serialised XML and parse errors that come back. The path is a load first, then parseError for
 * its outcome, then documentElement, selectNodes or selectSingleNode to reach nodes. Failed loads
 * and queries show up as false, null or empty results rather than as exceptions. The tests share
 * just the constant kEntry and the helper WriteFile, so they can run in any order.
 */
#include "platform/msxml/domdocument.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

// Sense 1 holds two trans elements and sense 2 holds one, so the counts 3, 2 and 1 tell the
// queries apart. There is no white space between the tags, which keeps the joined texts and the
// serialised XML exact.
constexpr const char* kEntry =
    "<dict><entry>"
    "<sense sid=\"1\"><pos>noun</pos>"
    "<trans><targetlemma>a</targetlemma><entryid>e1</entryid></trans>"
    "<trans><targetlemma>b</targetlemma><entryid>e2</entryid></trans>"
    "</sense>"
    "<sense sid=\"2\"><trans><targetlemma>c</targetlemma><entryid>e3</entryid></trans></sense>"
    "</entry></dict>";

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete before a test loads it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(DOMDocument, LoadsTextAndReadsNodes) {
  DOMDocument doc;
  ASSERT_TRUE(doc.loadXML(kEntry));
  EXPECT_EQ(doc.parseError().line, 0);
  ASSERT_TRUE(doc.documentElement());
  EXPECT_EQ(doc.documentElement()->nodeName(), "dict");
  const DOMNodeList trans = doc.selectNodes("//dict/entry/sense/trans");
  ASSERT_EQ(trans.size(), 3u);
  EXPECT_EQ(trans[1].selectSingleNode("entryid")->text(), "e2");
  // The text of an element joins the texts below it without a separator: "c" and "e3" give "ce3".
  EXPECT_EQ(trans[2].text(), "ce3");
  EXPECT_EQ(trans[0].xml(), "<trans><targetlemma>a</targetlemma><entryid>e1</entryid></trans>");
}

TEST(DOMDocument, TextIsUtf8WhateverTheDeclarationSays) {
  DOMDocument doc;
  ASSERT_TRUE(
      doc.loadXML("<?xml version=\"1.0\" encoding=\"windows-1250\"?><r>Gr\xC3\xBC\xC3\x9F</r>"));
  // Read as windows-1250, the four bytes after "Gr" would become four letters. They come back
  // unchanged because loadXML takes its text as UTF-8.
  EXPECT_EQ(doc.documentElement()->text(), "Gr\xC3\xBC\xC3\x9F");
  // A search with rfind from position 0 can match at the start alone, so 0 means the output begins
  // with this declaration, which no longer names an encoding.
  EXPECT_EQ(doc.xml().rfind("<?xml version=\"1.0\"?>", 0), 0u);
}

TEST(DOMDocument, ParseErrorsCarryLineAndReason) {
  struct Case {
    const char* text;
    long line;
  };
  const Case cases[] = {
      {"<dict>\n<entry>\n</dict>", 3},
      {"<dict>\n\n\n<a b=1/></dict>", 4},
      {"", 1},
      {"just text", 1},
      {"<a></a><b/>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DOMDocument doc;
    EXPECT_FALSE(doc.loadXML(c.text));
    EXPECT_NE(doc.parseError().errorCode, 0);
    EXPECT_EQ(doc.parseError().line, c.line);
    EXPECT_FALSE(doc.parseError().reason.empty());
    // A failed load leaves no partial tree behind: the root is null, queries find nothing and the
    // serialised text is empty.
    EXPECT_FALSE(doc.documentElement());
    EXPECT_TRUE(doc.selectNodes("//*").empty());
    EXPECT_EQ(doc.xml(), "");
  }
}

TEST(DOMDocument, ASuccessfulLoadClearsTheEarlierError) {
  DOMDocument doc;
  EXPECT_FALSE(doc.loadXML("<a>"));
  EXPECT_TRUE(doc.loadXML("<a/>"));
  EXPECT_EQ(doc.parseError().errorCode, 0);
  EXPECT_EQ(doc.parseError().reason, "");
}

TEST(DOMDocument, LoadsFilesAndReportsMissingOnes) {
  testsupport::TempFolder folder("msxml");
  // FC and DF are the ISO-8859-1 bytes for the two letters that the UTF-8 pairs below spell.
  // Unlike loadXML, load follows the encoding the file declares.
  WriteFile(folder.Native("e.xml"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r>Gr\xFC\xDF</r>");
  DOMDocument doc;
  ASSERT_TRUE(doc.load(folder.Native("e.xml")));
  EXPECT_EQ(doc.documentElement()->text(), "Gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(doc.url(), folder.Native("e.xml"));

  // The document still holds the file loaded above, so this also shows that a failed load clears
  // the old url.
  EXPECT_FALSE(doc.load(folder.Native("missing.xml")));
  EXPECT_FALSE(doc.parseError().reason.empty());
  EXPECT_EQ(doc.url(), "");
  EXPECT_FALSE(doc.load(folder.Native()));  // a folder is no file
}

TEST(DOMDocument, SelectsWithDeclaredNamespacePrefixes) {
  DOMDocument doc;
  ASSERT_TRUE(doc.loadXML(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"/><xsl:template match=\"a\"/></xsl:stylesheet>"));
  EXPECT_TRUE(doc.selectNodes("//xsl:template").empty());  // prefix not declared yet
  EXPECT_TRUE(doc.setProperty("SelectionLanguage", "XPath"));
  // The document's own xmlns declaration does not count for queries; the prefix has to be
  // registered here, in the same xmlns syntax.
  EXPECT_TRUE(
      doc.setProperty("SelectionNamespaces", "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"));
  const DOMNodeList templates = doc.selectNodes("//xsl:template");
  ASSERT_EQ(templates.size(), 2u);
  EXPECT_EQ(templates[1].nodeName(), "xsl:template");

  EXPECT_FALSE(doc.setProperty("SelectionLanguage", "XSLPattern"));
  EXPECT_FALSE(doc.setProperty("SelectionNamespaces", "xmlns:x='unclosed"));
  EXPECT_FALSE(doc.setProperty("ProhibitDTD", "false"));
  EXPECT_EQ(doc.selectNodes("//xsl:template").size(), 2u);  // a refused value changes nothing
}

TEST(DOMDocument, OutsideTextGoesInAsAVariableNotIntoTheQuery) {
  DOMDocument doc;
  ASSERT_TRUE(doc.loadXML(kEntry));
  const auto root = doc.documentElement();
  // The value for $sid travels in a map beside the query. A path starting with // searches from
  // the top of the document, even when asked from an element.
  EXPECT_EQ(root->selectNodes("//dict/entry/sense[@sid=$sid]/*/targetlemma", {{"sid", "1"}}).size(),
            2u);
  EXPECT_EQ(root->selectNodes("//dict/entry/sense[@sid=$sid]/*/targetlemma", {{"sid", "2"}}).size(),
            1u);
  // The value is compared as one string, and no sid equals it. Pasted between quotes in the query,
  // it would turn the condition into one that holds for both senses.
  EXPECT_TRUE(
      root->selectNodes("//dict/entry/sense[@sid=$sid]/*/targetlemma", {{"sid", "1' or '1'='1"}})
          .empty());
  EXPECT_TRUE(doc.selectNodes("//sense[").empty());        // does not compile
  EXPECT_TRUE(doc.selectNodes("count(//sense)").empty());  // not a node set
  EXPECT_FALSE(doc.selectSingleNode("//nothing"));
}

TEST(DOMDocument, RemovesChildrenOnly) {
  DOMDocument doc;
  ASSERT_TRUE(doc.loadXML(kEntry));
  const auto sense = doc.selectSingleNode("//sense[@sid='1']");
  const DOMNodeList trans = sense->selectNodes("trans");
  ASSERT_EQ(trans.size(), 2u);
  EXPECT_FALSE(doc.documentElement()->removeChild(trans[0]));  // a grandchild
  // Removal needs the direct parent, here the sense itself. Afterwards the node has no parent, so
  // the same call is refused a second time.
  EXPECT_TRUE(sense->removeChild(trans[0]));
  EXPECT_FALSE(sense->removeChild(trans[0]));  // already gone
  EXPECT_EQ(trans[0].text(), "ae1");           // a removed node stays readable
  EXPECT_EQ(doc.selectNodes("//trans").size(), 2u);
  EXPECT_EQ(doc.xml().find("<targetlemma>a<"), std::string::npos);
  EXPECT_NE(doc.xml().find("<targetlemma>b<"), std::string::npos);

  DOMDocument other;
  ASSERT_TRUE(other.loadXML(kEntry));
  // The other document has equal content, but a child is recognised by identity, not by what it
  // contains.
  EXPECT_FALSE(other.selectSingleNode("//sense")->removeChild(trans[1]));  // another document
}

TEST(DOMDocument, NodesOutliveTheirDocumentObjectAndAReload) {
  // The list is declared outside the block so that it survives both the reload and the end of the
  // document object; the nodes themselves must keep their old tree alive.
  DOMNodeList nodes;
  {
    DOMDocument doc;
    ASSERT_TRUE(doc.loadXML(kEntry));
    nodes = doc.selectNodes("//targetlemma");
    ASSERT_TRUE(doc.loadXML("<other/>"));
    EXPECT_EQ(nodes[0].text(), "a");
  }
  EXPECT_EQ(nodes[2].text(), "c");
}

// Nothing outside the text itself is read while parsing: external entities stay
// unexpanded and no DTD is fetched, from a file or from the network.
TEST(DOMDocument, ReadsNothingBeyondTheText) {
  testsupport::TempFolder folder("msxml");
  WriteFile(folder.Native("secret.txt"), "SECRET");
  // The DTD would leave two traces: a default attribute on r in small letters and an entity in
  // capitals. The checks below look for both.
  WriteFile(folder.Native("defaults.dtd"),
            "<!ATTLIST r a CDATA \"fromdtd\">\n<!ENTITY inner \"FROMDTD\">");
  const std::string secret = "file://" + folder.Native("secret.txt");
  const std::string dtd = folder.Native("defaults.dtd");
  // The six texts try a general entity by file URI, by plain path and by http, a parameter entity
  // that pulls in the DTD, and an external subset by path and by http.
  const std::string texts[] = {
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secret + "\">]><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + folder.Native("secret.txt") + "\">]><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtd + "\"> %p;]><r>x</r>",
      "<!DOCTYPE r SYSTEM \"" + dtd + "\"><r>x</r>",
      "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/x.dtd\"><r>x</r>",
      "<!DOCTYPE r [<!ENTITY e SYSTEM \"http://127.0.0.1:9/e.txt\">]><r>&e;</r>",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    DOMDocument doc;
    doc.loadXML(text);  // may or may not parse; it must not read
    EXPECT_EQ(doc.xml().find("SECRET"), std::string::npos);
    EXPECT_EQ(doc.xml().find("fromdtd"), std::string::npos);
    EXPECT_EQ(doc.xml().find("FROMDTD"), std::string::npos);
    if (const auto root = doc.documentElement()) {
      EXPECT_EQ(root->text().find("SECRET"), std::string::npos);
      // If the DTD had been applied, r would have gained the attribute a by default, although the
      // text never writes it.
      EXPECT_FALSE(root->selectSingleNode("@a"));
    }
  }
}

TEST(DOMDocument, InternalEntitiesStillWork) {
  DOMDocument doc;
  ASSERT_TRUE(doc.loadXML("<!DOCTYPE r [<!ENTITY e \"inner\">]><r>&e;&amp;</r>"));
  EXPECT_EQ(doc.documentElement()->text(), "inner&");
}

}  // namespace

namespace {

// Entities that expand into one another a billion times are refused at once.
TEST(DOMDocument, RefusesEntityExpansionBombs) {
  std::string text =
      "<!DOCTYPE dict [<!ENTITY b0 \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  // Level 0 is declared above, so the loop starts at 1. Each level names the one before it ten
  // times: b1 holds 10 copies of b0, b2 holds 100, and b12 would hold 10 to the power of 12, while
  // the text itself stays small.
  for (int i = 1; i <= 12; ++i) {
    text += "<!ENTITY b" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&b" + std::to_string(i - 1) + ";";
    text += "\">";
  }
  text += "]><dict><entry><sourcelemma>&b12;</sourcelemma></entry></dict>";
  DOMDocument doc;
  EXPECT_FALSE(doc.loadXML(text));
  EXPECT_FALSE(doc.parseError().reason.empty());
}

}  // namespace
