#include "lexicon/words/listwalk.h"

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
  int depth = 0;
  bool quoted = false;
  bool needsParentheses = false;
  for (std::size_t i = 0; i < m_text.size(); ++i) {
    const char c = m_text[i];
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (depth == 0) {
      if (c == '|' && quoted) needsParentheses = true;
      if (!quoted) {
        if (c == '&') needsParentheses = true;
        if (c == ',' || c == '|' || c == ']') {
          if (needsParentheses) {
            head.reserve(i + 2);
            head += '(';
            head += m_text.substr(0, i);
            head += ')';
          } else {
            head = m_text.substr(0, i);
          }
          if (c == ']') {
            m_state = State::kDone;
          } else {
            m_text.remove_prefix(i + 1);
          }
          return;
        }
      }
    }
    if (quoted) continue;
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
  }
  m_state = State::kDone;  // no closing bracket: the rest is "", whose head is ""
}
