// The word's part of the terminology export, written to a real file.

#include <gtest/gtest.h>

#include <cstdio>

#include "support.h"

namespace edbase {
namespace {

// What ExportTM writes, read back from a temporary file.
std::string Export(CEditWord& edit, int isTarget) {
  FILE* file = std::tmpfile();
  // A failed open gives a text that matches no expected export, so the test fails readably instead
  // of crashing.
  if (file == nullptr) return "<no file>";
  edit.ExportTM(file, isTarget);
  // The stream must be repositioned between writing and reading; the rewind also goes back to the
  // first byte.
  std::rewind(file);
  std::string text;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

using ExportTM = EditWordTest;

// All five special XML characters are escaped, in area names, lemma and description alike, while
// the percent sign passes unchanged. The areas are joined by a comma and a space.
TEST_F(ExportTM, TargetWordWithAreasAndDescriptionEscaped) {
  auto word = MakeWord(1, 1);
  word->m_Lemma = "salt & \"pepper\" <it's>";
  word->m_SubjectAreas.Add(new CWordSubjectArea("Food & drink", "food"));
  word->m_SubjectAreas.Add(new CWordSubjectArea("Cooking", "cook"));
  word->m_Description = "100% <sure>";
  TestEditWord edit(word.get());
  EXPECT_EQ(Export(edit, 1),
            "<target>\n"
            "<tsubjcode>Food &amp; drink, Cooking</tsubjcode>\n"
            "<trans>salt &amp; &quot;pepper&quot; &lt;it&apos;s&gt;</trans>\n"
            "<tpos>n</tpos>\n"
            "<tdef>100% &lt;sure&gt;</tdef>\n"
            "</target>\n");
}

// Missing values leave out their elements altogether instead of writing empty ones.
TEST_F(ExportTM, TargetWordWithoutAreasOrDescription) {
  auto word = MakeWord(3, 4);
  word->m_Lemma = "courir %s %d";  // a value is never a format
  TestEditWord edit(word.get());
  EXPECT_EQ(Export(edit, 1), "<target>\n<trans>courir %s %d</trans>\n<tpos>v</tpos>\n</target>\n");
}

// The export stops inside the open homograph and sense elements; ExportTM does not close them. The
// definition follows only when there is a description.
TEST_F(ExportTM, SourceWordOpensItsHomographAndSense) {
  auto word = MakeWord(4, 0);
  TestEditWord edit(word.get());
  EXPECT_EQ(Export(edit, 0), "<hom>\n<epos>adj</epos>\n<sense>\n");
  word->m_Description = "'gehoben'";
  EXPECT_EQ(Export(edit, 0),
            "<hom>\n<epos>adj</epos>\n<sense>\n<edef>&apos;gehoben&apos;</edef>\n");
}

// There is no output to compare: returning is the whole check.
TEST_F(ExportTM, NoFileWritesNothing) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  edit.ExportTM(nullptr, 1);  // must not crash
}

}  // namespace
}  // namespace edbase
