// The entry XML of the entry, sense and translation views: the headword, which senses and
// translations are written and in which order, their numbers and ids, and the dictionary
// name of the terminology editions. Entries are made in memory through the edit model on
// a fresh dictionary.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "tests/editing/model/modeltestsupport.h"
#include "xmlwritertest.h"

namespace xmlwriter {
namespace {

using modeltest::kGermanEnglish;

constexpr int kNumbers = kShowHeadword | kShowNumber;

class EntryXml : public modeltest::ModelTest {
 protected:
  // A new entry of the headword with one noun sense of dictionary 0 and its translation.
  std::unique_ptr<CEditLemma> NewEntry(const char* headword, const char* translation) {
    int result = -1;
    auto entry = Open(kGermanEnglish, 0, headword, &result);
    EXPECT_EQ(result, 80);
    EXPECT_NE(AddSense(*entry, 0, 1, translation), nullptr);
    return entry;
  }
  static CEditSense* AddSense(CEditLemma& entry, int dictionary, int pos, const char* translation) {
    return entry.AddSense(dictionary, 0, 1, pos, translation, "", "", 0, "", "");
  }
  static CEditTStruct* Translation(CEditSense& sense, int index) {
    return static_cast<CEditTStruct*>(sense.m_Translations.GetAt(index));
  }
  static CEditTStruct* AddTranslation(CEditSense& sense, const char* text) {
    return sense.AddTransfer(1, sense.GetPos(), text, "", 0, "");
  }

  // Puts a source edit word fed by the hooks in the sense's place; the target words follow.
  static void FeedSource(CEditSense& sense, const Hooks& hooks) {
    std::unique_ptr<CEditWord> fed = MakeEditWord(hooks, sense.m_pSense->m_pWord);
    for (int i = 0; i < sense.m_Translations.GetSize(); ++i) {
      if (CEditWord* target = Translation(sense, i)->m_pTargetEditWord)
        target->m_pSourceEditWord = fed.get();
    }
    delete sense.m_pSourceEditWord;
    sense.m_pSourceEditWord = fed.release();
  }

  // The values of the elements of that name, in document order, of well-formed XML.
  static std::vector<std::string> Values(const CString& xml, const std::string& name) {
    EXPECT_TRUE(WellFormed(xml));
    std::vector<std::string> out;
    const std::string text = U(xml);
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
      at += open.size();
      out.push_back(text.substr(at, text.find(close, at) - at));
    }
    return out;
  }
  static std::vector<std::string> Tids(const CString& xml) {
    std::vector<std::string> out;
    const std::string text = U(xml);
    const std::string open = "<trans tid=\"";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
      at += open.size();
      out.push_back(text.substr(at, text.find('"', at) - at));
    }
    return out;
  }
};

using Texts = std::vector<std::string>;

TEST_F(EntryXml, AnEntryWithTwoSensesByteForByte) {
  const auto entry = NewEntry("Tisch", "table");
  CEditSense* noun = modeltest::ViewAt(*entry, 0);
  ASSERT_NE(AddTranslation(*noun, "desk"), nullptr);
  CEditSense* verb = AddSense(*entry, 0, 3, "lay");
  ASSERT_NE(verb, nullptr);
  std::strcpy(noun->m_pSense->m_pWord->m_PartReference, "Tisch.1");
  std::strcpy(verb->m_pSense->m_pWord->m_PartReference, "12");
  const int nounAt = entry->m_Senses.GetItemIndex(noun);
  const int verbAt = entry->m_Senses.GetItemIndex(verb);
  ASSERT_LT(nounAt, verbAt);

  EXPECT_EQ(U(entry->ToXml(0, kNumbers, kNumbers, 0)),
            "<sourcelemma>Tisch</sourcelemma>\n"
            "<sense sid=\"Tisch.1\">\n<entryid>1</entryid>\n"
            "<trans tid=\"-f0-\">\n<entryid>1.1</entryid>\n<targetlemma>table</targetlemma>\n"
            "</trans>\n"
            "<trans tid=\"-f1-\">\n<entryid>1.2</entryid>\n<targetlemma>desk</targetlemma>\n"
            "</trans>\n"
            "</sense>\n"
            "<sense sid=\"12\">\n<entryid>2</entryid>\n"
            "<trans tid=\"-f0-\">\n<entryid>2.1</entryid>\n<targetlemma>lay</targetlemma>\n"
            "</trans>\n"
            "</sense>\n");
}

TEST_F(EntryXml, MasksDecideWhetherSensesAndTranslationsAreWritten) {
  const auto entry = NewEntry("Tisch", "table");
  modeltest::ViewAt(*entry, 0)->m_pSense->m_pWord->m_Region = 4;
  struct Case {
    int sourceMask;
    int targetMask;
    const char* expected;
  };
  const Case cases[] = {
      // Only the headword with the entry-level region.
      {1, 0, "<sourcelemma>Tisch</sourcelemma>\n<region>(Österreich)</region>\n"},
      {0, 0, "<sourcelemma>Tisch</sourcelemma>\n<region>(Österreich)</region>\n"},
      // A sense without number and without translations.
      {kShowHeadword | kShowSyntax, 0,
       "<sourcelemma>Tisch</sourcelemma>\n<region>(Österreich)</region>\n<sense sid=\"\">\n"
       "</sense>\n"},
      // The number needs more than the number bit, which it is.
      {kShowNumber, 0,
       "<sourcelemma>Tisch</sourcelemma>\n<region>(Österreich)</region>\n<sense sid=\"\">\n"
       "<entryid>1</entryid>\n</sense>\n"},
      // Translations without their numbers.
      {1, kShowHeadword,
       "<sourcelemma>Tisch</sourcelemma>\n<region>(Österreich)</region>\n<sense sid=\"\">\n"
       "<trans tid=\"-f0-\">\n<targetlemma>table</targetlemma>\n</trans>\n</sense>\n"},
      // Every bit, as unsigned: the region of the source word follows the sense number.
      {-1, kShowNumber,
       "<sourcelemma>Tisch</sourcelemma>\n<region>(Österreich)</region>\n<sense sid=\"\">\n"
       "<entryid>1</entryid>\n<region>(Österreich)</region>\n<pos>Substantiv</pos>\n"
       "<flex><gender>die</gender><plural>Pl.: Tischen</plural></flex>\n"
       "<trans tid=\"-f0-\">\n<entryid>1.1</entryid>\n</trans>\n</sense>\n"},
  };
  for (const Case& c : cases) {
    const CString xml = entry->ToXml(0, c.sourceMask, c.targetMask, 0);
    EXPECT_EQ(U(xml), c.expected) << c.sourceMask << " " << c.targetMask;
    EXPECT_TRUE(WellFormed(xml));
  }
  // On the target side the headword is a target lemma.
  EXPECT_EQ(U(entry->ToXml(kRenderTarget, 1, 0, 0)),
            "<targetlemma>Tisch</targetlemma>\n<region>(Österreich)</region>\n");
}

TEST_F(EntryXml, SensesThatCountAndTheirNumbers) {
  const auto entry = NewEntry("Tisch", "table");
  CEditSense* first = modeltest::ViewAt(*entry, 0);
  CEditSense* second = AddSense(*entry, 1, 1, "bench");
  CEditSense* third = AddSense(*entry, 0, 4, "flat");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  const auto entryIds = [&](int flags) {
    return Values(entry->ToXml(flags, kNumbers, 0, 0), "entryid");
  };
  const auto senseCount = [&](int flags) {
    return static_cast<int>(
        Values(entry->ToXml(flags, kNumbers, kNumbers, 0), "targetlemma").size());
  };
  EXPECT_EQ(entryIds(0), (Texts{"1", "2", "3"}));
  EXPECT_EQ(senseCount(0), 3);
  // Only the active dictionary's senses with 0x80.
  EXPECT_EQ(senseCount(kRenderActiveOnly), 2);
  EXPECT_EQ(entryIds(kRenderActiveOnly), (Texts{"1", "2"}));
  // Deleted, new-and-deleted and part of speech 24 do not count; the numbers close up.
  first->m_EditState = kStateDeleted;
  EXPECT_EQ(entryIds(0), (Texts{"1", "2"}));
  first->m_EditState = kStateNewDeleted;
  EXPECT_EQ(entryIds(0), (Texts{"1", "2"}));
  first->m_EditState = kStateChanged;
  CEditSense* hidden = AddSense(*entry, 0, 24, "x");
  ASSERT_NE(hidden, nullptr);
  ASSERT_EQ(hidden->GetPos(), 24);
  EXPECT_EQ(entryIds(0), (Texts{"1", "2", "3"}));
}

TEST_F(EntryXml, TheFirstCountingSenseGivesTheEntryLevelLabel) {
  const auto entry = NewEntry("Tisch", "table");
  CEditSense* first = modeltest::ViewAt(*entry, 0);
  CEditSense* second = AddSense(*entry, 0, 4, "flat");
  ASSERT_NE(second, nullptr);
  const int firstAt = entry->m_Senses.GetItemIndex(first);
  CEditSense* front = firstAt == 0 ? first : second;
  CEditSense* back = firstAt == 0 ? second : first;
  const Hooks variant{.variant = "alt & neu"};
  const Hooks none{};
  FeedSource(*front, none);
  FeedSource(*back, variant);
  back->m_pSense->m_pWord->m_UsageOption = 1;
  back->m_pSense->m_pWord->m_Region = 1;

  // The front sense has neither: the back one's label, an element without a line end.
  EXPECT_EQ(U(entry->ToXml(0, 1, 0, 0)),
            "<sourcelemma>Tisch</sourcelemma>\n<ortho>(alt &amp; neu)</ortho>");
  // A region of the front sense ends the search.
  front->m_pSense->m_pWord->m_Region = 2;
  EXPECT_EQ(U(entry->ToXml(0, 1, 0, 0)),
            "<sourcelemma>Tisch</sourcelemma>\n<region>(Amerikanisches Englisch)</region>\n");
  // A deleted sense is passed over.
  front->m_EditState = kStateDeleted;
  EXPECT_EQ(U(entry->ToXml(0, 1, 0, 10000)),
            "<sourcelemma>Tisch</sourcelemma>\n<ortho>(alt &amp; neu)</ortho>");
  back->m_pSense->m_pWord->m_UsageOption = 0;
  EXPECT_EQ(U(entry->ToXml(0, 1, 0, 10000)),
            "<sourcelemma>Tisch</sourcelemma>\n<region>(British English)</region>\n");
  EXPECT_TRUE(WellFormed(entry->ToXml(0, -1, -1, 0)));
}

TEST_F(EntryXml, TranslationsGoInTheirOrderSkippingTheOnesNotShown) {
  const auto entry = NewEntry("Tisch", "a");
  CEditSense* sense = modeltest::ViewAt(*entry, 0);
  for (const char* text : {"b", "c", "d", "e", "0", "f"})
    ASSERT_NE(AddTranslation(*sense, text), nullptr);
  Translation(*sense, 1)->m_EditState = kStateDeleted;     // b
  Translation(*sense, 2)->m_EditState = kStateNewDeleted;  // c
  Translation(*sense, 3)->m_EditState = kStateMerged;      // d
  const CString xml = sense->ToXml(0, 0, 0, kNumbers, 0, 0);
  EXPECT_EQ(Values(xml, "targetlemma"), (Texts{"a", "e", "f"}));
  EXPECT_EQ(Values(xml, "entryid"), (Texts{"1.1", "1.2", "1.3"}));
  EXPECT_EQ(Tids(xml), (Texts{"-f0-", "-f1-", "-f2-"}));
  // Without the target mask no translation at all.
  EXPECT_TRUE(Tids(sense->ToXml(0, 0, kNumbers, 0, 0, 0)).empty());
  // The sense index numbers the translations of the sense.
  EXPECT_EQ(Values(sense->ToXml(4, 0, 0, kNumbers, 0, 0), "entryid"), (Texts{"5.1", "5.2", "5.3"}));
}

TEST_F(EntryXml, TheSenseIdTheNumberAndTheDictionaryName) {
  const auto entry = NewEntry("Tisch", "table");
  CEditSense* sense = modeltest::ViewAt(*entry, 0);
  std::strcpy(sense->m_pSense->m_pWord->m_PartReference, "a<\"b\"&");
  sense->m_pSense->m_FileName = "Recht & Steuern.lxd";
  struct Case {
    int edition;
    int flags;
    int sourceMask;
    const char* expected;
  };
  const char* open = "<sense sid=\"a&lt;&quot;b&quot;&amp;\">\n";
  const Case cases[] = {
      {0, 0, kNumbers, "<entryid>1</entryid>\n"},
      {11, 0, kNumbers, "<entryid>1</entryid>\n<termdbname>Recht &amp; Steuern.lxd</termdbname>\n"},
      {12, 0, kShowSyntax, "<termdbname>Recht &amp; Steuern.lxd</termdbname>\n"},
      {12, kRenderNoDictLine, kNumbers, "<entryid>1</entryid>\n"},
      {10, 0, kNumbers, "<entryid>1</entryid>\n"},
      {11, 0, kShowNumber,
       "<entryid>1</entryid>\n<termdbname>Recht &amp; Steuern.lxd</termdbname>\n"},
      {11, 0, kShowHeadword, "<termdbname>Recht &amp; Steuern.lxd</termdbname>\n"},
  };
  for (const Case& c : cases) {
    sense->m_Edition = c.edition;
    EXPECT_EQ(U(sense->ToXml(0, c.flags, c.sourceMask, 0, 0, 0)),
              std::string(open) + c.expected + "</sense>\n")
        << c.edition << " " << c.flags << " " << c.sourceMask;
  }
  EXPECT_TRUE(WellFormed(sense->ToXml(0, 0, -1, -1, 0, 0)));
}

TEST_F(EntryXml, TranslationIds) {
  const auto entry = NewEntry("Tisch", "table");
  CEditTStruct* translation = Translation(*modeltest::ViewAt(*entry, 0), 0);
  const auto handle = GetTransHandle();
  ASSERT_NE(static_cast<int>(handle), 63);
  struct Case {
    const char* tid;
    int sequence;
    bool handle63;
    int pair;
    const char* expected;
  };
  const Case cases[] = {
      {"m<1>", 17, false, 0, "-m&lt;1&gt;-"},  // a stored id text wins
      {"", 17, false, 0, "-17-"},
      {"", -5, false, 5, "--5-"},
      {"", 17, false, 9, "-f3-"},
      {"", 17, false, 10, "-f3-"},
      {"", 0, false, 0, "-f3-"},
      // The handle is compared with 63 as it always was, though it reads like the
      // dictionary number of the system dictionary.
      {"", 0, true, 0, "-0-"},
      {"", 0, true, 9, "-f3-"},
  };
  for (const Case& c : cases) {
    translation->m_TidText = c.tid;
    translation->m_pTransfer->m_TransferPart.sequence = static_cast<std::int16_t>(c.sequence);
    SetTransHandle(c.handle63 ? static_cast<TransHandleType>(63) : handle);
    const CString xml = translation->ToXml(0, 3, 1, 0, 0, 0, 0, c.pair);
    SetTransHandle(handle);
    EXPECT_EQ(Tids(xml), Texts{c.expected}) << c.tid << " " << c.sequence << " " << c.pair;
  }
}

TEST_F(EntryXml, ATranslationWritesItsTargetWordOnTheTargetSide) {
  const auto entry = NewEntry("Tisch", "table");
  CEditTStruct* translation = Translation(*modeltest::ViewAt(*entry, 0), 0);
  translation->m_pTransfer->m_pWord->m_Region = 2;
  EXPECT_EQ(U(translation->ToXml(1, 2, 1, 0, 0, kNumbers | kShowRegion, 10000, 0)),
            "<trans tid=\"-f2-\">\n<entryid>2.3</entryid>\n<targetlemma>table</targetlemma>\n"
            "<region>(American English)</region>\n</trans>\n");
  // The source mask does not reach the target word.
  EXPECT_EQ(U(translation->ToXml(0, 0, 1, 0, kShowRegion, kShowHeadword, 0, 0)),
            "<trans tid=\"-f0-\">\n<targetlemma>table</targetlemma>\n</trans>\n");
  // A translation whose text is "0" keeps only its element.
  translation->SetLemmaText("0");
  EXPECT_EQ(U(translation->ToXml(0, 0, 1, 0, 0, kNumbers, 0, 0)),
            "<trans tid=\"-f0-\">\n</trans>\n");
}

TEST_F(EntryXml, StartTagsEscapeTheirAttribute) {
  const auto entry = NewEntry("Tisch", "table");
  EXPECT_EQ(entry->XmlStartTag("entry", 0, "transdir", "0"), "<entry transdir=\"0\">");
  EXPECT_EQ(entry->XmlStartTag("x", 0, "a", "<\"&'>"), "<x a=\"&lt;&quot;&amp;&apos;&gt;\">");
  EXPECT_EQ(entry->XmlStartTag("entry", 1, "transdir", "0"), "</entry>");
}

// Markup in every text of an entry: the plain export of the entry is well-formed XML and
// gives the texts back.
TEST_F(EntryXml, TheExportOfAnEntryWithMarkupParses) {
  const char* nasty = "R&D <\"x\"> 'y' ]]>";
  int result = -1;
  const auto entry = Open(kGermanEnglish, 0, nasty, &result);
  CEditSense* sense = entry->AddSense(0, 0, 1, 1, nasty, nasty, "a*b\n<c>\n", 0, "", "");
  ASSERT_NE(sense, nullptr);
  ASSERT_NE(AddTranslation(*sense, nasty), nullptr);
  CWord* word = sense->m_pSense->m_pWord;
  word->m_SemTypes.Add(new CStringElement(nasty));
  word->m_Region = 3;
  std::strcpy(word->m_PartReference, "<&>");
  Translation(*sense, 1)->m_TidText = "\"'";
  const CString xml = entry->ExportXML(nullptr, nullptr, "", 0, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
  const Reading reading = Read(xml.str());
  ASSERT_TRUE(reading.wellFormed) << reading.error << "\n" << U(xml);
  EXPECT_EQ(reading.names, Texts{"entry"});
  EXPECT_EQ(xml.Left(21), "<entry transdir=\"0\">\n");
  EXPECT_EQ(xml.Right(9), "</entry>\n");
  // Each text comes back through the XML reader.
  const std::string escaped = "R&amp;D &lt;&quot;x&quot;&gt; &apos;y&apos; ]]&gt;";
  const std::string text = xml.str();
  EXPECT_NE(text.find("<sourcelemma>" + escaped + "</sourcelemma>"), std::string::npos) << text;
  EXPECT_NE(text.find("<targetlemma>" + escaped + "</targetlemma>"), std::string::npos) << text;
  EXPECT_NE(text.find("<semtype>" + escaped + "</semtype>"), std::string::npos) << text;
  EXPECT_NE(text.find("<sense sid=\"&lt;&amp;&gt;\">"), std::string::npos) << text;
}

}  // namespace
}  // namespace xmlwriter
