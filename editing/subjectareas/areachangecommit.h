#pragma once
// A change of the active dictionary's subject-area tree made while an entry dialog is open
// is committed as soon as it is made: the dialog's transaction holds its entry's lock, and a
// write transaction left open behind the dialog would keep every other writer of the
// dictionary waiting until the person closes it. A transaction that held changes of its own
// before (a merge, an import) keeps the area change among them, to commit or go with them.

#include "platform/classlib/wintypes.h"
#include "platform/export.h"

class AreaChangeCommit {
 public:
  // failedMessage: the message (with the interface offset) shown to owner when the commit
  // fails, which undoes the change.
  AreaChangeCommit(long handle, HWND owner, UINT failedMessage);
  ~AreaChangeCommit();
  AreaChangeCommit(const AreaChangeCommit&) = delete;
  AreaChangeCommit& operator=(const AreaChangeCommit&) = delete;

 private:
  long m_handle;
  HWND m_owner;
  UINT m_failedMessage;
  bool m_alone;  // nothing uncommitted before the change
};

// How many area changes this process has committed so far: a host that compares it before
// and after an entry dialog knows whether the tree changed in the dictionary even though the
// entry was not saved.
WF_EXPORT long AreaChangesCommitted();
