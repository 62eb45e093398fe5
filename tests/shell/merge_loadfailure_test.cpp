// A merge never stores a headword over a target entry it could not read whole: in an
// automatic and a manual mode, a target entry whose load met a damaged record, an I/O error,
// another program's write or another user's lock leaves the file's rows as they were, and
// the headword is listed as skipped with its cause. Before, only the lock was met so: the
// others stored the source's senses beside or over what the load had missed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeentrydlg.h"
#include "tests/shell/mergefixture.h"
#include "tests/support/dictionary_rows.h"

namespace {

using namespace exportfixture;
using namespace mergefixture;
using Reason = SkippedHeadword::Reason;

enum class Failure { Damaged, Io, Busy, Locked };
enum class Road { AutomaticReplace, AutomaticKeep, Manual };

struct Case {
  const char* name;
  Road road;
  Failure failure;
  std::optional<Reason> reason;  // none: the headword is kept unread, nothing to say
};

// The person: takes the source's entry into the target (Add or Replace) and saves it,
// gives up every Retry, answers every other box with OK; keeps the texts of the boxes.
class TakingPerson : public UiResponder {
 public:
  void PlayDialog(UINT id, DialogPlayer& p) override {
    if (id != CMergeEntryDlg::kTemplate) {
      ADD_FAILURE() << "dialog " << id;
      p.Click(IDCANCEL);
      return;
    }
    ++shown;
    while (p.IsOpen()) {
      if (p.IsEnabled(CMergeEntryDlg::kAdd))
        p.Click(CMergeEntryDlg::kAdd);
      else if (p.IsEnabled(CMergeEntryDlg::kReplace))
        p.Click(CMergeEntryDlg::kReplace);
      p.Click(IDOK);
      p.Pump();
      if (p.IsOpen()) p.Click(CMergeEntryDlg::kIgnore);
      p.Pump();
    }
  }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    texts.push_back(box.text);
    return (box.type & MB_TYPEMASK) == MB_RETRYCANCEL ? IDCANCEL : IDOK;
  }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override { return {}; }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }
  std::vector<std::string> texts;
  int shown = 0;
};

class MergeLoadFailure : public MergeTest, public ::testing::WithParamInterface<Case> {
 protected:
  void TearDown() override {
    lexstore::FailLemmaReadsForTesting(0, nullptr, 0, 0);
    if (other_ != 0) LexCloseSession(other_);
    UiDriver::Current().SetResponder(nullptr);
    MergeTest::TearDown();
  }
  // Another user's session holding the entry of headword in the active dictionary.
  void HoldEntry(const char* headword) {
    ASSERT_EQ(LexCreateSession(&other_), 0);
    ASSERT_EQ(
        LexAttachDictionary(other_, kActive, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(DictBeginTransaction(other_, kActive), 0);
    std::string index(LEX_MAX_INDEX, '\0');
    ASSERT_EQ(DictGetLemmaIndexes(other_, kActive, headword, LEX_MODE_EXACT, index.data(), nullptr),
              0);
  }
  long other_ = 0;
};

TEST_P(MergeLoadFailure, ATargetEntryNotReadWholeIsLeftAsItWasAndNamed) {
  const Case& c = GetParam();
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Haus", kVerb, {"shelter"});
  const std::string source = MakeSource("source.lxd", {{"Haus", kNoun, {"home", "dwelling"}}});
  const std::string user = temp_.Native("user.lxd");
  switch (c.failure) {
    case Failure::Damaged:
      // Damaged past the engine, then opened afresh: nothing the session knew of it stays.
      ASSERT_EQ(testsupport::DamageTranslation(user, "shelter"), 1);
      ASSERT_EQ(LexAttachDictionary(handle_, kActive, user.c_str(), LEX_OPEN_WRITE), 0);
      break;
    // The reads of the headword fail for the whole handling of it: the judging whether
    // the target holds it (absent then, as for any read that fails), again inside the
    // write, and the load.
    case Failure::Io:
      lexstore::FailLemmaReadsForTesting(kActive, "Haus", LEX_E_IO, 3);
      break;
    case Failure::Busy:
      lexstore::FailLemmaReadsForTesting(kActive, "Haus", LEX_BUSY, 3);
      break;
    case Failure::Locked:
      HoldEntry("Haus");
      break;
  }
  const std::string before = testsupport::DictionaryRows(user);
  TakingPerson person;
  UiDriver::Current().SetResponder(&person);
  std::vector<SkippedHeadword> skipped;
  UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [&](DialogPlayer& p) {
    auto* merge = dynamic_cast<CMergeDlg*>(CWnd::FromHandlePermanent(p.Hwnd()));
    p.Type(CMergeDlg::kSourceEdit, source);
    if (c.road == Road::Manual) {
      p.Check(CMergeDlg::kAllEntries);
    } else {
      p.Check(CMergeDlg::kNoEntries);
      p.Check(c.road == Road::AutomaticReplace ? CMergeDlg::kAlwaysTakeSource
                                               : CMergeDlg::kNeverOverwrite);
    }
    p.Click(IDOK);
    if (merge != nullptr) skipped = merge->SkippedHeadwords();
  });
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  lexstore::FailLemmaReadsForTesting(0, nullptr, 0, 0);
  if (other_ != 0) {
    DictAbortTransaction(other_, kActive);
    LexCloseSession(other_);
    other_ = 0;
  }
  EXPECT_EQ(testsupport::DictionaryRows(user), before);
  std::vector<SkippedHeadword> listed;
  if (c.reason) listed.push_back({CString("Haus"), *c.reason});
  EXPECT_EQ(skipped, listed);
  // Nothing was offered to take or store: only the lock's own box and the end are said.
  EXPECT_EQ(person.shown, 0);
  std::vector<std::string> expected;
  if (c.failure == Failure::Locked)
    expected.push_back(
        Ansi("Der Eintrag wird zur Zeit von einem anderen Anwender im "
             "Zielwörterbuch bearbeitet. Sie können daher nicht darauf zugreifen. "
             "Das Zusammenführen wird mit dem nächsten Eintrag fortgesetzt."));
  expected.push_back(kCompleted);
  EXPECT_EQ(person.texts, expected);
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const struct {
    const char* name;
    Road road;
  } roads[] = {{"AutomaticReplace", Road::AutomaticReplace},
               {"AutomaticKeep", Road::AutomaticKeep},
               {"Manual", Road::Manual}};
  const struct {
    const char* name;
    Failure failure;
    Reason reason;
  } failures[] = {{"Damaged", Failure::Damaged, Reason::TargetDamaged},
                  {"Io", Failure::Io, Reason::TargetNotLoaded},
                  {"Busy", Failure::Busy, Reason::Busy},
                  {"Locked", Failure::Locked, Reason::Locked}};
  for (const auto& r : roads) {
    for (const auto& f : failures) {
      // Keeping what the target holds reads nothing that could be stored over: a damaged
      // entry is found and kept (a failed read takes it for absent: then it is refused).
      const bool keptUnread = r.road == Road::AutomaticKeep && f.failure == Failure::Damaged;
      cases.push_back(
          {f.name, r.road, f.failure, keptUnread ? std::nullopt : std::optional<Reason>(f.reason)});
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const char* road = info.param.road == Road::AutomaticReplace ? "AutomaticReplace"
                     : info.param.road == Road::AutomaticKeep  ? "AutomaticKeep"
                                                               : "Manual";
  return std::string(road) + "_" + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(RoadsAndFailures, MergeLoadFailure, ::testing::ValuesIn(Cases()),
                         CaseName);

}  // namespace
