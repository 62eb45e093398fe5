/*
 * Builds goal terms by editing text in place instead of keeping a tree. Both append functions ask
 * GroupKind whether a side is already a group of their own kind: if so its parenthesis is reused,
 * if not a new pair is put round the result. The list functions feed their elements through
 * AppendConjunct.
 */
#include "lexicon/conditions/goals.h"

#include <string>

#include "lexicon/conditions/termlists.h"

namespace {

enum class Group { None, Comma, Other };

// Whether text is one parenthesised group, and which separator ends its own level.
Group GroupKind(std::string_view text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return Group::None;
  int depth = 0;
  bool quoted = false;
  char last = 0;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      if (--depth < 0) return Group::None;  // the first '(' closes before the end
    } else if (depth == 0 && (c == ',' || c == ';')) {
      last = c;
    }
  }
  // A group without a separator counts as Other: "(a)" plus conjunct b gives "((a),b)", plus
  // alternative b gives "(a;b)".
  return last == ',' ? Group::Comma : Group::Other;
}

}  // namespace

// An empty goal (an atom that writes nothing) adds nothing: joining it would leave a
// dangling separator in the engine's term.
void AppendConjunct(std::string& goals, std::string_view goal) {
  if (goal.empty() || goal == "true") return;
  if (goals.empty() || goals == "true") {
    goals = goal;
    return;
  }
  if (GroupKind(goals) == Group::Comma) {
    // The closing parenthesis is overwritten by the separator and the goal supplies the new one:
    // "(a,b)" and "(c,d)" give "(a,b,c,d)".
    goals.back() = ',';
  } else {
    goals.insert(0, "(");
    goals += ',';
  }
  if (GroupKind(goal) == Group::Comma) {
    goals += goal.substr(1);
  } else {
    goals += goal;
    goals += ')';
  }
}

void AppendDisjunct(std::string& goals, std::string_view goal) {
  // Unlike in a conjunction, "true" is kept here, because as an alternative it changes what the
  // goal means.
  if (goal.empty()) return;
  if (goals.empty()) {
    goals = goal;
    return;
  }
  if (GroupKind(goals) == Group::Other) {
    goals.back() = ';';
  } else {
    goals.insert(0, "(");
    goals += ';';
  }
  if (GroupKind(goal) == Group::Other) {
    goals += goal.substr(1);
  } else {
    goals += goal;
    goals += ')';
  }
}

std::string ConjoinListItems(int count, std::string_view list) {
  std::string goals = "true";
  for (const std::string& item : ListItems(list, count)) AppendConjunct(goals, item);
  return goals;
}

std::string JoinFeatureList(int count, std::string_view list) {
  // For three elements a, b and c the result is "a & (b,c)".
  if (count == 1) return std::string(list);
  std::string head;
  std::string rest;
  SplitListHead(list, head, rest);
  return head + " & " + ConjoinListItems(count - 1, rest);
}

std::string SpaceOperators(std::string_view goals) {
  std::string out;
  out.reserve(goals.size() + 16);
  for (std::size_t i = 0; i < goals.size(); ++i) {
    const char c = goals[i];
    if (c != '^' && c != '&') {
      out += c;
      continue;
    }
    // Looking at out, not at goals, counts a blank just added: "a^&b" gives "a ^ & b" with single
    // blanks.
    if (!out.empty() && out.back() != ' ') out += ' ';
    out += c;
    if (i + 1 < goals.size() && goals[i + 1] != ' ') out += ' ';
  }
  return out;
}

std::string VariableCounter::NewVariable() { return "A" + std::to_string(m_Next++); }
