/*
 * Commits a change of the active dictionary when the guard object is destroyed. The guard must be
 * constructed before the change, since m_alone records at that moment whether the handle already
 * held changes.
 */
#include "editing/subjectareas/areachangecommit.h"

#include "editing/messagebox.h"
#include "platform/hostlibs/lexstore/lexstore.h"

AreaChangeCommit::AreaChangeCommit(long handle, HWND owner, UINT failedMessage)
    : m_handle(handle),
      m_owner(owner),
      m_failedMessage(failedMessage),
      m_alone(LexHoldsChanges(handle, LEX_DICT_ACTIVE) == 0) {}

namespace {
// Dialogs run on the one interface thread.
long g_committed = 0;
}  // namespace

AreaChangeCommit::~AreaChangeCommit() {
  if (!m_alone || LexHoldsChanges(m_handle, LEX_DICT_ACTIVE) == 0) return;
  // Non-zero is a failure; it is not counted.
  if (LexCommitChanges(m_handle, LEX_DICT_ACTIVE) != 0)
    ShowMessageEx(m_owner, m_failedMessage, MB_OK | MB_ICONERROR);
  else
    ++g_committed;
}

long AreaChangesCommitted() { return g_committed; }
