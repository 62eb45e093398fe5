// Spanish translations through the generic edit words the library registers for Spanish: a
// translation of any part of speech, of one word or several, is shown, stored and loaded
// as typed, and a noun is a noun (its label, its copy), not the proper noun the generic
// noun class stores a headword as.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editwordrows.h"
#include "editing/spanisheditwords.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "tests/editing/model/modeltestsupport.h"

namespace spanishtranslations {
namespace {

constexpr int kGermanSpanish = 9;
constexpr int kGerman = 0;
constexpr int kSpanish = 2;
constexpr int kEveryField = 0xffff;

struct Typed {
  int pos;
  const char* headword;
  const char* translation;  // Windows-1252
  const char* label;        // the XML's part of speech of the translation
};

constexpr Typed kTyped[] = {
    {1, "Haus", "casa", "Substantiv"},           {1, "Landhaus", "casa de campo", "Substantiv"},
    {2, "Spanien", "Espa\xf1\x61", "Eigenname"}, {3, "laufen", "correr", "Verb"},
    {3, "umdrehen", "dar la vuelta", "Verb"},    {3, "waschen", "lavarse las manos", "Verb"},
    {4, "schnell", "r\xe1pido", "Adjektiv"},     {4, "sehr gut", "muy bien", "Adjektiv"},
    {5, "gern", "con gusto", "Adverb"},
};

class SpanishTranslations : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    modeltest::ModelTest::SetUp();
    previous_ = GetEditWordRow(kSpanish);
    InstallSpanishEditWords();
  }
  void TearDown() override {
    SetEditWordRow(kSpanish, previous_);
    modeltest::ModelTest::TearDown();
  }

  static std::string Text(CEditTStruct* view) {
    CString out;
    return view->getTranslation(out).str();
  }
  static std::string Label(CEditTStruct* view, int pos) {
    const CString xml = view->ToXml(0, 0, pos, 0, kEveryField, kEveryField, 0, kGermanSpanish);
    const std::string text = xml.str();
    const std::size_t from = text.find("<pos>");
    const std::size_t to = text.find("</pos>");
    return from == std::string::npos || to == std::string::npos
               ? ""
               : text.substr(from + 5, to - from - 5);
  }

 private:
  EditWordRow previous_;
};

TEST_F(SpanishTranslations, EachIsShownStoredAndLoadedAsTyped) {
  for (const Typed& t : kTyped) {
    SCOPED_TRACE(t.translation);
    {
      CLemma lemma(kGermanSpanish, const_cast<char*>(t.headword));
      const int at = lemma.AddSense(0, kGerman, kSpanish, t.pos, t.translation, "");
      ASSERT_GE(at, 0);
      CEditSense view(lemma.GetSense(at), t.headword, kStateNew);
      CString prepared;
      view.PrepareNewSense(prepared);
      CEditTStruct* typed = view.GetTransfer(0);
      ASSERT_NE(typed, nullptr);
      ASSERT_NE(typed->m_pTargetEditWord, nullptr);
      EXPECT_EQ(Text(typed), t.translation);
      EXPECT_EQ(Label(typed, t.pos), t.label);
      ASSERT_EQ(view.Store(const_cast<char*>(t.headword)), 0);
    }
    CLemma stored(kGermanSpanish, const_cast<char*>(t.headword));
    ASSERT_EQ(stored.Load(0), 0);
    ASSERT_EQ(stored.m_Senses.GetSize(), 1);
    CEditSense loaded(stored.GetSense(0), t.headword, kStateLoaded);
    ASSERT_EQ(loaded.m_Translations.GetSize(), 1);
    CEditTStruct* back = loaded.GetTransfer(0);
    EXPECT_EQ(Text(back), t.translation);
    EXPECT_EQ(Label(back, t.pos), t.label);
    // A copy (to another sense, a merge) is the same kind of word.
    CEditTStruct* copy = loaded.AddTransferCopy(back);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Text(copy), t.translation);
    EXPECT_EQ(Label(copy, t.pos), t.label);
  }
}

}  // namespace
}  // namespace spanishtranslations
