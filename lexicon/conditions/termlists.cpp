/*
 * Takes lists of the term notation apart and puts them together by scanning the text, tracking
 * bracket depth and quote state, without building a tree. ListHeadEnd finds where the first
 * element stops, SplitListHead cuts there, and ListItems repeats the cut on what remains. The two
 * counters scan on their own, so a change to the separator or quoting rules must be made in them
 * as well.
 */
#include "lexicon/conditions/termlists.h"

namespace {

bool IsList(std::string_view text) { return !text.empty() && text.front() == '['; }

}  // namespace

std::size_t ListHeadEnd(std::string_view inside, bool& needsParentheses) {
  needsParentheses = false;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const char c = inside[i];
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    // This test precedes the depth update below, so the list's own ']' is met at depth zero and a
    // nested list's at depth one. In "a '|' b,c]" the quoted bar only sets the flag, and the comma
    // at position 7 is returned.
    if (depth == 0) {
      if (c == '|' && quoted) needsParentheses = true;
      if (!quoted) {
        if (c == '&') needsParentheses = true;
        if (c == ',' || c == '|' || c == ']') return i;
      }
    }
    if (quoted) continue;
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
  }
  return std::string_view::npos;
}

void SplitListHead(std::string_view list, std::string& head, std::string& rest) {
  head.clear();
  rest = "[]";
  if (list.empty() || list == "[]") return;
  if (!IsList(list)) {
    head = list;
    return;
  }
  const std::string_view inside = list.substr(1);
  bool needsParentheses = false;
  const std::size_t end = ListHeadEnd(inside, needsParentheses);
  if (end == std::string_view::npos) {
    rest.clear();  // no closing bracket
    return;
  }
  head = inside.substr(0, end);
  if (inside[end] != ']') rest = "[" + std::string(inside.substr(end + 1));
  if (needsParentheses) head = "(" + head + ")";
}

int CountListItems(std::string_view list) {
  if (list.empty() || list == "[]") return 0;
  if (!IsList(list)) return 1;
  int count = 0;
  int depth = 0;
  bool single = false;
  bool dbl = false;
  for (std::size_t i = 1; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '\'' && !dbl) {
      single = !single;
      continue;
    }
    if (c == '"' && !single) {
      dbl = !dbl;
      continue;
    }
    if (single || dbl) continue;
    // The closing bracket counts the last element: [a,b] counts at ',' and at ']', giving 2.
    if (depth == 0 && (c == ',' || c == '|' || c == ']')) ++count;
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
  }
  return count;
}

std::string ConsListItem(std::string_view head, std::string_view list) {
  std::string out = "[";
  out += head;
  if (list.empty() || list == "[]") return out + "]";
  out += ",";
  if (IsList(list)) return out + std::string(list.substr(1));
  return out + std::string(list) + "]";
}

int CountFrameSlots(std::string_view frame) {
  if (frame.empty() || frame == "[]") return 0;
  if (frame.front() == '(') {
    if (frame.size() < 2 || frame.back() != ')') return -1;
    return CountFrameSlots(frame.substr(1, frame.size() - 2));
  }
  const bool list = IsList(frame);
  // Starts at one because only separators are counted below: subj.obj(n) and [subj,obj(n)] both
  // give 2.
  int count = 1;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = list ? 1 : 0; i < frame.size(); ++i) {
    const char c = frame[i];
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (depth == 0) {
      if (list && (c == ',' || c == '|')) ++count;
      if (!list && c == '.') ++count;
    }
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
  }
  return count;
}

std::vector<std::string> ListItems(std::string_view list, int count) {
  std::vector<std::string> items;
  std::string rest(list);
  for (int i = 0; i < count; ++i) {
    std::string head;
    std::string next;
    // next must be a separate string: the list parameter is a view of rest, and SplitListHead
    // overwrites its outputs while still reading that view. Past the end, the rest "[]" keeps
    // yielding empty heads.
    SplitListHead(rest, head, next);
    items.push_back(head);
    rest = next;
  }
  return items;
}
