// Documents and style sheets in Windows-1252 go through the code page's own table: read and
// written as the system's converter did, without loading a converter module.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/encoding.h>

#include "platform/msxml/domdocument.h"
#include "platform/msxml/memorystream.h"
#include "platform/msxml/xsltemplate.h"
#include "platform/win/codepage.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n";

void WriteCp1252File(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of the process's map that name a module of the C library's converters.
std::string ConverterModulesLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  std::string found;
  while (std::getline(maps, line)) {
    if (line.find("/gconv/") != std::string::npos) found += line + "\n";
  }
  return found;
}

// Every byte the code page defines that may stand in character data as it is.
std::string DefinedTextBytes() {
  std::string bytes;
  for (int b = 0x20; b <= 0xFF; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (b == '<' || b == '&' || !win::Cp1252Defines(byte)) continue;
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

TEST(Cp1252Encoding, ReadsEveryDefinedByteWithoutAConverterModule) {
  testsupport::TempFolder folder("cp1252");
  // Long enough that the text reaches the converter in several pieces.
  std::string text;
  while (text.size() < 100000) text += DefinedTextBytes();
  WriteCp1252File(folder.Native("all.xml"), kDeclaration + ("<r>" + text + "</r>"));
  DOMDocument doc;
  ASSERT_TRUE(doc.load(folder.Native("all.xml"))) << doc.parseError().reason;
  EXPECT_EQ(doc.documentElement()->text(), win::Cp1252ToUtf8(text));
  EXPECT_EQ(ConverterModulesLoaded(), "");
}

TEST(Cp1252Encoding, AByteTheCodePageLeavesUndefinedFailsTheRead) {
  testsupport::TempFolder folder("cp1252");
  for (const char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
    for (const std::size_t before : {std::size_t{0}, std::size_t{70000}}) {
      SCOPED_TRACE(testing::Message() << "byte " << (static_cast<int>(undefined) & 0xFF)
                                      << " after " << before << " bytes");
      WriteCp1252File(folder.Native("bad.xml"),
                      kDeclaration + ("<r>" + std::string(before, 'a') + undefined + "b</r>"));
      DOMDocument doc;
      EXPECT_FALSE(doc.load(folder.Native("bad.xml")));
      EXPECT_NE(doc.parseError().errorCode, 0);
    }
  }
}

TEST(Cp1252Encoding, WritesWhatTheCodePageHoldsAndReferencesTheRest) {
  DOMDocument sheet;
  ASSERT_TRUE(sheet.loadXML(
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"xml\" encoding=\"windows-1252\"/>"
      "<xsl:template match=\"/\"><o><xsl:value-of select=\"/r\"/></o></xsl:template>"
      "</xsl:stylesheet>"));
  XSLTemplate xslTemplate;
  ASSERT_TRUE(xslTemplate.putref_stylesheet(sheet)) << xslTemplate.errorText();
  // Euro sign, z with caron, section sign, a with macron, a CJK ideograph, an emoji and
  // the C1 control U+0081 (no character of the code page), many times over.
  const std::string piece =
      "\xE2\x82\xAC\xC5\xBE\xC2\xA7\xC4\x81\xE4\xB8\xAD\xF0\x9F\x98\x80\xC2\x81.";
  const std::string expectedPiece = "\x80\x9E\xA7&#257;&#20013;&#128512;&#129;.";
  std::string input;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    input += piece;
    expected += expectedPiece;
  }
  DOMDocument in;
  ASSERT_TRUE(in.loadXML("<r>" + input + "</r>"));
  const auto processor = xslTemplate.createProcessor();
  MemoryStream stream;
  processor->put_input(in);
  processor->put_output(stream);
  ASSERT_TRUE(processor->transform()) << processor->errorText();
  const std::string output = stream.Bytes();
  EXPECT_NE(output.find("encoding=\"windows-1252\""), std::string::npos) << output.substr(0, 80);
  EXPECT_NE(output.find("<o>" + expected + "</o>"), std::string::npos);
  EXPECT_EQ(ConverterModulesLoaded(), "");
}

// The registered handler as libxml2 calls it: the text handed over whole, the output in
// pieces of at most `room` bytes. Returns the output, with the text read up to the byte
// the handler stopped at (`stoppedAt`) when it refused one (-2).
std::string ConvertInPieces(xmlCharEncodingInputFunc convert, const std::string& text, int room,
                            std::size_t& stoppedAt) {
  std::string output;
  std::size_t read = 0;
  stoppedAt = std::string::npos;
  std::vector<unsigned char> out(static_cast<std::size_t>(room));
  while (read < text.size()) {
    int outlen = room;
    int inlen = static_cast<int>(text.size() - read);
    const int result = convert(out.data(), &outlen,
                               reinterpret_cast<const unsigned char*>(text.data()) + read, &inlen);
    output.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(outlen));
    read += static_cast<std::size_t>(inlen);
    if (result == -2) {
      stoppedAt = read;
      break;
    }
    if (result < 0 || (inlen == 0 && outlen == 0)) {
      ADD_FAILURE() << "no progress at " << read << ", result " << result;
      break;
    }
  }
  return output;
}

xmlCharEncodingHandlerPtr TheHandler() {
  DOMDocument setUp;  // the library's set-up registers the handler
  EXPECT_TRUE(setUp.loadXML("<r/>"));
  return xmlFindCharEncodingHandler("windows-1252");
}

// ASCII is copied a run at a time: a run must end exactly where the output is full or a
// byte that is not ASCII comes, wherever that falls in the eight bytes looked at together.
TEST(Cp1252Encoding, AsciiRunsEndAtTheFullOutputAndAtTheFirstOtherByte) {
  const xmlCharEncodingHandlerPtr handler = TheHandler();
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(handler->input, nullptr);
  ASSERT_NE(handler->output, nullptr);
  for (std::size_t at = 0; at < 20; ++at) {
    for (const int room : {3, 7, 8, 9, 16, 64}) {
      SCOPED_TRACE(testing::Message() << "other byte at " << at << ", room " << room);
      // Windows-1252 in: a-umlaut, the euro sign and a y-umlaut among ASCII.
      const std::string cp1252 = std::string(at, 'a') + "\xE4" + std::string(at % 9, 'b') + "\x80" +
                                 std::string(17, 'c') + "\xFF" + "d";
      std::size_t stoppedAt = 0;
      EXPECT_EQ(ConvertInPieces(handler->input, cp1252, room, stoppedAt),
                win::Cp1252ToUtf8(cp1252));
      EXPECT_EQ(stoppedAt, std::string::npos);
      // And back from UTF-8.
      const std::string utf8 = win::Cp1252ToUtf8(cp1252);
      EXPECT_EQ(ConvertInPieces(handler->output, utf8, room, stoppedAt), cp1252);
      EXPECT_EQ(stoppedAt, std::string::npos);
      // A byte the code page leaves undefined stops the read right there, after the ASCII
      // before it.
      const std::string undefined = std::string(at, 'e') + "\x81" + std::string(9, 'f');
      EXPECT_EQ(ConvertInPieces(handler->input, undefined, room, stoppedAt), std::string(at, 'e'));
      EXPECT_EQ(stoppedAt, at);
    }
  }
}

}  // namespace
