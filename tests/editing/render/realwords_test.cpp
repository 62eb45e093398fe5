// The rendering road with the real German and English edit words, into the HTML writer and
// into the transcript sink: what the callers get for a whole entry, the dictionary line,
// region and subject areas of non-editable renderings, and system senses in the entry
// editor.

#include <gtest/gtest.h>

#include <string>

#include "editing/entryhtmlwriter.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/editing/render/rendertestsupport.h"

namespace {

using rendertest::RenderTest;
using rendertest::SenseAt;
using rendertest::TranscriptSink;
using rendertest::TranslationAt;
using rendertest::U;

constexpr int kNoun = 1;

std::string Html(CEditLemma& entry, int flags, int sourceMask, int targetMask, int uiOffset = 0) {
  CEntryHtmlWriter writer;
  entry.Render(&writer, flags, sourceMask, targetMask, uiOffset);
  EXPECT_FALSE(writer.Overflowed());
  return U(writer.GetOutput());
}

class RenderWords : public RenderTest {
 protected:
  // A noun of the active dictionary with two translations, one of a dictionary in slot 1 and
  // one of the system dictionary; every source word has the subject area "Bau" and the
  // region 1.
  std::unique_ptr<CEditLemma> Haus() {
    auto entry = Build(
        "Haus", {{0, kNoun, {"house", "home"}}, {1, kNoun, {"firm"}}, {63, kNoun, {"building"}}});
    EXPECT_EQ(entry->m_Senses.GetSize(), 3);
    SenseAt(*entry, 1)->m_pSense->m_FileName = "Technik.lxd";
    DictInsertSG("Bau", "", GetTransHandle(), 0);  // known from here on
    for (int i = 0; i < entry->m_Senses.GetSize(); ++i) {
      CEditWord* source = SenseAt(*entry, i)->m_pSourceEditWord;
      source->AddSubjectAreaKey("Bau");
      source->m_pWord->m_Region = 1;
    }
    return entry;
  }
};

TEST_F(RenderWords, TheHtmlCallersGetTheirEntry) {
  struct Case {
    const char* caller;
    int flags;
    const char* expected;
  };
  // Dictionary-0 senses never show their source region; without flag 4 they get the
  // dictionary line and lose their source subject areas as well.
  const Case cases[] = {
      {"HTML export of one entry", 0x4,
       "<b>Haus</b>\n"
       "<br><b>1. </b><font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: Hausen</i>,\n"
       "<br><u>Sachgebiet(e)</u>: <i>Bau</i>\n"
       "<br><b>1.1. </b><b>house</b>\n"
       "<br><b>1.2. </b><b>home</b>\n"
       "<br><b>2. </b> (Britisches Englisch)<font color=\"#0000c8\">Substantiv</font>, <i>die; "
       "Pl.: Hausen</i>,\n"
       "<br><u>Sachgebiet(e)</u>: <i>Bau</i>\n"
       "<br><b>2.1. </b><b>firm</b>\n"
       "<br><b>3. </b> (Britisches Englisch)<font color=\"#0000c8\">Substantiv</font>, <i>die; "
       "Pl.: Hausen</i>,\n"
       "<br><u>Sachgebiet(e)</u>: <i>Bau</i>\n"
       "<br><b>3.1. </b><b>building</b>"},
      {"HTML file renderer", 0x0,
       "<b>Haus</b>\n"
       "<br><b>1. </b><font color=\"#007138\">Aktives Wörterbuch</font>\n"
       "<br><font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: Hausen</i>\n"
       "<br><b>1.1. </b><b>house</b>\n"
       "<br><b>1.2. </b><b>home</b>\n"
       "<br><b>2. </b><font color=\"#007138\">Technik.lxd</font>\n"
       "<br> (Britisches Englisch)<font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: "
       "Hausen</i>,\n"
       "<br><u>Sachgebiet(e)</u>: <i>Bau</i>\n"
       "<br><b>2.1. </b><b>firm</b>\n"
       "<br><b>3. </b><font color=\"#007138\">Systemwörterbuch</font>\n"
       "<br> (Britisches Englisch)<font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: "
       "Hausen</i>,\n"
       "<br><u>Sachgebiet(e)</u>: <i>Bau</i>\n"
       "<br><b>3.1. </b><b>building</b>"},
  };
  const auto entry = Haus();
  for (const Case& c : cases)
    EXPECT_EQ(Html(*entry, c.flags, 0xffff, 0xffff), c.expected) << c.caller;
}

TEST_F(RenderWords, InTheEntryEditorOnlyTheActiveDictionaryHasFields) {
  const auto entry = Haus();
  const std::string out = Render(*entry, 0x11, 0xffdf, 0xffff);
  // The active sense: number, description, translations with their fields.
  EXPECT_EQ(out.rfind("~ >0<b>{1:Haus}</b>|>0<b>{2:1. }</b>", 0), 0u) << out;
  EXPECT_NE(out.find("<b>{6:house}</b>"), std::string::npos) << out;
  EXPECT_NE(out.find("<b>{11:home}</b>"), std::string::npos) << out;
  // The others: dictionary lines, no fields, no source subject areas (mask 0xffdf).
  const std::size_t others = out.find("|>0<b>2. </b>");
  ASSERT_NE(others, std::string::npos) << out;
  EXPECT_EQ(out.substr(others),
            "|>0<b>2. </b>[387100:Technik.lxd]| (Britisches Englisch)[C80000:Substantiv], <i>die; "
            "Pl.: Hausen</i>"
            "|>1<b>2.1. </b><b>firm</b>"
            "|>0<b>3. </b>[387100:Systemwörterbuch]| (Britisches Englisch)[C80000:Substantiv], "
            "<i>die; Pl.: Hausen</i>"
            "|>1<b>3.1. </b><b>building</b>");
  for (int i : {1, 2}) {
    CEditSense& sense = *SenseAt(*entry, i);
    const CEditWord* source = sense.m_pSourceEditWord;
    const CEditWord* target = TranslationAt(sense, 0)->m_pTargetEditWord;
    for (const CEditWord* word : {source, target}) {
      EXPECT_EQ(word->m_HeadwordFieldId, 0) << i;
      EXPECT_EQ(word->m_RegionFieldId, 0) << i;
      EXPECT_EQ(word->m_SubjectAreaFieldId, 0) << i;
      EXPECT_EQ(word->m_DescriptionFieldId, 0) << i;
    }
  }
}

TEST_F(RenderWords, ATranslationReadingZeroIsLeftOut) {
  const auto entry = Build("Haus", {{0, kNoun, {"house", "0", "home"}}});
  EXPECT_EQ(Html(*entry, 0x4, 0x3, 0x3),
            "<b>Haus</b>\n<br><b>1. </b>\n<br><b>1.1. </b><b>house</b>\n"
            "<br><b>1.2. </b><b>home</b>");
}

}  // namespace
