// The two escaping dialects: what each character becomes, and that nothing is escaped twice.

#include <gtest/gtest.h>

#include <string>

#include "platform/markup/escape.h"

namespace {

using namespace std::string_literals;

struct Case {
  std::string text;
  std::string xml;
  std::string html;
};

const Case kCases[] = {
    {"", "", ""},
    {"plain text", "plain text", "plain text"},
    {"&", "&amp;", "&amp;"},
    {"<b>", "&lt;b&gt;", "&lt;b&gt;"},
    {"\"x\"", "&quot;x&quot;", "&quot;x&quot;"},
    {"it's", "it&apos;s", "it&#39;s"},
    {"&amp; &lt;", "&amp;amp; &amp;lt;", "&amp;amp; &amp;lt;"},  // entities in the text stay text
    {"a<b>\"c'&", "a&lt;b&gt;&quot;c&apos;&amp;", "a&lt;b&gt;&quot;c&#39;&amp;"},
    {"caf\xE9 \x80 \x92", "caf\xE9 \x80 \x92", "caf\xE9 \x80 \x92"},  // Windows-1252 kept
    {"a\0<"s, "a\0&lt;"s, "a\0&lt;"s},
    // Bytes the code page leaves undefined: a document in it cannot hold them.
    {"x\x81\x8D\x8F\x90\x9Dy", "x&#129;&#141;&#143;&#144;&#157;y",
     "x&#129;&#141;&#143;&#144;&#157;y"},
};

TEST(MarkupEscape, EachDialect) {
  for (const Case& c : kCases) {
    EXPECT_EQ(markup::XmlEscaped(c.text), c.xml) << c.text;
    EXPECT_EQ(markup::HtmlEscaped(c.text), c.html) << c.text;
  }
}

}  // namespace
