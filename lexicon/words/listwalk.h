#pragma once
// The elements of a term list one after another, as repeated SplitListHead gives them (each
// head, then the head of the rest), without building each rest as a new text: a verb's
// transfer structure is walked element by element for every translation loaded.

#include <string>
#include <string_view>

class ListWalk {
 public:
  // The text must outlive the walk.
  explicit ListWalk(std::string_view list) : m_text(list) {}

  // The next head (in parentheses where SplitListHead puts it); "" once the list is used
  // up, as SplitListHead gives for the rests "[]" and "".
  void Next(std::string& head);

 private:
  enum class State { kStart, kInside, kDone };
  State m_state = State::kStart;
  // kStart: the whole text; kInside: the rest after its opening bracket.
  std::string_view m_text;
};
