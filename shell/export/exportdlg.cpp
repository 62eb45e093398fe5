#include "shell/export/exportdlg.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "editing/editlemma.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/cfiledialog.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/files/wholefile.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"
#include "platform/win/shellexecute.h"
#include "platform/win/volumes.h"
#include "resources/wordforge_module.h"
#include "shell/export/exporthook.h"

namespace {

constexpr UINT kSaveAs = 331;
constexpr UINT kFilter = 333;
constexpr UINT kActiveEmpty = 338;
constexpr UINT kCancelled = 310;
constexpr UINT kPreparing = 349;
constexpr UINT kWriting = 2076;
constexpr UINT kViewable = 2077;
constexpr UINT kWordHint = 2078;
constexpr UINT kCannotWrite = 2079;
constexpr UINT kLeftOut = 2080;
constexpr UINT kDictionaryFile = 2081;
constexpr UINT kEntryOf = 407;
constexpr int kOptionsTemplate = 492;
constexpr int kShortenFrom = 50;
constexpr int kKeepEnd = 40;
constexpr int kListSlack = 2048;  // more room than any one translation takes

// A path of the system (Windows-1252) as the file system takes it.
std::string NativePath(const CString& path) { return win::Cp1252ToUtf8(path.str()); }

// The translations of the entry, the buffer grown until the whole list fits.
std::string TranslationList(CEditLemma& entry) {
  for (int size = 4096;; size *= 2) {
    std::vector<char> buffer(static_cast<size_t>(size));
    entry.GetTranslationList(0, buffer.data(), size);
    const size_t length = std::strlen(buffer.data());
    if (length + kListSlack < static_cast<size_t>(size) || size >= (1 << 26)) return buffer.data();
  }
}

// The folder of the host program as the style-sheet address takes it after
// "file://localhost/": the folder this system names it by (the Windows form's drive names
// nothing to a browser here), without its leading '/', and with every byte but letters,
// digits, "-._~/" written as %XX, so that blanks or quotes in a folder name keep the
// address whole.
std::string HostFolderForAddress() {
  const std::string program = win::NativeFileName(win::ProgramFileName());
  const size_t slash = program.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = folder.rfind('/', 0) == 0 ? 1 : 0; i < folder.size(); ++i) {
    const auto c = static_cast<unsigned char>(folder[i]);
    if (std::isalnum(c) != 0 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (std::strchr("-._~/", c) != nullptr && c != 0) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

CExportDlg::CExportDlg(UINT templateNumber, CWnd* parent, ExportCallback callback, int dictionary,
                       HINSTANCE instance, int languagePair, int stringOffset)
    : CDialog(templateNumber, parent),
      m_Handle(static_cast<long>(GetTransHandle())),
      m_LanguagePair(languagePair),
      m_StringOffset(stringOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_Dictionary(dictionary),
      m_Callback(callback),
      m_Instance(instance) {
  m_pParentWnd = parent;
  DictGetEntryCount(m_Handle, m_Dictionary, "3", &m_EntryCount);
}

CExportDlg::~CExportDlg() {
  if (m_hWnd != nullptr) DestroyWindow();
}

LRESULT CExportDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CExportDlg, CDialog)
  ON_BN_CLICKED(CExportDlg::kFile, &CExportDlg::OnFile)
  ON_BN_CLICKED(CExportDlg::kSpelling, &CExportDlg::OnSpelling)
  ON_BN_CLICKED(CExportDlg::kStep, &CExportDlg::OnStep)
  ON_BN_CLICKED(CExportDlg::kViewData, &CExportDlg::OnViewData)
  ON_BN_CLICKED(CExportDlg::kOptions, &CExportDlg::OnOptions)
  ON_BN_CLICKED(IDHELP, &CExportDlg::OnHelp)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

void CExportDlg::Enable(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

void CExportDlg::EnableSystemClose(bool enable) {
  if (CMenu* menu = GetSystemMenu(FALSE))
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

BOOL CExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Enable(IDCANCEL, false);
  Enable(kViewData, false);
  m_pEntry.reset();
  return TRUE;
}

void CExportDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  Enable(IDCANCEL, false);
  Enable(kViewData, false);
  m_Written = -1;
}

void CExportDlg::OnOK() { ShowWindow(SW_HIDE); }

void CExportDlg::OnClose() {
  m_Abort = 1;
  ShowWindow(SW_HIDE);
}

BOOL CExportDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    const CWnd* cancel = GetDlgItem(IDCANCEL);
    const CWnd* close = GetDlgItem(IDOK);
    if (cancel && !cancel->IsWindowEnabled()) {
      // No export runs; while one writes, both are disabled and Escape waits for it.
      if (close && close->IsWindowEnabled()) OnOK();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

void CExportDlg::OnCancel() {
  m_Abort = 1;
  Enable(kViewData, true);
  Enable(IDOK, true);
  Enable(IDCANCEL, false);
  EnableSystemClose(true);
}

void CExportDlg::Reset() {
  m_Abort = 0;
  m_Headword.Empty();
  m_Position = 0;
  m_LeftOut.RemoveAll();
  m_NotLoaded.RemoveAll();
  m_Damaged.RemoveAll();
  m_WalkError = 0;
  SetDlgItemText(kStatus, "");
  DictGetEntryCount(m_Handle, m_Dictionary, "3", &m_EntryCount);
}

CString CExportDlg::ShortenedPath(const CString& path) {
  if (path.GetLength() < kShortenFrom) return path;
  return path.Left(3) + "..." + path.Right(kKeepEnd);
}

void CExportDlg::SetStatus(int n) {
  CString counter;
  counter.Format(kEntryOf + m_StringOffset, static_cast<long>(n + 1),
                 static_cast<long>(m_EntryCount));
  SetDlgItemText(kStatus, "(" + counter + ")");
  if (n > 0) return;
  CString pattern;
  pattern.LoadString(kViewable + m_StringOffset);
  CString status = FormatMessageInsert(pattern, ShortenedPath(m_OutputPath));
  if (!m_LeftOut.IsEmpty() || !m_NotLoaded.IsEmpty() || !m_Damaged.IsEmpty()) {
    CString leftOut;
    leftOut.LoadString(kLeftOut + m_StringOffset);
    CString count;
    count.Format("%d", m_LeftOut.GetCount() + m_NotLoaded.GetCount() + m_Damaged.GetCount());
    status += " " + FormatMessageInsert(leftOut, count);
  }
  SetDlgItemText(kStatus, status);
  Enable(kViewData, true);
  Enable(IDOK, true);
  Enable(IDCANCEL, false);
}

int CExportDlg::StepOverDamaged(int rc, char* next, CString from) {
  // The engine's cursor stands on a row it could not take, and names it: the next step goes
  // on past it, so one damaged row leaves out only its own entry. A step that names the row
  // it began at did not move: the walk cannot read on there, which the caller is told (that
  // row is not named damaged for it). A stop ends the walk wherever it lands.
  while (rc == LEX_E_FORMAT) {
    if (HostStops()) {
      m_Abort = 1;
      return LEX_NOT_FOUND;
    }
    if (from == next) return rc;
    if (!m_Damaged.Find(next)) m_Damaged.AddTail(next);
    from = next;
    rc = DictGetNextLemmaIndexes(m_Handle, m_Dictionary, nullptr, next);
  }
  return rc;
}

bool CExportDlg::HostStops() {
  const ExportProgressHook hook = GetExportProgressHookState();
  return hook != nullptr && hook(m_Position, m_EntryCount) != 0;
}

int CExportDlg::FirstHeadword(CString& word) {
  char next[LEX_MAX_HEADWORD] = {};
  const int rc = StepOverDamaged(
      DictGetLemmaIndexes(m_Handle, m_Dictionary, "", LEX_MODE_AT_OR_AFTER, nullptr, next), next,
      CString());
  if (rc == LEX_OK) word = next;
  // Damaged rows only (or an index in another order, named at its first row): the dictionary
  // is not empty. The export goes on with no entry to write and names them.
  if (rc != LEX_NOT_FOUND || m_Damaged.IsEmpty()) return rc;
  word.Empty();
  return LEX_OK;
}

int CExportDlg::BeginSnapshot(CString& first) {
  m_Reads.emplace(m_Handle);
  m_EntryCount = 0;
  DictGetEntryCount(m_Handle, m_Dictionary, "3", &m_EntryCount);
  const int rc = FirstHeadword(first);
  if (rc != LEX_OK) EndSnapshot();
  return rc;
}

int CExportDlg::NextHeadword(CString& word) {
  // No current headword (a reset meanwhile): no walk to go on with.
  if (word.IsEmpty()) return LEX_NOT_FOUND;
  char next[LEX_MAX_HEADWORD] = {};
  // At or after, not exactly: a headword removed meanwhile (by another session) leaves its
  // successor there, which is the next one.
  int rc = DictGetLemmaIndexes(m_Handle, m_Dictionary, word, LEX_MODE_AT_OR_AFTER, nullptr, next);
  if (rc == LEX_OK && word == next)
    rc = DictGetNextLemmaIndexes(m_Handle, m_Dictionary, nullptr, next);
  rc = StepOverDamaged(rc, next, word);
  if (rc == LEX_OK) word = next;
  return rc;
}

CString CExportDlg::ChooseFile(bool spelling) {
  CString title;
  CString filter;
  title.LoadString(kSaveAs + m_StringOffset);
  filter.LoadString(kFilter + m_StringOffset);
  CFileDialog dialog(FALSE, spelling ? "dic" : "xml", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter, this);
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.nFilterIndex = spelling ? 1 : 2;
  if (dialog.DoModal() != IDOK) return CString();
  // Writing over a dictionary would leave it unreadable.
  const CString path = dialog.GetPathName();
  if (LexIsDictionaryTarget(m_Handle, win::Cp1252ToUtf8(path.str()).c_str()) != 0) {
    ShowMessageArg(m_hWnd, kDictionaryFile + m_StringOffset, path, MB_ICONERROR);
    return CString();
  }
  return path;
}

bool CExportDlg::RunOptions() {
  CExportOptionsDlg options(kOptionsTemplate + m_StringOffset, this, m_SourceMask, m_TargetMask,
                            m_StringOffset);
  if (options.DoModal() != IDOK) return false;
  m_SourceMask = options.GetSourceMask();
  m_TargetMask = options.GetTargetMask();
  return true;
}

void CExportDlg::OnOptions() { RunOptions(); }

void CExportDlg::OnFile() {
  Reset();
  CString first;
  const int rc = FirstHeadword(first);
  if (rc == LEX_NOT_FOUND) ShowMessageEx(m_hWnd, kActiveEmpty + m_StringOffset, MB_ICONINFORMATION);
  if (rc != LEX_OK) return;
  if (!RunOptions()) return;
  m_OutputPath = ChooseFile(false);
  if (m_OutputPath.IsEmpty()) return;
  m_pEntry.reset();
  m_Written = 0;
  const int begun = BeginSnapshot(first);
  if (begun == LEX_NOT_FOUND)
    ShowMessageEx(m_hWnd, kActiveEmpty + m_StringOffset, MB_ICONINFORMATION);
  if (begun != LEX_OK) return;
  if (!StartXml()) {
    EndSnapshot();
    ShowMessageArg(m_hWnd, kCannotWrite + m_StringOffset, m_OutputPath, MB_ICONERROR);
    return;
  }
  CString preparing;
  preparing.LoadString(kPreparing + m_StringOffset);
  SetDlgItemText(kStatus, preparing);
  m_Written = 0;
  Enable(kViewData, false);
  Enable(IDOK, false);
  Enable(IDCANCEL, true);
  m_Headword = first;
  PostMessage(WM_COMMAND, kStep, 0);
}

void CExportDlg::OnStep() {
  if (!m_Headword.IsEmpty()) {
    ++m_Position;
    WriteEntry(m_Headword);
  }
  const int next = m_Abort == 0 && !m_XmlFailed && m_Position < m_EntryCount
                       ? NextHeadword(m_Headword)
                       : LEX_NOT_FOUND;
  // A walk the engine could not read on after a stop (its statement ended by it) is cancelled.
  if (next != LEX_OK && next != LEX_NOT_FOUND && m_Abort == 0 && HostStops()) m_Abort = 1;
  if (next != LEX_OK && next != LEX_NOT_FOUND && m_Abort == 0) m_WalkError = next;
  if (next == LEX_OK) {
    PumpMessages();
    // The host may have stopped the dialog meanwhile: then the chain ends here.
    if (m_Abort == 0) {
      PostMessage(WM_COMMAND, kStep, 0);
      return;
    }
  }
  EndSnapshot();
  if (m_Abort != 0) {
    if (!m_Ending.Ended()) ShowMessageEx(m_hWnd, kCancelled + m_StringOffset, MB_ICONINFORMATION);
    Enable(kViewData, true);
    Enable(IDOK, true);
    Enable(IDCANCEL, false);
  }
  Enable(IDCANCEL, true);
  CString writing;
  writing.LoadString(kWriting + m_StringOffset);
  SetDlgItemText(kStatus, writing);
  if (m_Position > 0 && m_Abort == 0) {
    EnableSystemClose(false);
    FinishXml();
    EnableSystemClose(true);
  }
  // Aborted: the scratch goes, the output stays as it was.
  m_XmlBuild.reset();
  m_XmlFile.reset();
  SetStatus(m_Abort != 0 ? -1 : 0);
}

std::string CExportDlg::WithStyleSheet(std::string_view text, const CString& hostFolder) {
  std::string address = "file://localhost/" + hostFolder.str() + "qExport.css";
  for (char& c : address)
    if (c == '\\') c = '/';
  const std::string line = "\n<?xml-stylesheet type=\"text/css\" href=\"" + address + "\"?>";
  std::string out;
  out.reserve(text.size() + line.size());
  size_t from = 0;
  for (size_t at = text.find("<dict "); at != std::string_view::npos;
       at = text.find("<dict ", at + 1)) {
    out.append(text, from, at - from);
    out += line;
    from = at;
  }
  out.append(text, from, std::string_view::npos);
  return out;
}

CString CExportDlg::WithStyleSheet(const CString& xml, const CString& hostFolder) {
  return CString(WithStyleSheet(xml.view(), hostFolder));
}

bool CExportDlg::StartXml() {
  m_XmlBuild.reset();
  m_XmlFailed = false;
  m_XmlFile = std::make_unique<win::WholeFile>(NativePath(m_OutputPath));
  m_WriteError = 0;
  if (!m_XmlFile->IsOpen()) {
    m_WriteError = m_XmlFile->Error();
    m_XmlFile.reset();
    return false;
  }
  XMLSetUp(m_StringOffset, m_LanguagePair, m_SourceMask, m_TargetMask, static_cast<int>(m_Handle),
           0, 1, 73);
  m_LeftOut.RemoveAll();
  m_NotLoaded.RemoveAll();
  m_XmlBuild = std::make_unique<MemolexBuild>(
      [file = m_XmlFile.get(), hostFolder = CString(HostFolderForAddress().c_str())](
          std::string_view piece) { return file->Write(WithStyleSheet(piece, hostFolder)); });
  return true;
}

void CExportDlg::WriteEntry(const CString& headword) {
  if (m_XmlBuild == nullptr || m_XmlFailed) return;
  switch (m_XmlBuild->Add(headword)) {
    case MemolexBuild::Result::kWritten:
      if (m_OnWritten) m_OnWritten(headword);
      break;
    case MemolexBuild::Result::kStopped:
      m_XmlFailed = true;  // the walk ends at this step
      break;
    case MemolexBuild::Result::kUnknown:
    case MemolexBuild::Result::kFailed:
      break;
  }
}

void CExportDlg::FinishXml() {
  const int failed = m_XmlBuild != nullptr && !m_XmlFailed ? m_XmlBuild->Finish() : -1;
  m_XmlBuild.reset();
  const bool committed = failed >= 0 && m_XmlFile != nullptr && m_XmlFile->Commit();
  // The system's reason of a write that failed (a full disk), for the host to say.
  if (!committed && m_XmlFile != nullptr) m_WriteError = m_XmlFile->Error();
  m_XmlFile.reset();
  if (!committed) {
    ShowMessageArg(m_hWnd, kCannotWrite + m_StringOffset, m_OutputPath, MB_ICONERROR);
    return;
  }
  // Left out: entries whose XML did not build, and walked headwords whose entry did not
  // load (the writer found none).
  CStringList* failedWords = nullptr;
  CStringList* unknown = nullptr;
  XMLGetFailedWords(&failedWords);
  XMLGetUnknownWords(&unknown);
  for (POSITION pos = failedWords != nullptr ? failedWords->GetHeadPosition() : nullptr;
       pos != nullptr;)
    m_LeftOut.AddTail(failedWords->GetNext(pos));
  for (POSITION pos = unknown != nullptr ? unknown->GetHeadPosition() : nullptr; pos != nullptr;)
    m_NotLoaded.AddTail(unknown->GetNext(pos));
  m_Written = 1;
}

void CExportDlg::OnSpelling() {
  Reset();
  CString current;
  const int rc = FirstHeadword(current);
  if (rc == LEX_NOT_FOUND) {
    ShowMessageEx(m_hWnd, kActiveEmpty + m_StringOffset, MB_ICONINFORMATION);
    return;
  }
  m_Headword = current;
  m_OutputPath = ChooseFile(true);
  if (m_OutputPath.IsEmpty()) return;
  // The walk starts from the first headword of the state it reads.
  const int begun = BeginSnapshot(current);
  if (begun == LEX_NOT_FOUND) {
    ShowMessageEx(m_hWnd, kActiveEmpty + m_StringOffset, MB_ICONINFORMATION);
    return;
  }
  if (begun != LEX_OK) return;
  m_Headword = current;
  // Written beside the target and put in its place at the end, so a failed export leaves
  // the old file as it was.
  win::WholeFile file(NativePath(m_OutputPath));
  m_WriteError = 0;
  if (!file.IsOpen()) {
    EndSnapshot();
    m_Written = 0;
    m_WriteError = file.Error();
    ShowMessageArg(m_hWnd, kCannotWrite + m_StringOffset, m_OutputPath, MB_ICONERROR);
    return;
  }
  Enable(kViewData, false);
  Enable(IDOK, false);
  Enable(IDCANCEL, true);
  EnableSystemClose(false);
  bool failed = false;
  if (rc == LEX_OK) {
    while (m_Abort == 0 && !failed && !m_Headword.IsEmpty()) {
      PumpMessages();
      if (m_Abort != 0) break;
      std::string word = m_Headword.str();
      int loaded = 0;
      m_pEntry = std::make_unique<CEditLemma>(m_LanguagePair, m_Dictionary, word.data(), &loaded);
      // A headword of the index whose entry shows no sense did not load either, nor did one
      // with senses it could not read: its translations would be listed in part.
      if (loaded == LEX_OK && m_pEntry->GetSenseCount() > 0 &&
          m_pEntry->m_pLemma->m_Unreadable == 0) {
        SetStatus(m_Position);
        ++m_Position;
        if (ExportProgressHook hook = GetExportProgressHookState())
          if (hook(m_Position, m_EntryCount) != 0) m_Abort = 1;
        const std::string list = TranslationList(*m_pEntry);
        // One translation a line, up to the first empty line.
        for (size_t at = 0; at < list.size();) {
          const size_t end = list.find('\n', at);
          const std::string line = list.substr(at, end == std::string::npos ? end : end - at);
          if (line.empty()) break;
          if (!file.Write(line) || !file.Write("\n")) failed = true;
          if (end == std::string::npos) break;
          at = end + 1;
        }
      } else {
        m_NotLoaded.AddTail(m_Headword);  // named, not passed over
      }
      const int next = NextHeadword(m_Headword);
      m_pEntry.reset();
      if (next != LEX_OK && next != LEX_NOT_FOUND && m_Abort == 0 && HostStops()) m_Abort = 1;
      if (next != LEX_OK && next != LEX_NOT_FOUND && m_Abort == 0) m_WalkError = next;
      if (next != LEX_OK) break;
    }
  }
  EndSnapshot();
  if (!failed && !file.Commit()) failed = true;
  // Stopped by the host: the file keeps what was written, and nobody is asked anything.
  const bool quiet = m_Ending.Ended();
  if (failed) {
    m_Written = 0;
    m_WriteError = file.Error();
    if (!quiet) ShowMessageArg(m_hWnd, kCannotWrite + m_StringOffset, m_OutputPath, MB_ICONERROR);
  } else {
    Enable(kViewData, true);
    m_Written = 1;
    SetStatus(0);
    CString pattern;
    pattern.LoadString(kWordHint + m_StringOffset);
    if (!quiet) AfxMessageBox(FormatMessageInsert(pattern, m_OutputPath), MB_ICONINFORMATION);
  }
  Enable(kViewData, !failed);
  Enable(IDOK, true);
  Enable(IDCANCEL, false);
  EnableSystemClose(true);
}

void CExportDlg::OnViewData() {
  if (m_OutputPath.IsEmpty()) return;
  const int dot = m_OutputPath.ReverseFind('.');
  const CString extension = dot > 0 ? m_OutputPath.Mid(dot + 1) : CString();
  if (extension.CompareNoCase("xml") == 0)
    ShellExecuteA(m_hWnd, "open", m_OutputPath, nullptr, nullptr, SW_SHOW);
  else
    ShellExecuteA(m_hWnd, "open", "notepad.exe", m_OutputPath, nullptr, SW_SHOW);
}

void CExportDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CExportDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}

void CExportDlg::WinHelp(DWORD_PTR data, UINT command) {
  // The help file lies in the library's folder, as ShowHelp finds it.
  char modulePath[256] = {};
  GetModuleFileName(AfxGetResourceHandle(), modulePath, sizeof modulePath);
  CString path(modulePath);
  const int slash = path.ReverseFind('\\');
  path = (slash >= 0 ? path.Left(slash + 1) : CString()) + GetHelpFileName();
  if (command == HELP_CONTEXT)
    HtmlHelpA(nullptr, path, HH_HELP_CONTEXT, data);
  else if (command == HELP_CONTENTS || command == HELP_FINDER)
    HtmlHelpA(nullptr, path, HH_DISPLAY_TOPIC, 0);
}

// --- The options dialog -------------------------------------------------------------------

const CExportOptionsDlg::Box CExportOptionsDlg::kBoxes[] = {
    {1426, 0x2, true},   {1427, 0x4, true},   {1428, 0x8, true},   {1430, 0x40, true},
    {1432, 0x80, true},  {1433, 0x100, true}, {1419, 0x1, false},  {1420, 0x2, false},
    {1421, 0x4, false},  {1422, 0x8, false},  {1423, 0x10, false}, {1424, 0x20, false},
    {1425, 0x40, false}, {1431, 0x80, false},
};
const int CExportOptionsDlg::kBoxCount = static_cast<int>(std::size(CExportOptionsDlg::kBoxes));

CExportOptionsDlg::CExportOptionsDlg(UINT templateNumber, CWnd* parent, int sourceMask,
                                     int targetMask, int stringOffset)
    : CDialog(templateNumber, parent),
      m_SourceMask(sourceMask),
      m_TargetMask(targetMask),
      m_StringOffset(stringOffset) {}

BOOL CExportOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const Box& box : kBoxes) {
    const int mask = box.source ? m_SourceMask : m_TargetMask;
    CheckDlgButton(box.id, (mask & box.bit) != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

void CExportOptionsDlg::OnOK() {
  m_SourceMask = 1;  // the headword always
  m_TargetMask = 0;
  for (const Box& box : kBoxes) {
    if (!IsDlgButtonChecked(box.id)) continue;
    (box.source ? m_SourceMask : m_TargetMask) |= box.bit;
  }
  EndDialog(IDOK);
}
