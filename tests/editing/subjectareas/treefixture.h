#pragma once
// Subject areas in dictionaries built through the engine, as the editor's tests set them up
// (entry_builder.h: the active dictionary 0, a passive dictionary 1 and the system
// dictionary 63), Formwell32 loaded beside the library, and a host dialog whose list box
// the tree takes over as its owners do.
//
// The hierarchy every test starts from (German names; the English ones end in " (en)"):
//   system 63:  Technik > Elektro > Halbleiter, Technik > Maschinen, Medizin
//   passive 1:  Recht
//   active 0:   Eigenes > Unter
// The tree shows them by German name: Eigenes, Medizin, Recht, Technik.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/subjectareas/subjectarealistbox.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/formwell/formwell.h"
#include "tests/editing/entry_builder.h"

namespace treetest {

inline constexpr int kTreeControl = 1325;
inline constexpr UINT kHostTemplate = 900;

struct Area {
  const char* key;
  const char* parent;  // "1root" at the top level
};

// The host dialog: one owner-drawn list box without strings, as the owners' templates have.
inline const ResourceModule& HostModule() {
  static const DlgItemTemplate items[] = {
      {kTreeControl, "ListBox", "",
       WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED, 0, 7, 7, 150, 400}};
  static const DlgTemplate dialogs[] = {
      {kHostTemplate, "Tree", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 220, 420, items, 1}};
  static const ResourceModule module = {"treehost", nullptr, 0, dialogs, 1, nullptr, 0};
  return module;
}

class TreeTest : public entrybuilder::EntryBuilderTest {
 protected:
  void SetUp() override {
    entrybuilder::EntryBuilderTest::SetUp();
    FormwellLoad("C:\\Programme\\Parlora");
    UiDriver::Current().Reset();
    PutAreas(63, {{"Technik", "1root"},
                  {"Elektro", "Technik"},
                  {"Halbleiter", "Elektro"},
                  {"Maschinen", "Technik"},
                  {"Medizin", "1root"}});
    PutAreas(1, {{"Recht", "1root"}});
    PutAreas(0, {{"Eigenes", "1root"}, {"Unter", "Eigenes"}});
  }
  void TearDown() override {
    tree_.reset();
    host_.reset();
    wndlayer::ResetQueue();
    FormwellUnload();
    UiDriver::Current().VerifyDone();
    UiDriver::Current().Reset();
    entrybuilder::EntryBuilderTest::TearDown();
  }

  long Handle() const { return handle_; }

  // Replaces a dictionary's stored list.
  void PutAreas(int dict, const std::vector<Area>& areas) {
    std::unique_ptr<SGList, CSubjectAreaListBox::FreeList> list(
        CreateSGList(static_cast<int>(areas.size())));
    for (std::size_t i = 0; i < areas.size(); ++i) {
      SGRecord& r = list->records[i];
      std::snprintf(r.parent, sizeof r.parent, "%s", areas[i].parent);
      std::snprintf(r.key, sizeof r.key, "%s", areas[i].key);
      std::snprintf(r.names[0], sizeof r.names[0], "%s", areas[i].key);
      std::snprintf(r.names[1], sizeof r.names[1], "%s (en)", areas[i].key);
    }
    ASSERT_EQ(DictUpdateSGList(handle_, dict, list.get()), 0);
  }

  // A dictionary's stored list as "key<parent" lines in stored order.
  std::vector<std::string> StoredAreas(int dict) {
    SGList* read = nullptr;
    const int rc = DictGetSGList(handle_, dict, &read);
    std::unique_ptr<SGList, CSubjectAreaListBox::FreeList> list(read);
    std::vector<std::string> out;
    if (rc != 0 && rc != LEX_NOT_FOUND) return {"rc=" + std::to_string(rc)};
    for (int i = 0; list && i < list->count; ++i)
      out.push_back(std::string(list->records[i].key) + "<" + list->records[i].parent);
    return out;
  }

  // Makes the host dialog and sets the tree up in it; `checked` keys are the word's.
  void OpenTree(const std::vector<const char*>& checked = {}, int uiOffset = 0) {
    host_ = std::make_unique<CDialog>();
    {
      const ResourceScope hostTemplates(RegisterResourceModule(HostModule()));
      ASSERT_TRUE(host_->Create(kHostTemplate));
    }
    tree_ = std::make_unique<CSubjectAreaListBox>();
    CObArray areas;
    for (const char* key : checked) areas.Add(new CWordSubjectArea(key, key));
    ASSERT_TRUE(tree_->SetUp(host_.get(), kTreeControl, uiOffset, &areas));
    for (int i = 0; i < areas.GetSize(); ++i) delete areas.GetAt(i);
  }

  // The rows as "level name" (the interface language's name), '*' after a marked one and
  // '+' / '-' before a collapsed / expanded one with children.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree_->GetCount(); ++i) {
      const SARowRecord* r = tree_->RowAt(i);
      std::string line = std::to_string(r->level) + " ";
      if (r->hasChildren) line += r->expanded ? "-" : "+";
      line += r->record.names[tree_->m_nLanguage];
      if (r->record.mark) line += "*";
      out.push_back(line);
    }
    return out;
  }

  // The keys the working copy has marked, in its order.
  std::vector<std::string> Marked() const {
    std::vector<std::string> out;
    const SGList* w = tree_->m_pWorkingCopy.get();
    for (int i = 0; w && i < w->count; ++i)
      if (w->records[i].mark) out.emplace_back(w->records[i].key);
    return out;
  }

  // What the list box shows snapshots and the scripted person: its rows' labels.
  std::vector<std::string> Labels() { return Player().Items(kTreeControl); }
  // The rows' names in the interface language, read from their row records.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree_->GetCount(); ++i)
      out.emplace_back(tree_->RowAt(i)->record.names[tree_->m_nLanguage]);
    return out;
  }

  int RowIndex(const char* name) const {
    for (int i = 0; i < tree_->GetCount(); ++i)
      if (std::string(tree_->RowAt(i)->record.names[tree_->m_nLanguage]) == name) return i;
    return -1;
  }

  // Points of a row's glyphs in the list box (rows of the glyphs' height, from the top).
  POINT ExpandGlyph(int row) const {
    return {tree_->RowAt(row)->level * 20 + 2, row * tree_->m_nRowHeight + 3};
  }
  POINT CheckGlyph(int row) const {
    return {tree_->RowAt(row)->level * 20 + tree_->m_nGlyphWidth + 2,
            row * tree_->m_nRowHeight + 3};
  }

  DialogPlayer Player() { return DialogPlayer(host_->m_hWnd); }
  UiDriver& ui() { return UiDriver::Current(); }

  std::unique_ptr<CDialog> host_;
  std::unique_ptr<CSubjectAreaListBox> tree_;
};

}  // namespace treetest
