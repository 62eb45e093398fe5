#pragma once
// CImportDlg: the word-list import dialog (templates 452, 10452, 30452). The person picks
// the word list (Select), the separator, the target dictionary (Create: opened, or made
// first, and put into slot 0 of the engine's list for the time of the import), the
// protocol (Change), a default part of speech and default subject areas; Import runs the
// importer, puts the saved active dictionary back, closes the target and shows a summary.
// After the dialog has closed, m_TargetPath is non-empty only when the person asked to
// merge the new dictionary into the active one.
//
// Readiness: bit 1 a word list chosen with Select, bit 2 a target set up with Create; Import
// is enabled at 3.
//
// Choices where the description leaves room:
// - Closing the target (after a run, or Cancel) takes bit 2 back: Import stays disabled
//   until a new Create, so a run that read no line cannot later store into the active
//   dictionary that is back in slot 0.
// - A second Create closes the first target; the saved active dictionary stays the one
//   saved by the first Create.
// - Create names the protocol after the dictionary by replacing its extension with "prt"
//   (appending it when the name has none).
// - After the run the dictionary's durability is restored with a synced checkpoint; when
//   that fails the summary is an error and no merge is offered.
// - A protocol that could not be written is said in the summary (string 409: the import
//   ended, the protocol is incomplete) in place of the "complete" of string 389.

#include "lexicon/records/collections.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"
#include "platform/hostlibs/lexstore/lexstore.h"

class CImportDlg : public CDialog {
 public:
  CImportDlg(UINT templateId, CWnd* parent, int languagePair, int stringOffset,
             int transactionDictionary, int hostHelp, CString helpFile, int helpContext);
  ~CImportDlg() override;  // frees the default subject areas

  int m_LanguagePair = 0;
  int m_SourceLanguage = 0;
  int m_TargetLanguage = 0;
  int m_StringOffset = 0;
  UINT m_TemplateId = 0;
  int m_TransactionDictionary = 0;
  CString m_TargetPath;
  CCollection m_DefaultSubjectAreas;  // CWordSubjectArea*, owned
  DictListEntry m_SavedActive{};
  int m_TargetOpened = 0;
  int m_HostHelp = 0;
  CString m_HelpFile;
  int m_HelpContext = 0;
  int m_Readiness = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;  // Import
  void OnCancel() override;
  void OnSelect();
  void OnWordListKillFocus();
  void OnChange();
  using CDialog::OnCreate;  // the window's, beside the button's below
  void OnCreate();
  void OnSubjectAreas();
  void OnHelpButton();
  LRESULT OnHelpRequest(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  int Message(UINT number, UINT type = 0);
  CString Text(UINT number) const;
  void UpdateImportButton();
  // Moves the focus to Import once it is enabled.
  void FocusImportWhenReady();
  // Puts the saved active dictionary back into slot 0 and closes the target.
  void RestoreActive();
  // String 402 with the counts; then, when some of the lines imported were stored with a
  // field cut to its limit, how many (744): the log names them.
  CString Summary(long read, long imported, long duplicates, long shortened) const;
};

// The protocol name of a word list, in the list's folder: its file name up to the name's
// last '.' and ".prt", or the whole name and ".prt" when the name has no extension (a dot
// in a folder's name, or the name's leading dot, starts none).
CString ProtocolNameOf(const CString& path);
// The initial name of a file dialog: "*.ext" for an empty field, the text + "." + ext when it
// holds no '.', else the text.
CString InitialFileName(const CString& field, const char* extension);
// The extension Create gives a dictionary file of the language pair ("de", ...; "" for a pair
// without one): a name chosen without any gets it.
WF_EXPORT const char* DictionaryExtensionOf(int languagePair);
