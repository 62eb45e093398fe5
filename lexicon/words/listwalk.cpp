#include "lexicon/words/listwalk.h"

#include "lexicon/conditions/termlists.h"

void ListWalk::Next(std::string& head) {
  head.clear();
  if (m_state == State::kStart) {
    m_state = State::kDone;
    if (m_text.empty() || m_text == "[]") return;
    if (m_text.front() != '[') {
      head = m_text;  // a text that is no list is its own only element
      return;
    }
    m_text.remove_prefix(1);
    m_state = State::kInside;
  }
  if (m_state == State::kDone) return;
  if (m_text == "]") {  // the rest "[]"
    m_state = State::kDone;
    return;
  }
  bool needsParentheses = false;
  const std::size_t end = ListHeadEnd(m_text, needsParentheses);
  if (end == std::string_view::npos) {
    m_state = State::kDone;  // no closing bracket: the rest is "", whose head is ""
    return;
  }
  if (needsParentheses) {
    head.reserve(end + 2);
    head += '(';
    head += m_text.substr(0, end);
    head += ')';
  } else {
    head = m_text.substr(0, end);
  }
  if (m_text[end] == ']')
    m_state = State::kDone;
  else
    m_text.remove_prefix(end + 1);
}
