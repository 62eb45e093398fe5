/*
 * Builds the help file's name from the host's options, puts the resource module's folder before it
 * and opens the dialog's topic through HTML Help.
 */
#include "editing/help.h"

#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace {
int helpFileSelector = 0;
int selectorOfLastHelp = 0;
}  // namespace

void SetHelpFileSelector(int selector) { helpFileSelector = selector; }
int GetHelpFileSelector() { return helpFileSelector; }
int GetHelpFileSelectorOfLastHelp() { return selectorOfLastHelp; }

CString GetHelpFileName() {
  const COptionen* options = GetPOptionen();
  if (!options) return CString();
  const int edition = options->Version();
  const int language = options->GetGuiLang();
  const char* base = edition == 1 ? "qhelpplu" : edition == 2 ? "qhelpbas" : "qhelppro";
  const char* letter = language == 1 ? "E" : language == 4 ? "F" : "D";
  CString name(base);
  name += letter;
  name += ".chm";
  return name;
}

void ShowHelp(HWND hwnd, int dialogId) {
  // Kept apart, so it can still be read after a caller has put the selector back to 0.
  selectorOfLastHelp = helpFileSelector;
  char modulePath[256] = {};
  GetModuleFileName(AfxGetResourceHandle(), modulePath, sizeof modulePath);  // 255 at most
  CString path(modulePath);
  const int slash = path.ReverseFind('\\');
  // The cut keeps the backslash, so the name can follow directly; without one the bare file name
  // is passed on.
  path = slash >= 0 ? path.Left(slash + 1) : CString();
  path += GetHelpFileName();
  // A dialogId of 100 asks for context 0x20064.
  HtmlHelpA(hwnd, path, HH_HELP_CONTEXT,
            static_cast<DWORD_PTR>(static_cast<DWORD>(dialogId + 0x20000)));
}
