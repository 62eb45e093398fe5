#pragma once
// Compiles one transfer condition into goals of the translation engine.
//
// A condition belongs to one frame slot (or, with the slot notation "a", to the head word)
// and is compiled against two node patterns of the cases list: the head's and the slot's.
// A pattern reads case:node:rest ("A3:A2:_", "[_:A2:_]"); its node variable is the text
// between its first and last colon. The expression has three levels:
//   alternatives   (c1 '|' c2)      joined as (g1;g2)
//   conjunctions   (c1 & c2)        joined as (g1,g2); '&' binds more tightly than '|'
//   atoms          sg, p(an), st(human), ^f, d(ndet)-f(det(V1,poss)), "word list", ...
// Only a parenthesised expression is split; sg & self is one atom. An atom holding a path
// separator ('-' outside quotes and parentheses) is a path: steps from a start node to an end
// node, then a condition on the end node. Atoms that match no keyword become semantic-type
// goals. Nothing is rejected: malformed notation passes into the goals as written.
//
// Compiling may fill an empty slot pattern ("[_:N:_]" or "[_]"), rewrite the head pattern
// as "[_:H:_]", and draws fresh variables from the compilation's counter.

#include <string>
#include <string_view>

#include "lexicon/conditions/goals.h"

class ConditionCompiler {
 public:
  // sourceLanguage: the language code of the source word (1 English changes a few rows).
  ConditionCompiler(VariableCounter& variables, int sourceLanguage)
      : m_Variables(variables), m_SourceLanguage(sourceLanguage) {}

  // The alternatives level: a parenthesised expression adds its goals to goals as an
  // alternative, any other is one atom and overwrites goals. headPattern and slotPattern
  // may be the same string. Returns 0.
  int CompileCondition(std::string_view expr, std::string_view slot, std::string& headPattern,
                       std::string& slotPattern, std::string& goals);
  // The conjunction level: a parenthesised expression adds its goals as a conjunct.
  int CompileConjunction(std::string_view expr, std::string_view slot, std::string& headPattern,
                         std::string& slotPattern, std::string& goals);
  // One atom; overwrites goals.
  int CompileConditionAtom(std::string_view atom, std::string_view slot, std::string& headPattern,
                           std::string& slotPattern, std::string& goals);

  // Path conditions: from start over the steps to a fresh end node, then the end node's
  // condition. A path without separator writes nothing.
  void CompilePathCondition(const std::string& start, std::string_view path, std::string& goals);
  void CompilePathSteps(std::string_view steps, const std::string& from, const std::string& to,
                        std::string& goals);
  void CompileNodeCondition(std::string_view condition, const std::string& node,
                            std::string& goals);
  void CompileNodeConditionGroup(std::string_view group, const std::string& node,
                                 std::string& goals);

 private:
  std::string SubordinateGoals(std::string_view clause, const std::string& node,
                               const std::string& head);
  std::string NodeVariable(const std::string& pattern);

  VariableCounter& m_Variables;
  int m_SourceLanguage;
};

// Position of the last '-' outside quotes and parentheses, or npos.
std::size_t FindPathSeparator(std::string_view text);
// Whether name is one of the 47 modifier slots (a path step naming one relates a modifier
// to its head; any other slot relates a complement to its governor).
bool IsModifierSlotName(std::string_view name);
// Blanks outside quotes removed; the quoted bar " '|' " stays whole.
std::string RemoveBlanks(std::string_view text);
