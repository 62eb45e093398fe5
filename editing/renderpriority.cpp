#include "editing/renderpriority.h"

#include "platform/win/priority.h"

namespace {

int& Depth() {
  thread_local int depth = 0;
  return depth;
}

}  // namespace

RenderPriority::RenderPriority() {
  if (Depth()++ == 0) {
    m_outermost = true;
    m_class = GetPriorityClass(GetCurrentProcess());
    m_level = GetThreadPriority(GetCurrentThread());
  }
  // A refused raise is ignored: the rendering runs at the priority it has.
  SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

RenderPriority::~RenderPriority() {
  --Depth();
  if (!m_outermost) return;
  SetPriorityClass(GetCurrentProcess(), m_class);
  SetThreadPriority(GetCurrentThread(), m_level);
}
