#pragma once
// CExportDlg: the one modeless dialog that writes the active dictionary to a file
// (templates 491 / 10491): as an XML document of all entries built by the host's library
// Memolex (File), with a style-sheet line before every "<dict ", or as a spelling
// dictionary of translations, one a line (Spelling dictionary). The XML export runs as a
// chain of posted 1418 commands, one headword each; the spelling export runs in one loop,
// dispatching window messages between headwords, so Cancel Export reaches the abort flag.
// Closing the dialog only hides it.
//
// Choices of ours:
// - A file that cannot be opened is reported (message 2079 with the path), the written
//   state stays 0 and the spelling export stops at once.
// - A headword's translations are read into a buffer that grows until the list fits, so
//   no translation is dropped.
// - The help hook opens the help file in the library's folder, as ShowHelp does.
// - View Data: ".xml" opens with the associated program, anything else with the text
//   viewer; the path is one argument.
// - A file of a dictionary the engine holds open is refused when chosen (message 2081):
//   writing it would leave the dictionary unreadable.
// - Entries whose XML could not be built, and walked headwords whose entry did not load,
//   are left out of the file, and the status line says how many (string 2080 after the
//   completion text); GetLeftOut names the first, GetNotLoaded the second. The spelling
//   export names the headwords whose entry did not load (or shows no sense) the same way.
//   A row of the lemma index the walk cannot take (a damaged index or headword) is stepped
//   over and named (GetDamaged): the entries after it are exported all the same.
// - A hook (SetWrittenHeadwordHook) learns the stored headword of each entry the XML
//   export writes, in the file's order: the file shows headwords only in their display form.
// - The XML export writes as it walks: each step builds its headword's entry (MemolexBuild)
//   into a scratch file beside the output, which replaces the output only when complete
//   (WholeFile). No list of headwords is kept, so a dictionary of any size costs the memory
//   of one entry; a failed write ends the walk and leaves the output as it was (message
//   2079); an aborted export leaves no file.
// - The walk goes on from the first headword at or after the current one, so a headword
//   another session removed meanwhile does not end it early.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lexicon/entries/headwordwalk.h"
#include "platform/classlib/cdialog.h"
#include "platform/classlib/clist.h"
#include "platform/classlib/cstring.h"
#include "platform/export.h"
#include "shell/windowlife.h"

class CEditLemma;
class MemolexBuild;
namespace win {
class WholeFile;
}

using ExportCallback = int (*)(HWND, char*, int);

class WF_EXPORT CExportDlg : public CDialog {
 public:
  static constexpr int kTemplate = 491;
  static constexpr int kFile = 1502;
  static constexpr int kSpelling = 1011;
  static constexpr int kViewData = 1501;
  static constexpr int kStatus = 1417;
  static constexpr int kStep = 1418;
  static constexpr int kOptions = 1503;

  CExportDlg(UINT templateNumber, CWnd* parent, ExportCallback callback, int dictionary,
             HINSTANCE instance, int languagePair, int stringOffset);
  ~CExportDlg() override;

  void Reset();
  void SetStatus(int n);
  int IsAborted() const { return m_Abort; }
  // The host stops the dialog (StopExportDlg): a running export ends as Cancel Export ends
  // it, but without a message box.
  void Abort() { m_Abort = 1; }
  // Its handlers on the stack: the exports pump messages while they run.
  EndMark& Ending() { return m_Ending; }
  void SetLanguagePair(int pair) { m_LanguagePair = pair; }
  int GetWrittenState() const { return m_Written; }
  int GetEntryCount() const { return m_EntryCount; }
  const CString& GetOutputPath() const { return m_OutputPath; }
  // The headwords the last XML export left out (their XML did not build), in order.
  const CStringList& GetLeftOut() const { return m_LeftOut; }
  // The headwords the last export walked whose entry did not load, in order.
  const CStringList& GetNotLoaded() const { return m_NotLoaded; }
  // The headwords of rows the last export's walk stepped over as damaged (their index or
  // headword could not be read; a headword too long is cut), in order.
  const CStringList& GetDamaged() const { return m_Damaged; }
  // 0, or the engine's result when the last export's walk could not read the headword after
  // GetLastHeadword (a damaged index): the headwords from there on are not in its file.
  int GetWalkError() const { return m_WalkError; }
  // Why the last export (XML or spelling) could not write its file (the system's errno); 0
  // when it could or the reason is not the system's.
  int GetWriteError() const { return m_WriteError; }
  const CString& GetLastHeadword() const { return m_Headword; }
  // Called with the stored headword of each entry the XML export writes, in the file's
  // order (an empty hook: none).
  using WrittenHeadwordHook = std::function<void(const CString& stored)>;
  void SetWrittenHeadwordHook(WrittenHeadwordHook hook) { m_OnWritten = std::move(hook); }
  int GetSourceMask() const { return m_SourceMask; }
  int GetTargetMask() const { return m_TargetMask; }

  // The status text of a finished export: string 2077 with the path, shortened from 50
  // characters to its first three, "..." and its last 40.
  static CString ShortenedPath(const CString& path);
  // The style-sheet line before every "<dict " of the text.
  static CString WithStyleSheet(const CString& xml, const CString& hostFolder);
  static std::string WithStyleSheet(std::string_view text, const CString& hostFolder);

  void WinHelp(DWORD_PTR data, UINT command) override;
  // Escape is Cancel Export while an export runs; otherwise it closes the dialog as Close
  // does (Cancel Export is then disabled and would ignore it).
  BOOL PreTranslateMessage(MSG* msg) override;
  // Every message runs with the library's resources current: the dialog is modeless and
  // its messages come from the host's loop.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnShowWindow(BOOL show, UINT status) override;
  LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam) override;
  void OnFile();
  void OnSpelling();
  void OnStep();
  void OnViewData();
  void OnOptions();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  bool RunOptions();
  CString ChooseFile(bool spelling);
  // The XML export's file: opened when the walk starts, an entry written at each step,
  // put in the output's place when the walk is complete.
  bool StartXml();
  void WriteEntry(const CString& headword);
  void FinishXml();
  void EnableSystemClose(bool enable);
  void Enable(int id, bool enable);
  // The first headword (mode 4 on ""), the next after the current one.
  // rc of a look-up or step from `from` that wrote its headword to next: a damaged row it
  // met is named in m_Damaged and stepped over, until a row that reads or the end.
  int StepOverDamaged(int rc, char* next, CString from);
  // Whether the host asked the export to stop (its progress hook answers so): the walk ends
  // there and the export is cancelled, whatever the engine answered meanwhile.
  bool HostStops();
  // The first headword that reads; LEX_OK with word empty when only damaged rows came.
  int FirstHeadword(CString& word);
  int NextHeadword(CString& word);
  // An export reads one state of the dictionary: the count, the walk and every entry it
  // loads in one read snapshot, taken as the walk begins. Another process's commits go on
  // meanwhile (the log keeps the snapshot), and a headword renamed behind the walk is
  // neither lost nor met twice. 0 or the walk's first result.
  int BeginSnapshot(CString& first);
  void EndSnapshot() { m_Reads.reset(); }

  long m_Handle;
  int m_LanguagePair;
  int m_StringOffset;
  int m_TemplateNumber;
  int m_Dictionary;
  ExportCallback m_Callback;  // kept, never called
  HINSTANCE m_Instance;       // kept, not used
  int m_EntryCount = 0;
  int m_Position = 0;
  CString m_Headword;
  std::unique_ptr<win::WholeFile> m_XmlFile;  // while an XML export runs
  std::unique_ptr<MemolexBuild> m_XmlBuild;
  bool m_XmlFailed = false;  // a write failed: the walk ends, nothing replaces the output
  WrittenHeadwordHook m_OnWritten;
  CStringList m_LeftOut;
  CStringList m_NotLoaded;
  CStringList m_Damaged;
  CString m_OutputPath;
  std::unique_ptr<CEditLemma> m_pEntry;
  int m_Abort = 0;
  int m_SourceMask = 0xffff;
  int m_TargetMask = 0xffff;
  int m_Written = -1;
  int m_WalkError = 0;
  int m_WriteError = 0;
  EndMark m_Ending;
  std::optional<HeadwordReads> m_Reads;  // while an export walks
};

// The options of the XML export (templates 492 / 10492): one check box per field bit.
class WF_EXPORT CExportOptionsDlg : public CDialog {
 public:
  static constexpr int kTemplate = 492;
  struct Box {
    int id;
    int bit;
    bool source;
  };
  CExportOptionsDlg(UINT templateNumber, CWnd* parent, int sourceMask, int targetMask,
                    int stringOffset);
  int GetSourceMask() const { return m_SourceMask; }
  int GetTargetMask() const { return m_TargetMask; }
  static const Box kBoxes[];
  static const int kBoxCount;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_SourceMask;
  int m_TargetMask;
  int m_StringOffset;
};
