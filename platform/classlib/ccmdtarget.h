#pragma once
// CCmdTarget: an object with a message map (msgmap.h). Windows (CWnd) take their window
// messages, commands and notifications through it; the application object (CWinApp), which
// is no window, takes commands through OnCmdMsg.

#include "platform/classlib/cobject.h"
#include "platform/classlib/msgmap.h"
#include "platform/classlib/wintypes.h"

// The notification code of a plain command (menu, accelerator, button click).
inline constexpr int CN_COMMAND = 0;

class CCmdTarget : public CObject {
 public:
  // Runs the row of the object's message map (or of a base class's) that takes command id
  // with notification code; FALSE when no row takes it.
  virtual BOOL OnCmdMsg(UINT id, int code);

 protected:
  CCmdTarget() = default;
  // The message map of the object's class (DECLARE_MESSAGE_MAP overrides it); CCmdTarget's
  // own is empty and ends every chain.
  static const msgmap::Map* GetThisMessageMap() { return nullptr; }
  virtual const msgmap::Map* GetMessageMap() const { return nullptr; }
};
