// The build step end to end: sample.rc compiled by rcgen and looked up by number.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/restemplate.h"
#include "platform/classlib/winstyles.h"
#include "resources/wordforge_module.h"
#include "resources/wordforge_resources.h"

const ResourceModule& SampleResources();

namespace {

TEST(GeneratedResources, StringsAreFoundByNumberAndMissingOnesAreNot) {
  const ResourceModule& m = SampleResources();
  EXPECT_STREQ(m.name, "sample");
  struct Case {
    unsigned id;
    const char* text;  // nullptr: no such string
  };
  const Case cases[] = {
      {455, "Der Eintrag wird zur Zeit von einem anderen Anwender bearbeitet."},
      {10455, "Line one\nLine \"two\" \\ end"},
      {7,
       "Gr\xF6\xDF"
       "e: 5 \x80"},
      {0, nullptr},
      {456, nullptr},
      {99999, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const StringResource* s = FindStringResource(m, c.id);
    if (!c.text) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::string(s->text, s->length), c.text);
  }
}

TEST(GeneratedResources, DialogTemplateKeepsControlsInOrder) {
  const DlgTemplate* d = FindDialogTemplate(SampleResources(), 432);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->caption,
               "\xDC"
               "bersetzung und Sachgebiete");
  ASSERT_EQ(d->itemCount, 8u);
  EXPECT_EQ(d->items[1].id, 1449);
  EXPECT_STREQ(d->items[1].className, "Edit");
  EXPECT_EQ(d->items[2].style & 0x3u, CBS_DROPDOWNLIST);
  EXPECT_EQ(d->items[3].style & LBS_NOTIFY, 0u);
  EXPECT_EQ(d->items[7].id, 9);
  EXPECT_EQ(d->items[7].style & WS_VISIBLE, 0u);
  EXPECT_EQ(FindDialogTemplate(SampleResources(), 433), nullptr);
}

TEST(GeneratedResources, MenuKeepsPopupsAndFlags) {
  const MenuTemplate* m = FindMenuTemplate(SampleResources(), 300);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->itemCount, 1u);
  const MenuItemTemplate& popup = m->items[0];
  ASSERT_EQ(popup.childCount, 4u);
  EXPECT_EQ(popup.children[2].id, 32772u);
  EXPECT_EQ(popup.children[2].flags, MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(popup.children[3].children[0].id, 32773u);
}

TEST(GeneratedResources, WordforgeModuleIsBuilt) {
  EXPECT_STREQ(WordforgeResources().name, "wordforge");
}

// Wordforge's module state names the library's own resources; switching to it makes them
// the ones the class library looks in, and leaving it gives the caller's back.
TEST(GeneratedResources, WordforgeModuleStateHoldsTheLibrarysResources) {
  const HINSTANCE wordforge = RegisterResourceModule(WordforgeResources());
  AFX_MODULE_STATE* const state = WordforgeModuleState();
  EXPECT_EQ(state->m_hCurrentInstanceHandle, wordforge);
  EXPECT_EQ(state->m_hCurrentResourceHandle.load(), wordforge);
  EXPECT_EQ(state->m_appName, "Wordforge");
  const HINSTANCE before = AfxGetResourceHandle();
  {
    AFX_MANAGE_STATE(state);
    EXPECT_EQ(AfxGetResourceHandle(), wordforge);
    EXPECT_EQ(AfxGetInstanceHandle(), wordforge);
  }
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

}  // namespace

namespace {

// The text of a string of Wordforge's resources, as the library asks for it.
std::string WordforgeString(unsigned id) {
  const StringResource* s = FindStringResource(WordforgeResources(), id);
  return s != nullptr ? std::string(s->text, s->length) : "(none)";
}

// A string the tables lack in the interface language comes in English, one English lacks
// in German; a number no language has stays without text.
TEST(GeneratedResources, AMissingStringComesFromAnotherLanguage) {
  EXPECT_EQ(WordforgeString(40480), "au pluriel");                 // French has it
  EXPECT_EQ(WordforgeString(40458), "stands before the noun");     // English stands in
  EXPECT_EQ(WordforgeString(10668), "Vokale dem Stamm anpassen");  // German stands in
  EXPECT_EQ(WordforgeString(40668), "Vokale dem Stamm anpassen");
  EXPECT_EQ(WordforgeString(495), "ohne Artikel, Singular");
  EXPECT_EQ(WordforgeString(9999), "(none)");
  EXPECT_EQ(WordforgeString(49999), "(none)");
  // The sample module names no fallback: its missing strings stay missing.
  EXPECT_EQ(FindStringResource(SampleResources(), 20455), nullptr);
}

}  // namespace

namespace {

// The captions of a template's group boxes, in order.
std::vector<std::string> GroupCaptions(unsigned templateId) {
  std::vector<std::string> out;
  const DlgTemplate* d = FindDialogTemplate(WordforgeResources(), templateId);
  if (d == nullptr) return out;
  for (std::size_t i = 0; i < d->itemCount; ++i)
    if ((d->items[i].style & 0xFu) == BS_GROUPBOX &&
        std::strcmp(d->items[i].className, "Button") == 0)
      out.push_back(d->items[i].text);
  return out;
}

// The English German-noun templates name the forms group as the other English noun
// templates do.
TEST(GeneratedResources, EnglishGermanNounTemplatesCaptionTheFormsGroupAlike) {
  for (const unsigned id : {10460u, 10482u}) {
    const std::vector<std::string> groups = GroupCaptions(id);
    EXPECT_NE(std::find(groups.begin(), groups.end(), "&Word Forms"), groups.end()) << id;
    EXPECT_EQ(std::find(groups.begin(), groups.end(), "&Word forms"), groups.end()) << id;
  }
}

// The access keys of a template's visible controls, with the texts that carry each more
// than once ("&&" is a plain ampersand).
std::string SharedAccessKeys(unsigned templateId) {
  const DlgTemplate* d = FindDialogTemplate(WordforgeResources(), templateId);
  if (d == nullptr) return "no template";
  std::vector<std::pair<char, std::string>> keys;
  for (std::size_t i = 0; i < d->itemCount; ++i) {
    const DlgItemTemplate& item = d->items[i];
    if (!(item.style & WS_VISIBLE) || item.text == nullptr) continue;
    const std::string text = item.text;
    for (std::size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size();
         at = text.find('&', at + 2)) {
      if (text[at + 1] == '&') continue;
      keys.emplace_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1]))),
                        text);
      break;
    }
  }
  std::string shared;
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = i + 1; j < keys.size(); ++j)
      if (keys[i].first == keys[j].first) shared += keys[i].second + " / " + keys[j].second + "; ";
  return shared;
}

// In the merge dialogs Alt and a letter reaches one control: no letter is marked twice.
TEST(GeneratedResources, MergeDialogsMarkEachAccessKeyOnce) {
  for (const unsigned id : {454u, 10454u, 455u, 10455u}) EXPECT_EQ(SharedAccessKeys(id), "") << id;
}

// In every dialog Alt and a letter reaches one control: the first of two marked alike would
// take the letter and the second could never be reached so ("&Wortliste" and "&Wörterbuch").
TEST(GeneratedResources, EveryDialogMarksEachAccessKeyOnce) {
  std::string shared;
  int templates = 0;
  // Texts given as they are ("&Plural der männlichen Form:" beside "mit &Präposition"), or
  // replaced before the dialog shows ("&Er Wortet"): the dialog manager takes a shared key
  // on from one control to the other.
  const unsigned given[] = {106, 458, 890};
  for (unsigned id = 1; id < 70000; ++id) {
    if (FindDialogTemplate(WordforgeResources(), id) == nullptr) continue;
    ++templates;
    if (std::find(std::begin(given), std::end(given), id) != std::end(given)) continue;
    const std::string keys = SharedAccessKeys(id);
    if (!keys.empty()) shared += std::to_string(id) + ": " + keys + "\n";
  }
  EXPECT_GT(templates, 50);
  EXPECT_EQ(shared, "");
}

// A control text marks one access key at most: a second '&' shows as an underline Alt does
// not reach ("&Wort&formen").
TEST(GeneratedResources, EveryControlTextMarksOneAccessKeyAtMost) {
  std::string twice;
  int templates = 0;
  for (unsigned id = 1; id < 70000; ++id) {
    const DlgTemplate* d = FindDialogTemplate(WordforgeResources(), id);
    if (d == nullptr) continue;
    ++templates;
    for (std::size_t i = 0; i < d->itemCount; ++i) {
      if (d->items[i].text == nullptr) continue;
      const std::string text = d->items[i].text;
      int keys = 0;
      for (std::size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size();
           at = text.find('&', at + 2))
        if (text[at + 1] != '&') ++keys;
      if (keys > 1) twice += std::to_string(id) + ": " + text + "\n";
    }
  }
  EXPECT_GT(templates, 50);
  EXPECT_EQ(twice, "");
}

}  // namespace
