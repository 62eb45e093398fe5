#include "editing/renderpriority.h"

#include <optional>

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
  const win::PriorityAnswers raised = win::SetPriorityClassAndLevel(
      m_class != HIGH_PRIORITY_CLASS ? std::optional<std::uint32_t>(HIGH_PRIORITY_CLASS)
                                     : std::nullopt,
      m_level != THREAD_PRIORITY_HIGHEST ? std::optional<int>(THREAD_PRIORITY_HIGHEST)
                                         : std::nullopt);
  m_classChanged = raised.classSet != 0;
  m_levelChanged = raised.levelSet != 0;
}

RenderPriority::~RenderPriority() {
  --Depth();
  if (!m_outermost) return;
  win::SetPriorityClassAndLevel(
      m_classChanged ? std::optional<std::uint32_t>(m_class) : std::nullopt,
      m_levelChanged ? std::optional<int>(m_level) : std::nullopt);
}
