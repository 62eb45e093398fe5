#pragma once
// CMergeEntryDlg: walks the source's headwords from the start word on (templates 455 /
// 10455) and decides for each what becomes of it in the active dictionary. Each headword
// is handled in a transaction of its own: automatic modes copy, replace or keep it at
// once; manual modes show the source entry on the left and the compare-with entry on the
// right, and the person takes senses, translations or fields over (Add, Replace), edits
// the result (Edit), saves it, skips it (Ignore) or stops (Cancel). The walk is a chain of
// posted 1414 commands, one headword each.
//
// A merge never loses an entry: a headword's changes reach the dictionary only when its
// transaction ends, so a store given up (Cancel on Retry) leaves the target as it was.
// Choices of ours:
// - A 1414 that arrives after the dialog ended, or while a headword waits for the person,
//   is dropped (a Cancel between headwords leaves one queued).
// - Edit ending with anything but OK keeps the transaction open for Save, Ignore or
//   Cancel; the entry dialog works on the target model, which keeps its headword.
// - Headwords left as they were (locked, too many heads, store given up, no model) are
//   listed for the caller (SkippedHeadwords). A source entry that does not load (another
//   user holds it, say) is one of them: the target keeps its senses rather than taking
//   nothing in their place. The walk steps on without locking the headword it leaves.
//   So is a source row the walk cannot take (a damaged index or headword): named as
//   damaged and stepped over, the entries after it are merged all the same. So is a
//   headword whose compare-with entry did not load whole (a damaged record, an I/O error,
//   another program's write): a store would go over what the load missed.
// - Headwords handled automatically commit without syncing the dictionary's log (bulk
//   durability), still one transaction each: a killed process loses nothing committed, a
//   power cut at most the last headwords. Before a person decides a headword and when the
//   walk ends, the dictionary is made durable again (a synced checkpoint); when that fails,
//   message 309 is shown and DurabilityFailed answers true.

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cmap.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CEditLemma;
struct SGList;
class CEntryTextView;

// A headword the walk left as it was, and why.
struct SkippedHeadword {
  enum class Reason {
    Locked,              // another user holds the entry (result 24)
    TooManyHeads,        // result 20: too many entries with the same head
    StoreGivenUp,        // a store failed and the person gave up (Cancel on Retry)
    NotCommitted,        // the headword's transaction did not commit
    NoModel,             // an entry model could not be made
    SourceLocked,        // another user holds the source's entry (result 24)
    SourceNotLoaded,     // the source's entry did not load for another reason
    SourceDamaged,       // a sense of the source's entry could not be read whole
    SourceUntranslated,  // a sense of the source's entry has no translations
    Busy,                // another program's write held the whole dictionary past the wait
    Stopped,             // a stop signal ended the store: the person stopped the merge
    TargetDamaged,       // the target's entry could not be read whole (a damaged record)
    TargetNotLoaded,     // the target's entry did not load: an I/O error, a failure of the file
  };
  CString headword;
  Reason reason;
  bool operator==(const SkippedHeadword&) const = default;
};
// A short English text of the reason, for hosts and logs.
WF_EXPORT const char* SkipReasonText(SkippedHeadword::Reason reason);

class WF_EXPORT CMergeEntryDlg : public CDialog {
 public:
  static constexpr int kTemplate = 455;
  static constexpr int kCounter = 1408;
  static constexpr int kSourcePlaceholder = 1311;
  static constexpr int kTargetPlaceholder = 1347;
  static constexpr int kSourceControl = 1011;
  static constexpr int kTargetControl = 1047;
  static constexpr int kFocusSource = 1413;
  static constexpr int kNextHeadword = 1414;
  static constexpr int kFocusTarget = 1415;
  static constexpr int kAdd = 1343;
  static constexpr int kReplace = 1344;
  static constexpr int kEdit = 1345;
  static constexpr int kIgnore = 5;
  static constexpr int kSourcePrevious = 1348;
  static constexpr int kSourceNext = 1349;
  static constexpr int kTargetPrevious = 1350;
  static constexpr int kTargetNext = 1351;
  static constexpr int kFieldClick = 1810;

  CMergeEntryDlg(UINT templateNumber, CWnd* parent, int sourceDict, int targetDict, int compareWith,
                 CString startWord, int languagePair, int stringOffset, int mode,
                 CMapStringToString* renameMap);
  ~CMergeEntryDlg() override;

  INT_PTR DoModal() override;

  // The source's subject-area list as the merge transferred it (keys renamed where they
  // were): an area a stored entry names that the target no longer lists is made again
  // from it, inside that entry's write. Not owned; null: none.
  void SetSourceAreas(const SGList* areas) { m_pSourceAreas = areas; }
  void SetEnglishNames(int english) { m_English = english; }

  int GetContinueLater() const { return m_ContinueLater; }
  const CString& GetCurrentHeadword() const { return m_Headword; }
  int GetPosition() const { return m_Position; }
  int GetEntryCount() const { return m_EntryCount; }
  const std::vector<SkippedHeadword>& SkippedHeadwords() const { return m_Skipped; }
  // The entries whose store committed: the source's taken, or the target's saved.
  int MergedCount() const { return m_Merged; }
  bool DurabilityFailed() const { return m_DurabilityFailed; }
  // 0, or the engine's result when the walk could not read the headword after
  // StoppedAfter (a damaged index): the headwords from there on were not merged.
  int WalkError() const { return m_WalkError; }
  const CString& StoppedAfter() const { return m_StoppedAfter; }

  // The button-update rule on its own: the two sides' field kinds (Part of FindField:
  // 1 sense number, 2 translation number, 3-8 word fields, 0 none), whether the source
  // field is the headword, the target's live senses in the active dictionary, equal parts
  // of speech, the target sense already holding the source translation, both sides having
  // a sense, both having a translation or neither. Answers Add and Replace enabled and the
  // default (kAdd, kReplace or 0).
  struct Buttons {
    bool add = false;
    bool replace = false;
    int defaultId = 0;
    bool operator==(const Buttons&) const = default;
  };
  struct Sides {
    bool sourceIsHeadword = false;
    int sourceKind = 0;
    int targetKind = 0;
    int targetSensesInActive = 0;
    bool samePos = false;
    bool targetHasTranslation = false;
    bool bothHaveSense = false;
    bool translationsMatch = false;  // both or neither have a translation
  };
  static Buttons DecideButtons(const Sides& sides);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnHandleHeadword();
  void OnAdd();
  void OnReplace();
  void OnEdit();
  void OnIgnore();
  void OnFocusSource();
  void OnFocusTarget();
  void OnSourcePrevious();
  void OnSourceNext();
  void OnTargetPrevious();
  void OnTargetNext();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  HWND CreateControl(int placeholder, int id, const char* failure);
  void HandleAutomatically(bool exists);
  void ShowForManual();
  // Repeats a store until it succeeds or the person gives up: 0, 20 or the failure.
  int StoreWithRetry(int (*store)(CEditLemma&, int, int), int from, int to);
  // Takes the target's write lock before a store unasked; on failure the store's road: the
  // headword handled afresh (Retry) or left out, and false.
  bool TakeWriteLock();
  // The skip reason of a store's result that was not 0.
  static SkippedHeadword::Reason FailedStore(int rc);
  // How a walk that has no further headword ends: posting Cancel (the automatic path and
  // the skips), or with message 405 and OK (after a person's decision).
  enum class WalkEnd { kCancel, kCompleted };
  // The next headword's handling is posted, or the walk ends as `end` says.
  void NextHeadword(WalkEnd end);
  // rc of a look-up or step in the source that wrote its headword to word: each damaged row
  // it met is skipped as SourceDamaged and stepped over, until a row that reads or the end.
  // from: the headword the step or look-up began at (empty for a seek from the start).
  int StepOverDamaged(int rc, char* word, CString from);
  // Bulk durability of the target on or off; off syncs what the bulk commits wrote.
  void SetBulk(bool on);
  void EndBulk();
  void DropModels();
  void ClearViews();
  // Whether a sense of entry has no translations (a store would delete it).
  static bool HasSenseWithoutTranslations(const CEditLemma& entry);
  void Skip(SkippedHeadword::Reason reason);
  void UpdateButtons();
  void Step(CEntryTextView* view, bool forward);
  void RenderTarget();
  void WholeEntry();
  void AfterChange(bool replaced);
  void SetDefault(int id);
  // Inside the headword's write, before it commits: every area key in keys that the
  // target's list lacks (another session removed it since the transfer) is put back with
  // its parents from the source's list, so that no committed entry names an area the list
  // does not hold. Engine result.
  int KeepNamedAreas(const std::vector<std::string>& keys);

  CMapStringToString* m_pRenameMap;  // the merge dialog's, not owned
  const SGList* m_pSourceAreas = nullptr;
  int m_English = 0;
  HWND m_hSourceControl = nullptr;
  HWND m_hTargetControl = nullptr;
  std::unique_ptr<CEntryTextView> m_pSourceView;
  std::unique_ptr<CEntryTextView> m_pTargetView;
  std::unique_ptr<CEditLemma> m_pSource;
  std::unique_ptr<CEditLemma> m_pTarget;
  int m_SourceDict;
  int m_TargetDict;
  int m_CompareWith;
  CString m_Headword;
  long m_Handle;
  int m_LanguagePair;
  int m_StringOffset;
  int m_TemplateNumber;
  int m_Mode;
  int m_RenderFlags = 7;
  int m_EntryCount = 0;
  int m_Position = 0;
  bool m_Waiting = false;  // a headword waits for the person, its transaction open
  bool m_Bulk = false;     // the target commits without syncing its log
  bool m_DurabilityFailed = false;
  int m_ContinueLater = 0;
  std::vector<SkippedHeadword> m_Skipped;
  int m_Merged = 0;
  int m_WalkError = 0;
  CString m_StoppedAfter;
};
