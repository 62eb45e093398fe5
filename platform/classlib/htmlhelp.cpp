/*
 * Appends each help call to a per-thread list that the accessors expose by reference and empty.
 */
#include "platform/classlib/htmlhelp.h"

namespace {
std::vector<HtmlHelpCall>& Calls() {
  thread_local std::vector<HtmlHelpCall> calls;
  return calls;
}
}  // namespace

HWND HtmlHelpA(HWND owner, LPCSTR file, UINT command, DWORD_PTR data) {
  // A null file is recorded as an empty string.
  Calls().push_back(HtmlHelpCall{owner, file ? file : "", command, data});
  return nullptr;
}

const std::vector<HtmlHelpCall>& HtmlHelpCalls() { return Calls(); }
void ClearHtmlHelpCalls() { Calls().clear(); }
