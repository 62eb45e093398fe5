#include "platform/classlib/cfiledialog.h"

#include "platform/classlib/uidriver.h"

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
  if (!ext.IsEmpty() && !name.IsEmpty() && name.Find('.') < 0) m_path += "." + ext;
  return IDOK;
}

CString CFileDialog::GetFileName() const {
  const int slash = m_path.ReverseFind('\\');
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
