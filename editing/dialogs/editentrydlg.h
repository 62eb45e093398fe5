#pragma once
// CEditEntryDlg: the modal Edit Dictionary Entry dialog (templates 433 / 10433). The entry
// is rendered editable into a CEntryTextView over a rich-text control; every editable piece
// is a numbered field. The arrows move from field to field (commands 1324, 1323), a click
// selects a field and a double click edits it through the edit model, and the buttons add
// and delete definitions and translations, switch extended coding, delete the whole entry
// and save.
//
// Two ways in: by headword (the dialog loads the entry from the active dictionary itself
// and owns the model; a reflexive headword such as "sich waschen" loads its base form), or
// with an entry model the caller built and keeps (the merge entries dialog).
//
// Save stores the entry with CEditLemma::SaveInDB; when the headword changed since the
// dialog opened, the entry stored under the old headword is deleted first. After a rename
// onto a headword the active dictionary holds, confirmed in the headword dialog (question
// 440: the existing entry is overwritten), that entry's senses there are deleted as well. The
// dialog opens no transaction. The caller wraps the modal run in one transaction of the active
// dictionary and must end it only on IDOK: any other end (Cancel, a locked entry, a save
// that failed or whose retry was cancelled) may leave part of the save written - the old
// headword's entry deleted, for one - so the caller aborts its transaction.
//
// Without a rich-text control (its creation refused twice) the dialog stays open with no
// entry text and no entry model: every command does nothing, only Cancel and Help act.

#include <memory>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"

class CEditLemma;
class CEntryTextView;

class WF_EXPORT CEditEntryDlg : public CDialog {
 public:
  static constexpr int kTemplate = 433;
  // Controls and commands of the template.
  static constexpr int kFocusEntry = 1511;
  static constexpr int kPlaceholder = 1310;
  static constexpr int kAddDefinition = 304;
  static constexpr int kDeleteDefinition = 306;
  static constexpr int kAddTranslation = 305;
  static constexpr int kDeleteTranslation = 307;
  static constexpr int kEditField = 303;
  static constexpr int kExtendedCoding = 1400;
  static constexpr int kDeleteEntry = 308;
  static constexpr int kNextField = 1323;
  static constexpr int kPreviousField = 1324;

  // Loads the entry of `headword` from the active dictionary when the dialog initialises.
  CEditEntryDlg(UINT templateNumber, CWnd* parent, int languagePair, int uiOffset, CString headword,
                CString newSenseText, int extended);
  // Works on the caller's entry model and never deletes it.
  CEditEntryDlg(UINT templateNumber, CWnd* parent, int languagePair, int uiOffset,
                CEditLemma* entry, int extended);
  ~CEditEntryDlg() override;

  // Runs with the library's resources current.
  INT_PTR DoModal() override;

  // Read by the caller after the dialog ended.
  const CString& GetHeadword() const { return m_Headword; }
  int GetExtended() const { return m_Extended; }
  // Whether a save was tried and refused, or the entry was not opened because its load did
  // not read it whole (the dialog then ends cancelled): nothing was stored, and a caller
  // reports the run as failed.
  bool SaveRefused() const { return m_SaveRefused; }
  // Whether the headword at opening is a reflexive form of the source language.
  static bool IsReflexiveHeadword(const CString& headword, int sourceLanguage);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnShowWindow(BOOL show, UINT status) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;

  void OnNextField();
  void OnPreviousField();
  void OnEditField();
  void OnAddDefinition();
  void OnAddTranslation();
  void OnDeleteDefinition();
  void OnDeleteTranslation();
  void OnDeleteEntry();
  void OnExtendedCoding();
  void OnFocusEntry();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  bool CreateControl();
  void LoadEntry();
  bool HasModel() const { return m_pEntry != nullptr && m_pView != nullptr; }
  bool Reflexive() const;
  void Render(int extraFlags = 0);
  void SetButtonState(int fieldId);
  void FieldNotification(int fieldId, WORD code);
  void AfterDeletion();
  void UpdateAddDefinition();
  void FocusView();
  bool Save();  // steps 3 to 5 of saving; true when stored
  // The entry stored under `headword` with its senses of the active dictionary marked
  // deleted; none (after a message naming the cause) when another user holds it or its
  // load did not read it whole.
  std::unique_ptr<CEditLemma> LoadForDeletion(const CString& headword);
  void Release();

  HWND m_hControl = nullptr;                 // the rich-text control; none when refused
  std::unique_ptr<CEntryTextView> m_pView;   // owned; destroys the control with it
  CEditLemma* m_pEntry = nullptr;            // the model in use: m_OwnedEntry or the caller's
  std::unique_ptr<CEditLemma> m_OwnedEntry;  // the model the dialog loaded itself
  CString m_HeadwordAtOpening;
  CString m_LoadedHeadword;  // the headword the model held when the dialog got it
  CString m_Headword;
  CString m_NewSenseText;
  int m_LanguagePair;
  int m_UiOffset;
  int m_TemplateNumber;
  int m_Extended;
  int m_OwnsEntry;
  int m_EntryDeleted = 0;
  int m_RenderFlags;
  int m_Edition = 0;
  bool m_SaveRefused = false;
};
