// Every place that judges whether a translation has subject areas agrees with what the
// readers show: a key the dictionaries list is an area, a key whose area another process
// removed is none. The removal comes through a second session on the same file after this
// session read its list, so a place that kept the list from before would still count it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/editing/views/viewstestsupport.h"

namespace viewstest {
namespace {

constexpr int kEveryField = 0xffff;

class ShownAreas : public ViewsTest {
 protected:
  // Another process's Save of the area dialog: key is no longer in the active list.
  void RemoveElsewhere(const char* key) {
    long other = 0;
    ASSERT_EQ(LexCreateSession(&other), 0);
    const std::string path = temp_.Native("user.lxd");
    ASSERT_EQ(LexAttachDictionary(other, 0, path.c_str(), LEX_OPEN_WRITE), 0);
    SGList* base = nullptr;
    ASSERT_EQ(DictGetSGList(other, 0, &base), 0);
    SGList* wanted = nullptr;
    ASSERT_EQ(DictGetSGList(other, 0, &wanted), 0);
    ASSERT_EQ(RemoveEntrySG(wanted, key), LEX_OK);
    EXPECT_EQ(DictChangeSGList(other, 0, base, wanted), 0);
    FreeSGList(base);
    FreeSGList(wanted);
    LexCloseSession(other);
  }
};

// What a place makes of a new sense: maison (marked as given) and logis, whose only
// subject area is the area under test. True when the place counts logis as having areas.
struct Place {
  const char* name;
  bool maisonMarked;  // maison carries the listed area Recht
  std::function<bool(Entry&, const char* headword)> countsAnArea;
};

bool XmlNamesArea(CEditTStruct* view) {
  if (view == nullptr) return false;
  const CString xml = view->ToXml(0, 1, 1, 0, kEveryField, kEveryField, 0, kGermanFrench);
  return xml.Find("<subjarea>") >= 0;
}

TEST_F(ShownAreas, EveryPlaceCountsOnlyTheAreasTheDictionariesStillList) {
  const std::vector<Place> places = {
      {"the entry XML of the translation", false,
       [](Entry& e, const char*) { return XmlNamesArea(e.at(1)); }},
      // Two translations without areas make the Save ask its question.
      {"the Save's question", false,
       [](Entry& e, const char*) { return e.view->HasAmbiguousTranslations() == 0; }},
      // The source word takes the union of the areas only when every translation has some.
      {"the source's areas a store gives", true,
       [](Entry& e, const char* headword) {
         if (e.view->Store(const_cast<char*>(headword)) != 0) return false;
         return e.sense().m_pWord->m_SubjectAreas.GetSize() > 0;
       }},
      // Translations with areas go before those without; those without keep their order.
      {"the order a store gives", false,
       [](Entry& e, const char* headword) {
         if (e.view->Store(const_cast<char*>(headword)) != 0) return false;
         return Texts(*e.view) == std::vector<std::string>{"logis", "maison"};
       }},
  };
  struct Key {
    const char* name;
    bool removed;
  };
  int row = 0;
  for (const Key& key : {Key{"listed", false}, Key{"removed by another process", true}}) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(place.name) + ", " + key.name);
      // Each row its own headword, with Recht and Zone listed (again) when it begins.
      const std::string headword = "Haus" + std::to_string(row++);
      for (const char* area : {"Recht", "Zone"}) {
        const int inserted = DictInsertSG(area, "1root", handle_, 0);
        ASSERT_TRUE(inserted == 0 || inserted == 2) << inserted;  // 2: listed already
      }
      Entry e = NewEntry(headword.c_str(), "maison");
      ASSERT_TRUE(e.view);
      if (place.maisonMarked)
        e.at(0)->m_pTransfer->m_pWord->m_SubjectAreas.Add(new CWordSubjectArea("", "Recht"));
      ASSERT_NE(e.view->AddTransfer(4, 1, "logis", "", 0, "Zone"), nullptr);
      // This session has read the list with Zone in it.
      ASSERT_TRUE(XmlNamesArea(e.at(1)));
      if (key.removed) RemoveElsewhere("Zone");
      EXPECT_EQ(place.countsAnArea(e, headword.c_str()), !key.removed);
      // What the readers show agrees (a store may have moved logis).
      EXPECT_EQ(XmlNamesArea(e.view->FindTransfer("logis")), !key.removed);
    }
  }
}

}  // namespace
}  // namespace viewstest
