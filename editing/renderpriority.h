#pragma once
// Renderings of an entry run at raised priority so that a long entry appears at once. The
// outermost rendering raises what is not raised already and at its end gives back exactly
// what it changed; nested renderings (a sense inside an entry) change nothing, so the
// priority does not drop halfway and a rendering costs no more system calls than needed.

class RenderPriority {
 public:
  RenderPriority();
  ~RenderPriority();
  RenderPriority(const RenderPriority&) = delete;
  RenderPriority& operator=(const RenderPriority&) = delete;

 private:
  bool m_outermost = false;
  bool m_classChanged = false;
  bool m_levelChanged = false;
  unsigned m_class = 0;
  int m_level = 0;
};
