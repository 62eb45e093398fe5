/*
 * Checks how a sense view finds the edit word that owns a field id: the source word is asked
 * first, then the translations in order, until one claims it. FakeEditWord takes the place of real
 * edit words, claims a single id and notes that it was asked, so the tests can see both the path
 * of a call and the edit states it leaves behind. Copying follows the same path but needs a
 * current translation on both sides. The last test stores a verb and counts how often its edit
 * word is prepared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "editing/editverb.h"
#include "lexicon/complements/complementslot.h"
#include "tests/editing/views/viewstestsupport.h"

namespace viewstest {
namespace {

// An edit word that owns the field ids it is given: EditField answers the result set for
// an id, GetFieldKind the kind, CopyField copies the ids in copies.
class FakeEditWord : public CEditWord {
 public:
  explicit FakeEditWord(CWord* word) { m_pWord = word; }

  int EditField(CWnd*, int isTarget, int fieldId, int, int) override {
    // Noted before the id is compared, so it shows that the fake was asked even when it does not
    // claim the field.
    lastIsTarget = isTarget;
    if (fieldId != id) return kEditNotMine;
    if (onEdit) onEdit();
    return result;
  }
  int GetFieldKind(int fieldId) override { return fieldId == id ? kind : 0; }
  int CopyField(CEditWord*, int fieldId) override { return fieldId == id && copies ? 1 : 0; }

  // Not used as a field id by the tests, so a fake claims nothing until it is given an id.
  int id = -100;
  int result = kEditChanged;
  int kind = kFieldDescription;
  bool copies = false;
  // -1 until the fake is asked, then 0 when asked as the source word and 1 as a translation.
  int lastIsTarget = -1;
  // Runs inside EditField before the result is returned, so a test can change the word as a real
  // edit would.
  std::function<void()> onEdit;
};

FakeEditWord* Fake(CEditWord*& slot, CWord* word) {
  // The slot is a reference to the view's own pointer: the old edit word is freed and the view
  // holds the fake from here on. The returned pointer serves to set it up and must not be deleted.
  delete slot;
  auto* fake = new FakeEditWord(word);
  slot = fake;
  return fake;
}

FakeEditWord* FakeTarget(CEditTStruct* view) {
  return Fake(view->m_pTargetEditWord, view->m_pTransfer->m_pWord);
}

using Routing = ViewsTest;

TEST_F(Routing, TheSourceWordIsAskedFirstThenTheTranslationsInOrder) {
  Entry e = NewEntry("Haus", "maison");
  e.view->AddTransfer(4, 1, "logis", "", 0, "");
  FakeEditWord* source = Fake(e.view->m_pSourceEditWord, e.sense().m_pWord);
  FakeEditWord* first = FakeTarget(e.at(0));
  FakeEditWord* second = FakeTarget(e.at(1));
  source->id = 10;
  first->id = 11;
  second->id = 12;
  // Set to loaded before each call, so that a change of state, or its absence, can be seen.
  e.view->m_EditState = kStateLoaded;

  EXPECT_EQ(e.view->EditField(nullptr, 0, 10, 0, 0), kEditChanged);
  EXPECT_EQ(source->lastIsTarget, 0);
  // The source word claimed the id, so the search stopped before the translations.
  EXPECT_EQ(first->lastIsTarget, -1);
  EXPECT_EQ(e.view->m_EditState, kStateChanged);

  e.view->m_EditState = kStateLoaded;
  EXPECT_EQ(e.view->EditField(nullptr, 0, 12, 0, 0), kEditChanged);
  EXPECT_EQ(second->lastIsTarget, 1);
  EXPECT_EQ(e.at(1)->m_EditState, kStateChanged);
  // The first translation was asked and declined, so its state stays; the change marks the second
  // one and the sense as a whole.
  EXPECT_EQ(e.at(0)->m_EditState, kStateNew);
  EXPECT_EQ(e.view->m_EditState, kStateChanged);

  // Cancelled: passed on, no state changes.
  e.view->m_EditState = kStateLoaded;
  first->result = kEditUnchanged;
  EXPECT_EQ(e.view->EditField(nullptr, 0, 11, 0, 0), kEditUnchanged);
  EXPECT_EQ(e.view->m_EditState, kStateLoaded);
  EXPECT_EQ(e.at(0)->m_EditState, kStateNew);

  CEditTStruct* found = nullptr;
  EXPECT_EQ(e.view->FindField(10, found), kFieldDescription);
  // A field of the source word belongs to no translation, hence null.
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(e.view->FindField(12, found), kFieldDescription);
  EXPECT_EQ(found, e.at(1));
  EXPECT_EQ(e.view->GetCurrentTransfer(), e.at(1));
}

TEST_F(Routing, HeadwordRegionAndSubjectAreasOfATranslationOpenTheTranslationDialog) {
  Entry e = NewEntry("Haus", "maison");
  e.view->AddTransfer(4, 1, "logis", "", 0, "");
  FakeTarget(e.at(0));
  FakeEditWord* second = FakeTarget(e.at(1));
  // These ids are set in the members and not in the fake's id, so only the view can recognise
  // them.
  second->m_HeadwordFieldId = 21;
  second->m_RegionFieldId = 22;
  second->m_SubjectAreaFieldId = 23;
  for (const int id : {21, 22, 23}) {
    // Cleared on each pass, so the current translation found below was set by this very call.
    e.view->SetCurrentTransfer(nullptr);
    e.view->m_EditState = kStateLoaded;
    // The dialog cannot be made here: that is a cancel.
    EXPECT_EQ(e.view->EditField(nullptr, 0, id, 0, 0), kEditUnchanged) << id;
    EXPECT_EQ(e.view->GetCurrentTransfer(), e.at(1)) << id;
    EXPECT_EQ(e.view->m_EditState, kStateLoaded) << id;
    // The view handled the id itself and did not ask the edit word.
    EXPECT_EQ(second->lastIsTarget, -1);
  }
  // Not for a deleted translation, whose ids are those of an older rendering.
  e.view->DeleteCurrentTransfer();
  EXPECT_EQ(e.view->EditField(nullptr, 0, 21, 0, 0), kEditNotMine);
}

TEST_F(Routing, ASourceEditThatChangesTheFrameIsPassedOn) {
  Entry e = NewEntry("Haus", "maison");
  CWord& word = *e.sense().m_pWord;
  for (const int code : {2, 4}) {
    auto* slot = new CComplementSlot();
    slot->m_Code = code;
    word.m_Slots.Add(slot);
  }
  FakeEditWord* source = Fake(e.view->m_pSourceEditWord, &word);
  // The translations' edit words follow their source edit word: the fake one now.
  for (int i = 0; i < e.view->m_Translations.GetSize(); ++i)
    e.at(i)->m_pTargetEditWord->m_pSourceEditWord = source;
  source->id = 30;
  source->kind = kFieldSyntax;
  // The edit drops a complement: the translations re-match theirs (with edit words).
  source->onEdit = [&word] { word.DeleteSlot(word.GetSlot(0)); };
  e.view->m_EditState = kStateLoaded;
  EXPECT_EQ(e.view->EditField(nullptr, 0, 30, 0, 0), kEditChanged);
  // One of the two slots is gone, so the edit really ran before the view passed the change on.
  EXPECT_EQ(word.GetSlotCount(), 1);
  EXPECT_EQ(e.view->m_EditState, kStateChanged);
}

TEST_F(Routing, CopyingAFieldAsksTheSourceThenTheCurrentTranslations) {
  Entry a = NewEntry("Haus", "maison");
  Entry b = NewEntry("Haus", "logis");
  FakeEditWord* source = Fake(a.view->m_pSourceEditWord, a.sense().m_pWord);
  // The fakes in b are given no id: whether a field is copied depends on the edit words of a, the
  // receiving side.
  Fake(b.view->m_pSourceEditWord, b.sense().m_pWord);
  FakeEditWord* target = FakeTarget(a.at(0));
  FakeTarget(b.at(0));
  source->id = 40;
  target->id = 41;
  source->copies = true;
  target->copies = true;
  a.view->m_EditState = kStateLoaded;

  EXPECT_EQ(a.view->CopyField(b.view.get(), 40), 1);
  EXPECT_EQ(a.view->m_EditState, kStateChanged);
  a.view->m_EditState = kStateLoaded;
  // Without current translations on both sides the translation is not asked.
  EXPECT_EQ(a.view->CopyField(b.view.get(), 41), 0);
  a.view->SetCurrentTransfer(a.at(0));
  // Only a has a current translation so far, which is not enough.
  EXPECT_EQ(a.view->CopyField(b.view.get(), 41), 0);
  b.view->SetCurrentTransfer(b.at(0));
  EXPECT_EQ(a.view->CopyField(b.view.get(), 41), 1);
  EXPECT_EQ(a.view->m_EditState, kStateChanged);
  // Without a partner nothing is copied, although a still has a current translation.
  EXPECT_EQ(a.view->CopyField(nullptr, 41), 0);
}

// A verb edit word that notes its preparation for storing.
class NotingVerb : public CEditVerb {
 public:
  explicit NotingVerb(CWord* word) : CEditVerb(word, nullptr, 0, kStateNew) {}
  // Only counts and does not call the base version, so the word is stored without that
  // preparation.
  void PrepareForStore() override { ++prepared; }
  int prepared = 0;
};

TEST_F(Routing, AVerbIsPreparedBeforeItIsStored) {
  auto lemma = std::make_unique<CLemma>(kGermanFrench, const_cast<char*>("laufen"));
  const int at = lemma->AddSense(0, 0, 4, 3, "courir", "");
  ASSERT_GE(at, 0);
  // Declared after the lemma whose sense it works on, so it is destroyed first.
  CEditSense view(lemma->GetSense(at), "laufen", kStateNew);
  CString text;
  view.PrepareNewSense(text);
  CWord* word = lemma->GetSense(at)->m_pWord;
  if (word->m_BaseForm.IsEmpty()) word->m_BaseForm = "laufen";
  // Swapped after PrepareNewSense, so the count covers only what Store does. The view takes over
  // the new edit word.
  delete view.m_pSourceEditWord;
  auto* verb = new NotingVerb(word);
  view.m_pSourceEditWord = verb;
  ASSERT_EQ(view.Store(const_cast<char*>("laufen")), 0);
  EXPECT_EQ(verb->prepared, 1);
}

}  // namespace
}  // namespace viewstest
