#include "editing/renderpriority.h"

#include "platform/win/priority.h"

namespace {

int& Depth() {
  thread_local int depth = 0;
  return depth;
}

}  // namespace

RenderPriority::RenderPriority() {
  // Only the outermost rendering changes anything: nested ones (a sense inside an entry)
  // already run raised, and each change is a system call.
  if (Depth()++ != 0) return;
  m_outermost = true;
  m_class = GetPriorityClass(GetCurrentProcess());
  m_level = GetThreadPriority(GetCurrentThread());
  // A refused raise is ignored: the rendering runs at the priority it has.
  if (m_class != HIGH_PRIORITY_CLASS) {
    m_classChanged = SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS) != 0;
  }
  if (m_level != THREAD_PRIORITY_HIGHEST) {
    m_levelChanged = SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST) != 0;
  }
}

RenderPriority::~RenderPriority() {
  --Depth();
  if (!m_outermost) return;
  if (m_classChanged) SetPriorityClass(GetCurrentProcess(), m_class);
  if (m_levelChanged) SetThreadPriority(GetCurrentThread(), m_level);
}
