#pragma once
// HTML Help. Headless, a help call opens nothing: it is recorded (owner, file, command,
// data) so that tests can see which file and topic a Help button asked for.

#include <string>
#include <vector>

#include "platform/classlib/wintypes.h"

inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
inline constexpr UINT HH_HELP_CONTEXT = 0x000F;
inline constexpr UINT HH_CLOSE_ALL = 0x0012;

struct HtmlHelpCall {
  HWND owner = nullptr;
  std::string file;  // as given (Windows-1252)
  UINT command = 0;
  DWORD_PTR data = 0;
};

// Records the call; answers no help window.
HWND HtmlHelpA(HWND owner, LPCSTR file, UINT command, DWORD_PTR data);

// The calls of the calling thread, oldest first.
const std::vector<HtmlHelpCall>& HtmlHelpCalls();
void ClearHtmlHelpCalls();
