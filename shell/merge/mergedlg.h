#pragma once
// CMergeDlg: brings the entries and subject areas of another dictionary file (the source)
// into the active dictionary (templates 454 / 10454). Merge checks and opens the source,
// moves its subject-area tree into the active dictionary in a transaction of its own
// (reconciling keys when the source came from an older format), then runs the merge
// entries dialog over the source's headwords. Where an interrupted merge stopped is kept
// in the merge options of the options library, and the next dialog starts there.
//
// Choices of ours:
// - The entries are walked also without the options library's merge options; only
//   resuming and "continue later" need them.
// - Key reconciliation, name dialog cancelled: the merge stops before anything is written
//   (the area transaction aborted, the source closed, the dialog stays open). A name the
//   name dialog reports invalid shows message 334 and the question is asked again.

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cmap.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"
#include "shell/merge/mergeentrydlg.h"

struct SGList;

class WF_EXPORT CMergeDlg : public CDialog {
 public:
  static constexpr int kTemplate = 454;
  static constexpr int kSourceEdit = 1360;
  static constexpr int kSelect = 1361;
  static constexpr int kStartEdit = 1362;
  static constexpr int kCompareCombo = 1308;
  static constexpr int kAllEntries = 1336;
  static constexpr int kExistingOnly = 1337;
  static constexpr int kNoEntries = 1338;
  static constexpr int kAlwaysTakeSource = 1339;
  static constexpr int kNeverOverwrite = 1340;

  CMergeDlg(UINT templateNumber, CWnd* parent, CString sourcePath, int languagePair,
            int stringOffset);
  ~CMergeDlg() override;

  INT_PTR DoModal() override;

  // Compare-with set of a combo item (66, 0, 63, 67), -1 for none.
  static int CompareSetOfItem(int item);
  // Manual-edit mode of the radio buttons 1336..1340 as they are checked.
  int ManualEditMode() const;
  // Read by callers after the run (our own addition): the headwords the walk skipped.
  const std::vector<SkippedHeadword>& SkippedHeadwords() const { return m_Skipped; }
  // The entries the walk stored (each committed).
  int MergedCount() const { return m_Merged; }
  // True when the merged entries could not be made durable at the end of the walk.
  bool DurabilityFailed() const { return m_DurabilityFailed; }
  // 0, or the engine's result when the walk could not read the headword after
  // StoppedAfter (a damaged index): the headwords from there on were not merged.
  int WalkError() const { return m_WalkError; }
  const CString& StoppedAfter() const { return m_StoppedAfter; }
  // Whether the walk found the source's headword index in another order than the engine
  // keeps (LexIndexOrderDamaged): the entries it was met at are sound, the file is not.
  bool SourceIndexDamaged() const { return m_SourceIndexDamaged; }
  // What in the source's file the walk met as damage (LexFileDamage, its order included):
  // the entries it was met at are sound. Empty when none.
  const std::string& SourceDamage() const { return m_SourceDamage; }
  // Of another user's source read as it stands: why its owner's latest changes were not
  // merged (LexOwnersChangesUnseen); empty when they were.
  const std::string& SourceChangesUnseen() const { return m_SourceChangesUnseen; }
  int SourceNumber() const { return m_SourceDict; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnRadioAllOrExisting();
  void OnRadioNone();
  void OnSelect();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  // Step 10: the subject areas in their own transaction. false: stop before the entries
  // (a cancelled name dialog).
  bool TransferSubjectAreas();
  // Phase 1 and 2 of the key reconciliation on the source list. false: cancelled.
  bool ReconcileKeys(SGList* source, const SGList* active);
  void CloseSource();
  void RunEntries();

  int m_LanguagePair;
  int m_StringOffset;
  int m_TemplateNumber;
  CString m_SourcePath;
  CString m_StartWord;
  int m_SourceDict = -1;
  int m_TargetDict = 0;
  int m_CompareWith = 66;
  int m_English;
  int m_Converted = 0;
  CMapStringToString m_RenameMap;
  // The source's list as the transfer left it, while the entries are merged.
  SGList* m_pSourceAreas = nullptr;
  std::vector<SkippedHeadword> m_Skipped;
  int m_Merged = 0;
  bool m_DurabilityFailed = false;
  int m_WalkError = 0;
  bool m_SourceIndexDamaged = false;
  std::string m_SourceDamage;
  std::string m_SourceChangesUnseen;
  CString m_StoppedAfter;
};
