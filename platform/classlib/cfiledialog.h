#pragma once
// CFileDialog: the open and save dialogs. Headless, the UiDriver answers with the path the
// person picks (or cancels). A picked name without an extension gets the default one, as
// the platform's dialog adds it, except in an open dialog when a file of that name exists
// as typed. The name is what follows the last "\\" or "/".

#include "platform/classlib/cstring.h"
#include "platform/classlib/cwnd.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

struct OPENFILENAME {
  DWORD Flags = 0;
  LPCTSTR lpstrFilter = nullptr;  // "Text (*.txt)|*.txt||" as the caller gave it
  DWORD nFilterIndex = 1;
  LPCTSTR lpstrInitialDir = nullptr;
  LPCTSTR lpstrTitle = nullptr;
  LPCTSTR lpstrDefExt = nullptr;
};

class CFileDialog : public CWnd {
 public:
  explicit CFileDialog(BOOL openFileDialog, LPCTSTR defExt = nullptr, LPCTSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCTSTR filter = nullptr, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();  // IDOK or IDCANCEL

  CString GetPathName() const { return m_path; }
  CString GetFileName() const;   // after the last backslash or slash
  CString GetFileExt() const;    // after the name's last dot, without it
  CString GetFileTitle() const;  // the file name without its extension

  OPENFILENAME m_ofn;

 private:
  bool m_open;
  CString m_defExt;
  CString m_fileName;
  CString m_filter;
  CString m_path;
};
