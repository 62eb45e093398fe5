#pragma once
// Inside the window layer: the text picture of a dialog's control (cdialog.cpp), one line of
// CDialog::Snapshot and DialogPlayer::Snapshot: id, kind, text in UTF-8 and state.

#include <string>

#include "platform/classlib/wintypes.h"

namespace wndlayer {
std::string DescribeControl(HWND hwnd);  // "(gone)" for a dead handle
}  // namespace wndlayer
