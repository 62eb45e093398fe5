// The escaping of entry texts into XML and the host's inverse of it.

#include "editing/xmltext.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

namespace {

std::string Escaped(const std::string& text) {
  CString s{text};
  EXPECT_EQ(Char2Xml(s), 1);
  return s.str();
}

std::string Unescaped(const std::string& text) {
  CString s{text};
  Xml2Ansi(s);
  return s.str();
}

TEST(XmlText, EscapingTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a&b", "a&amp;b"},
      {"<tag attr=\"v\">", "&lt;tag attr=&quot;v&quot;&gt;"},
      {"it's", "it&apos;s"},
      {"&lt;", "&amp;lt;"},  // an entity in the text is text: its ampersand is escaped
      {"\xe4\xf6\xfc \xdf", "\xe4\xf6\xfc \xdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.in;
}

TEST(XmlText, UnescapingDecodesRepeatedly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"&lt;b&gt;", "<b>"},   {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"}, {"a&amp;b", "a&b"},
      {"&amp;lt;", "<"},  // not an XML decoder: the escaped ampersand forms a new entity
      {"&amp;amp;amp;", "&"}, {"&unknown; & &", "&unknown; & &"},
  };
  for (const Case& c : cases) EXPECT_EQ(Unescaped(c.in), c.out) << c.in;
}

TEST(XmlText, EveryByteSurvivesTheRoundTripAndParses) {
  std::string all;
  for (int c = 1; c <= 0xFF; ++c) all += static_cast<char>(c);
  const std::string escaped = Escaped(all);
  EXPECT_EQ(Unescaped(escaped), all);
  for (const char c : std::string("<>\"'")) EXPECT_EQ(escaped.find(c), std::string::npos);

  // As the content of an element in a single-byte document, libxml2 reads back the same
  // bytes for every printable character (control characters are not XML characters).
  std::string printable;
  for (int c = 0x20; c <= 0xFF; ++c) printable += static_cast<char>(c);
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><e>" + Escaped(printable) + "</e>";
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(parsed, nullptr);
  xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(parsed));
  ASSERT_NE(content, nullptr);
  // Compare through the document's own encoding: the content comes back as UTF-8.
  std::string latin1;
  for (const unsigned char* p = content; *p != 0; ++p) {
    if (*p < 0x80) {
      latin1 += static_cast<char>(*p);
    } else {
      latin1 += static_cast<char>(((p[0] & 0x03) << 6) | (p[1] & 0x3F));
      ++p;
    }
  }
  EXPECT_EQ(latin1, printable);
  xmlFree(content);
  xmlFreeDoc(parsed);
}

}  // namespace
