#include "platform/classlib/cfiledialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/classlib/uidriver.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace {

// A file (not a folder) of that name; the path is Windows-1252 in Windows form.
bool ExistsAsTyped(const CString& path) {
  const std::string native = win::NativeFileName(win::Cp1252ToUtf16(path.GetString()));
  std::error_code error;
  return !native.empty() && std::filesystem::exists(native, error) &&
         !std::filesystem::is_directory(native, error);
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd*)
    : m_open(openFileDialog != FALSE), m_defExt(defExt), m_fileName(fileName), m_filter(filter) {
  m_ofn.Flags = flags;
  m_ofn.lpstrFilter = m_filter.GetString();
  m_ofn.lpstrDefExt = m_defExt.GetString();
}

INT_PTR CFileDialog::DoModal() {
  const std::optional<std::string> picked =
      UiDriver::Current().AnswerFileDialog(m_open, m_fileName.str());
  if (!picked) return IDCANCEL;
  m_path = CString(*picked);
  const CString name = GetFileName();
  const CString ext = m_ofn.lpstrDefExt ? CString(m_ofn.lpstrDefExt) : CString();
  // A file to open that exists as typed is that file, extension or not; a name to save
  // always gets the default extension, so it never lands on a file of another kind.
  const bool existing = m_open && ExistsAsTyped(m_path);
  if (!ext.IsEmpty() && !name.IsEmpty() && name.Find('.') < 0 && !existing) m_path += "." + ext;
  return IDOK;
}

CString CFileDialog::GetFileName() const {
  const int slash = std::max(m_path.ReverseFind('\\'), m_path.ReverseFind('/'));
  return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}
