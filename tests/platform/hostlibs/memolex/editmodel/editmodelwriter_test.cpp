// The entry-XML builder with parlora's writer made of the edit model, on entries stored through
// the engine, and its document turned into the entry page by the entry display's sheets.

#include "apps/parlora/entrywriter/editmodelwriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "display/xmlhelpers.h"
#include "platform/win/codepage.h"
#include "tests/editing/model/modeltestsupport.h"
#include "tests/platform/hostlibs/memolex/memolex_fixture.h"

namespace {

using entrywriter::EditModelEntry;
using memolextest::ListOf;
using memolextest::Parsed;
using memolextest::UnknownWords;
using modeltest::kGermanEnglish;

// Stores entries through the engine, has XMLBuild turn them into a document with EditModelEntry as
// the installed writer, and checks the result at two stages. Parsed asks XPath questions of the
// XML itself, and XMLHelpers turns the same XML into the HTML page whose links and texts are then
// looked up. The fixture must install the writer before a build, and XMLSetUp must come before
// XMLBuild because its arguments decide where the words are looked for.
constexpr int kNoun = 1;
constexpr int kVerb = 3;
constexpr int kAccusativeObject = 2;

class EditModelWriterTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    modeltest::ModelTest::SetUp();
    // The setter hands back the writer installed before, which TearDown puts back so that later
    // tests in the process do not run with this one.
    previous_ = MemolexSetEntryWriter(&EditModelEntry);
    // A noun with two translations, and a verb whose source word takes an object.
    Plant(kGermanEnglish, 0, "Bank", {{kNoun, "bench"}, {kNoun, "bank"}});
    PlantVerbWithObject("waschen", "wash");
  }
  void TearDown() override {
    MemolexSetEntryWriter(previous_);
    modeltest::ModelTest::TearDown();
  }

  // Builds the sense in memory first and stores it last, so the object slot and the base forms are
  // part of what is written. A failed ASSERT leaves only this helper, not the test that follows
  // SetUp.
  void PlantVerbWithObject(const char* headword, const char* translation) {
    int source = 0;
    int target = 0;
    CLemma lemma(kGermanEnglish, const_cast<char*>(headword));
    lemma.GetLanguages(source, target);
    // Gives the position of the new sense, or a negative number on failure, so it is checked
    // before GetSense uses it.
    const int at = lemma.AddSense(0, source, target, kVerb, translation, "");
    ASSERT_GE(at, 0);
    CSense* sense = lemma.GetSense(at);
    sense->m_pWord->m_BaseForm = lemma.m_Headword;
    ASSERT_NE(sense->m_pWord->AddSlot(kAccusativeObject, 0, "", "n", "", "", -1), nullptr);
    // Does for the word of each translation what was done above for the source word.
    for (int t = 0; t < sense->m_Transfers.GetSize(); ++t)
      sense->Transfer(t)->m_pWord->m_BaseForm = sense->Transfer(t)->m_pWord->m_Lemma;
    ASSERT_EQ(sense->Store(const_cast<char*>(headword)), 0);
  }

  CString Build(const std::vector<std::string>& words) {
    // The 66 is the one argument that differs from the selector test, which passes 63 and finds
    // none of the planted words.
    XMLSetUp(0, kGermanEnglish, 0xffffff, 0xffffff, static_cast<int>(handle_), 66, 1, 0);
    CStringList list;
    CString xml;
    // Zero is expected for unknown words too: they are reported through the unknown list and not
    // as a failure.
    EXPECT_EQ(XMLBuild(&ListOf(list, words), &xml), 0);
    return xml;
  }

 private:
  MemolexEntryWriter previous_;
};

TEST_F(EditModelWriterTest, StoredEntriesBecomeTheDocumentAndMissingWordsAreUnknown) {
  // The missing word stands between the two stored ones, which shows that it leaves no empty entry
  // and that the others keep the order asked for.
  const CString xml = Build({"waschen", "gibtsnicht", "Bank"});
  const Parsed doc(xml);
  ASSERT_TRUE(doc.Ok()) << xml.str();
  EXPECT_EQ(doc.Number("count(/dict/entry)"), 2) << xml.str();
  EXPECT_EQ(doc.Text("/dict/entry[1]/sourcelemma"), "waschen");
  EXPECT_EQ(doc.Text("/dict/entry[2]/sourcelemma"), "Bank");
  EXPECT_EQ(doc.Text("/dict/entry[1]/@transdir"), "0-1");
  EXPECT_EQ(UnknownWords(), std::vector<std::string>{"gibtsnicht"});

  // Every sense has its sid and number, every translation its lemma and number.
  EXPECT_EQ(doc.Number("count(//sense[not(@sid) or not(entryid)])"), 0) << xml.str();
  // Counts the translations that break the rule. That would also be 0 with no translations at all,
  // so the counts below show that there are some.
  EXPECT_EQ(doc.Number("count(//trans[not(targetlemma) or not(entryid)])"), 0) << xml.str();
  // Bank: two senses of one translation each.
  EXPECT_EQ(doc.Number("count(/dict/entry[2]/sense)"), 2) << xml.str();
  EXPECT_EQ(doc.Number("count(/dict/entry[2]/sense/trans/targetlemma)"), 2) << xml.str();
  EXPECT_EQ(doc.Number("count(/dict/entry[2]/sense/pos)"), 2) << xml.str();
  EXPECT_EQ(doc.Number("count(/dict/entry[2]/sense/trans/targetlemma[. = 'bench'])"), 1);
  EXPECT_EQ(doc.Text("/dict/entry[1]/sense/trans/targetlemma"), "wash");

  // The verb's object is its complement frame; the noun has none.
  EXPECT_EQ(doc.Number("count(/dict/entry[1]/sense/vsyntax/extended/slot)"), 1) << xml.str();
  EXPECT_NE(doc.Text("/dict/entry[1]/sense/vsyntax/extended/slot"), "");
  EXPECT_EQ(doc.Number("count(/dict/entry[2]//vsyntax)"), 0) << xml.str();
}

TEST_F(EditModelWriterTest, TheSelectorOfTheSetUpChoosesTheDictionaries) {
  // The entries lie in the active dictionary (0): the system dictionary alone holds none.
  XMLSetUp(0, kGermanEnglish, 0xffffff, 0xffffff, static_cast<int>(handle_), 63, 1, 0);
  CStringList list;
  // Text from before the call, to show that a build without any entry empties the result.
  CString xml("left over");
  EXPECT_EQ(XMLBuild(&ListOf(list, {"Bank", "waschen"}), &xml), 0);
  EXPECT_EQ(xml, "");
  EXPECT_EQ(UnknownWords(), (std::vector<std::string>{"Bank", "waschen"}));
}

std::vector<std::string> Links(const CString& html) {
  std::vector<std::string> links;
  // The iterator refers to both the string and the expression, so each needs a name that lives as
  // long as the loop.
  const std::string text = html.str();
  const std::regex href("href=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator();
       ++it) {
    links.push_back((*it)[1]);
  }
  return links;
}

// Compares whole links, so an id that is merely the start of a longer one does not count.
bool Has(const std::vector<std::string>& links, const std::string& link) {
  return std::find(links.begin(), links.end(), link) != links.end();
}

TEST_F(EditModelWriterTest, TheEntryDisplayTurnsTheDocumentIntoItsPage) {
  const CString xml = Build({"waschen"});
  ASSERT_FALSE(xml.IsEmpty());
  const Parsed doc(xml);
  // The ids are read from the document because the engine assigns them; the expected links are
  // then put together from them.
  const std::string sid = doc.Text("/dict/entry/sense/@sid");
  const std::string entryid = doc.Text("/dict/entry/sense/entryid");
  const std::string tid = doc.Text("/dict/entry/sense/trans/@tid");
  ASSERT_FALSE(sid.empty());

  XMLHelpers helpers;
  helpers.XMLEntry(xml);
  helpers.SetFontSize(6);
  CString unused;
  EXPECT_EQ(helpers.XML2HTML(CString(), unused), 0);
  // The page is read from m_html, not from the string passed to XML2HTML.
  ASSERT_FALSE(helpers.m_html.IsEmpty());
  const auto links = Links(helpers.m_html);
  EXPECT_TRUE(Has(links, "S" + sid + "/" + entryid)) << helpers.m_html.str();
  // The tid follows the prefix T1 directly, so a tid of -1- gives T1-1-.
  EXPECT_TRUE(Has(links, "T1" + tid)) << helpers.m_html.str();
  EXPECT_TRUE(Has(links, "//syntaxComplex/" + entryid)) << helpers.m_html.str();
  EXPECT_NE(helpers.m_html.Find("wash"), -1);

  // The questions the look-up window asks of the same entry.
  EXPECT_EQ(helpers.getNrOfTranslations(CString(sid)), 1);
  EXPECT_FALSE(helpers.getPOS(CString(sid)).IsEmpty());
  CString frame;
  CString id(entryid);
  helpers.getSlotframe(frame, id);
  // Parsed gives UTF-8 while the frame is searched as Windows-1252, so a slot text with an umlaut
  // would not match without the conversion.
  const std::string slot = win::Utf8ToCp1252(doc.Text("/dict/entry/sense/vsyntax/extended/slot"));
  EXPECT_NE(frame.Find("class=\"frame\""), -1) << frame.str();
  EXPECT_NE(frame.Find(slot.c_str()), -1) << frame.str() << " / " << slot;
}

TEST_F(EditModelWriterTest, AnEntryOfEachPartOfTheDocumentIsShown) {
  XMLHelpers helpers;
  // Both entries go in as one document, and a word from each must show up on the page.
  helpers.XMLEntry(Build({"Bank", "waschen"}));
  helpers.SetFontSize(8);
  CString unused;
  helpers.XML2HTML(CString(), unused);
  EXPECT_NE(helpers.m_html.Find("bench"), -1);
  EXPECT_NE(helpers.m_html.Find("wash"), -1);
  EXPECT_EQ(helpers.collapseTranslations(), 3);  // two senses of Bank, one of waschen
}

}  // namespace
