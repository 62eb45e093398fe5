#pragma once
// Renderings of an entry run at raised priority so that a long entry appears at once. The
// outermost rendering remembers the process and thread priorities it found and gives back
// exactly those at its end; nested renderings (a sense inside an entry) raise again but leave
// the restoring to the outermost one, so the priority does not drop halfway.

class RenderPriority {
 public:
  RenderPriority();
  ~RenderPriority();
  RenderPriority(const RenderPriority&) = delete;
  RenderPriority& operator=(const RenderPriority&) = delete;

 private:
  bool m_outermost = false;
  unsigned m_class = 0;
  int m_level = 0;
};
