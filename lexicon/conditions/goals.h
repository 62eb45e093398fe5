#pragma once
// Goal texts of the translation engine: Prolog-style terms joined into conjunctions (g1,g2)
// and disjunctions (g1;g2). "true" is the empty conjunction. A "comma group" is a text in
// one pair of parentheses whose last separator at its own level (outside single quotes and
// nested parentheses and brackets) is ','; joining extends such a group instead of nesting,
// so a, b and c give (a,b,c) and (a;b) and c give (a;b;c).

#include <string>
#include <string_view>

// Adds goal as a conjunct: "true" or "" adds nothing; empty goals or "true" become goal.
void AppendConjunct(std::string& goals, std::string_view goal);
// Adds goal as an alternative: "" adds nothing; empty goals become goal.
void AppendDisjunct(std::string& goals, std::string_view goal);
// The conjunction of the first count elements of a list; "true" for none.
std::string ConjoinListItems(int count, std::string_view list);
// A feature list of count elements: the list itself for one, else the first element, " & "
// and the conjunction of the others.
std::string JoinFeatureList(int count, std::string_view list);
// Every '^' and '&' gets a blank before it (unless first or after a blank) and after it
// (unless last or before a blank). Nothing else changes.
std::string SpaceOperators(std::string_view goals);

// The fresh variables of one compilation: "A1", "A2", ... Each compilation owns its counter,
// so compiling the same input twice gives the same text.
class VariableCounter {
 public:
  std::string NewVariable();

 private:
  int m_Next = 1;
};
