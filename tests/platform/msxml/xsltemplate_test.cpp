/*
 * Compiles style sheets, runs them over small inputs and checks the output, the error text and
 * which files a sheet can reach. A run has a fixed order: putref_stylesheet takes the sheet,
 * createProcessor gives a processor, put_input and put_output attach both ends, and transform
 * writes into the MemoryStream. Transform packs this path into an Outcome for the tests that need
 * no steps of their own. How the sheet was loaded matters: one loaded from a path may read within
 * its folder, while one loaded from text reads no file.
 */
#include "platform/msxml/xsltemplate.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

// An existing file is replaced, which lets RunFromFolder write the same sheet name again within a
// loop.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The body lands after xsl:output. XSLT wants xsl:import ahead of all other top-level elements, so
// a sheet that imports cannot be built with this helper.
std::string Sheet(const std::string& body, const std::string& output = "html") {
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:output method=\"" +
         output + "\"/>" + body + "</xsl:stylesheet>";
}

// Runs `sheet` (loaded from text, or from `sheetPath` when given) over `input`.
struct Outcome {
  // When compiled stays false, transformed is false too and output is empty. The error text can
  // come from either stage.
  bool compiled = false;
  bool transformed = false;
  std::string output;
  std::string error;
};
Outcome Transform(const DOMDocument& sheet, const std::string& input) {
  Outcome run;
  XSLTemplate xslTemplate;
  run.compiled = xslTemplate.putref_stylesheet(sheet);
  run.error = xslTemplate.errorText();
  // Without a compiled sheet there is no processor to call, so the run ends here with the compile
  // error.
  if (!run.compiled) return run;
  const auto processor = xslTemplate.createProcessor();
  DOMDocument in;
  // The result is not checked, so that input which does not parse can be run as an empty document.
  in.loadXML(input);
  MemoryStream stream;
  processor->put_input(in);
  processor->put_output(stream);
  run.transformed = processor->transform();
  // Appended, not assigned, so a message from compiling is kept beside those of the run.
  run.error += processor->errorText();
  run.output = stream.Bytes();
  return run;
}
Outcome TransformText(const std::string& sheetText, const std::string& input) {
  DOMDocument sheet;
  EXPECT_TRUE(sheet.loadXML(sheetText));
  return Transform(sheet, input);
}

TEST(XSLTemplate, TransformsIntoTheStream) {
  const Outcome run =
      TransformText(Sheet("<xsl:template match=\"/\"><html><body><xsl:for-each select=\"//t\">"
                          "<a href=\"T{position()}\"><xsl:value-of select=\".\"/></a>"
                          "</xsl:for-each></body></html></xsl:template>"),
                    "<r><t>x &amp; y</t><t>\xC3\xBC</t></r>");
  ASSERT_TRUE(run.transformed) << run.error;
  // The position in the loop numbers the links, T1 and T2. The check stops before the second text,
  // so it does not fix how the letter outside ASCII is written.
  EXPECT_NE(run.output.find("<a href=\"T1\">x &amp; y</a><a href=\"T2\">"), std::string::npos)
      << run.output;
}

TEST(XSLTemplate, AnEmptyInputStillTransforms) {
  const Outcome run = TransformText(
      Sheet("<xsl:template match=\"/\">[<xsl:value-of select=\"count(//*)\"/>]</xsl:template>",
            "text"),
      "not xml");
  ASSERT_TRUE(run.transformed) << run.error;
  // The count is 0 because the failed load left no elements. The brackets show that the template
  // for the root still ran.
  EXPECT_EQ(run.output, "[0]");
}

TEST(XSLTemplate, OneTemplateServesManyProcessors) {
  DOMDocument sheet;
  ASSERT_TRUE(sheet.loadXML(
      Sheet("<xsl:template match=\"/\"><xsl:value-of select=\"/r\"/></xsl:template>", "text")));
  XSLTemplate xslTemplate;
  ASSERT_TRUE(xslTemplate.putref_stylesheet(sheet));
  for (const char* word : {"one", "two"}) {
    DOMDocument in;
    ASSERT_TRUE(in.loadXML(std::string("<r>") + word + "</r>"));
    MemoryStream stream;
    // The sheet is compiled once, but each input gets a fresh processor and stream. Anything left
    // over from the first round would spoil the exact match with "two".
    const auto processor = xslTemplate.createProcessor();
    processor->put_input(in);
    processor->put_output(stream);
    ASSERT_TRUE(processor->transform());
    EXPECT_EQ(stream.Bytes(), word);
  }
}

TEST(XSLTemplate, ParametersAreStringsNotExpressions) {
  DOMDocument sheet;
  ASSERT_TRUE(
      sheet.loadXML(Sheet("<xsl:param name=\"p\"/><xsl:template match=\"/\"><xsl:value-of "
                          "select=\"$p\"/></xsl:template>",
                          "text")));
  XSLTemplate xslTemplate;
  ASSERT_TRUE(xslTemplate.putref_stylesheet(sheet));
  const auto processor = xslTemplate.createProcessor();
  DOMDocument in;
  ASSERT_TRUE(in.loadXML("<r/>"));
  MemoryStream stream;
  processor->put_input(in);
  processor->put_output(stream);
  // The value contains both kinds of quotes, so no single XPath 1.0 literal could hold it. It must
  // come out letter for letter; evaluated as an expression, even its first part alone would give a
  // number.
  processor->addParameter("p", "count(//*)'\"");
  ASSERT_TRUE(processor->transform()) << processor->errorText();
  EXPECT_EQ(stream.Bytes(), "count(//*)'\"");
}

TEST(XSLTemplate, RefusesWhatIsNoStyleSheetAndProcessorsWithoutInput) {
  // The first text is well-formed XML but no style sheet. The second is a style sheet with a
  // broken XPath expression, which has to be reported when compiling, not when the template runs.
  for (const char* text :
       {"<notasheet/>",
        "<xsl:stylesheet version=\"1.0\" "
        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template "
        "match=\"/\"><xsl:value-of select=\"((\"/></xsl:template></xsl:stylesheet>"}) {
    SCOPED_TRACE(text);
    const Outcome run = TransformText(text, "<r/>");
    EXPECT_FALSE(run.compiled);
    EXPECT_FALSE(run.error.empty());
  }
  XSLTemplate empty;
  EXPECT_FALSE(empty.putref_stylesheet(DOMDocument()));
  // After a refused sheet createProcessor gives null, so callers have to test the pointer before
  // using it.
  EXPECT_EQ(empty.createProcessor(), nullptr);

  DOMDocument sheet;
  ASSERT_TRUE(sheet.loadXML(Sheet("<xsl:template match=\"/\">x</xsl:template>")));
  XSLTemplate xslTemplate;
  ASSERT_TRUE(xslTemplate.putref_stylesheet(sheet));
  const auto processor = xslTemplate.createProcessor();
  // Neither input nor output was attached; transform reports this by returning false.
  EXPECT_FALSE(processor->transform());
}

TEST(XSLTemplate, RunawayRecursionEndsInAnError) {
  // The template f calls itself without an end condition. The sheet is valid and compiles, so the
  // run itself has to stop the recursion and report it.
  const Outcome run = TransformText(
      Sheet("<xsl:template match=\"/\"><xsl:call-template name=\"f\"/></xsl:template>"
            "<xsl:template name=\"f\"><x><xsl:call-template name=\"f\"/></x></xsl:template>"),
      "<r/>");
  EXPECT_TRUE(run.compiled);
  EXPECT_FALSE(run.transformed);
  EXPECT_FALSE(run.error.empty());
}

TEST(XSLTemplate, TerminatingMessageFailsTheTransformation) {
  const Outcome run = TransformText(Sheet("<xsl:template match=\"/\"><xsl:message "
                                          "terminate=\"yes\">stop</xsl:message></xsl:template>"),
                                    "<r/>");
  EXPECT_FALSE(run.transformed);
  // The text of the message ends up in the error text, so a caller can see why the sheet gave up.
  EXPECT_NE(run.error.find("stop"), std::string::npos);
}

TEST(XSLTemplate, OffersNoExtensionFunctions) {
  const Outcome run =
      TransformText(Sheet("<xsl:template match=\"/\" xmlns:exsl=\"http://exslt.org/common\">"
                          "<xsl:value-of select=\"count(exsl:node-set(/))\"/></xsl:template>",
                          "text"),
                    "<r/>");
  // With node-set available the count would be 1. Both a failed run and a run with other output
  // are accepted.
  EXPECT_FALSE(run.transformed && run.output == "1");
}

// A host folder with a sheet, a document beside it, and a secret one level up.
class FolderRules : public ::testing::Test {
 protected:
  // The link has its name inside the host folder and its target outside, so it shows whether the
  // real location decides. The folder has to exist before files are written into it.
  void SetUp() override {
    std::filesystem::create_directories(host_);
    WriteFile(folder_.Native("secret.xml"), "<s>SECRET</s>");
    WriteFile(host_ + "/beside.xml", "<s>BESIDE</s>");
    std::filesystem::create_symlink(folder_.Native("secret.xml"), host_ + "/link.xml");
  }
  Outcome RunFromFolder(const std::string& body) {
    WriteFile(host_ + "/sheet.xsl", Sheet(body, "text"));
    DOMDocument sheet;
    // The sheet is loaded by path, not as text, because its folder is what the reading rules are
    // measured against.
    EXPECT_TRUE(sheet.load(host_ + "/sheet.xsl"));
    return Transform(sheet, "<r/>");
  }
  // The brackets make an empty read visible as "[]". The address sits in single quotes inside a
  // double-quoted attribute, so it must contain neither kind.
  static std::string Read(const std::string& uri) {
    return "<xsl:template match=\"/\">[<xsl:value-of select=\"document('" + uri +
           "')/s\"/>]</xsl:template>";
  }

  // Has to stay ahead of host_: members are initialised in the order of declaration, and host_ is
  // computed from this one.
  testsupport::TempFolder folder_{"msxml"};
  std::string host_ = folder_.Native("host");
};

TEST_F(FolderRules, DocumentReadsInsideTheSheetsFolder) {
  const Outcome run = RunFromFolder(Read("beside.xml"));
  ASSERT_TRUE(run.transformed) << run.error;
  EXPECT_EQ(run.output, "[BESIDE]");
}

TEST_F(FolderRules, DocumentOutsideTheFolderIsRefused) {
  // Tries a step up, an absolute path, a file URI, the symbolic link and two network schemes.
  for (const std::string& uri :
       {std::string("../secret.xml"), folder_.Native("secret.xml"),
        "file://" + folder_.Native("secret.xml"), std::string("link.xml"),
        std::string("http://127.0.0.1:9/secret.xml"), std::string("ftp://127.0.0.1:9/s.xml")}) {
    SCOPED_TRACE(uri);
    const Outcome run = RunFromFolder(Read(uri));
    EXPECT_EQ(run.output.find("SECRET"), std::string::npos);
    // A refusal must leave an error text. Whether the transformation as a whole succeeds is left
    // open.
    EXPECT_FALSE(run.error.empty());
  }
}

TEST_F(FolderRules, IncludesOutsideTheFolderAreRefused) {
  WriteFile(folder_.Native("outer.xsl"),
            Sheet("<xsl:template name=\"o\">SECRET</xsl:template>", "text"));
  const Outcome run = RunFromFolder(
      "<xsl:include href=\"../outer.xsl\"/><xsl:template match=\"/\">x</xsl:template>");
  // Includes are resolved while compiling, so the refusal shows here and not in a later run.
  EXPECT_FALSE(run.compiled);
  EXPECT_EQ(run.output.find("SECRET"), std::string::npos);
}

TEST_F(FolderRules, ASheetFromTextReadsNoFileAtAll) {
  // The address is the absolute path of a file that SetUp did create, so an empty result cannot
  // come from a missing file.
  const Outcome run = TransformText(Sheet(Read(host_ + "/beside.xml"), "text"), "<r/>");
  EXPECT_EQ(run.output.find("BESIDE"), std::string::npos);
}

// The sheet's folder is a path, not a URI: a blank, a '%', a '#' or a letter outside ASCII
// in its name does not keep the sheet from its imports, includes and documents.
TEST(FolderNames, SheetsReadTheirFolderWhateverItsName) {
  const testsupport::TempFolder folder("msxml");
  // Read as a URI, "a%41b" would become "aAb", the "#" would start a fragment and "100%" would end
  // in an incomplete escape. In each case the files would be sought in the wrong place.
  for (const char* name : {"with blank", "caf\xC3\xA9", "a%41b", "x#y;z", "100%"}) {
    SCOPED_TRACE(name);
    const std::string host = folder.Native(name);
    std::filesystem::create_directories(host);
    WriteFile(host + "/beside.xml", "<s>BESIDE</s>");
    // The imported sheet calls a template from the included one and reads a document. The result
    // "[IN BESIDE]" therefore needs all three files to be found.
    WriteFile(host + "/base.xsl",
              Sheet("<xsl:template match=\"/\">[<xsl:call-template name=\"i\"/>"
                    "<xsl:value-of select=\"document('beside.xml')/s\"/>]</xsl:template>",
                    "text"));
    WriteFile(host + "/part.xsl", Sheet("<xsl:template name=\"i\">IN </xsl:template>", "text"));
    // Written out by hand because the import has to come first, before an output element that
    // Sheet would place there.
    WriteFile(host + "/sheet.xsl",
              "<xsl:stylesheet version=\"1.0\" "
              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:import href=\"base.xsl\"/>"
              "<xsl:include href=\"part.xsl\"/></xsl:stylesheet>");
    DOMDocument sheet;
    ASSERT_TRUE(sheet.load(host + "/sheet.xsl"));
    const Outcome run = Transform(sheet, "<r/>");
    ASSERT_TRUE(run.transformed) << run.error;
    EXPECT_EQ(run.output, "[IN BESIDE]");
  }
}

TEST_F(FolderRules, TheSheetCannotWriteFiles) {
  const Outcome run = RunFromFolder(
      "<xsl:template match=\"/\"><xsl:document href=\"written.txt\" "
      "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">x</xsl:document></xsl:template>");
  // The outcome of the run is not checked; what counts is that no file appeared beside the sheet.
  EXPECT_FALSE(std::filesystem::exists(host_ + "/written.txt"));
}

}  // namespace
