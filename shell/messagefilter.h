#pragma once
// The message filter the host calls for each message of its message loop, so that the keys
// of the library's modeless windows (Tab, Enter, Escape, mnemonics) and their tooltips work
// inside the host's loop.
//
// Exported under its plain name. The host's platform calls it with the Windows API calling
// convention; x86_64 Linux has a single calling convention, so there is nothing to mark.

#include "platform/classlib/wintypes.h"
#include "shell/wordforge_api.h"

extern "C" {
// Under the library's module state, offers the message to the application object's filter
// and answers its result: non-zero when a library window took the message. Any exception
// raised meanwhile is caught here and answered with 0: none reaches the host.
WORDFORGE_API int FilterDllMsg(MSG* message);
}
