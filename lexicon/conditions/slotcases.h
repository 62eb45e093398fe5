#pragma once
// How the target realises one frame slot: the slot's node pattern in the cases list and the
// case goal the engine proves for it.
//
// The inputs are the target realisation R (an element of the syntax-part list: "x" for the
// plain slot, "del", "case(X)", "pc(of)", alternatives such as "pc(a '|' b)" or
// "(x '|' inf)"), the slot's condition C, the source frame slot S cut at its restriction, and
// the head's node pattern "_:H:_". Frame slots with alternatives, such as obj(n '|' fin), are
// paired alternative by alternative with the target's alternatives.

#include <string>
#include <string_view>

class VariableCounter;

struct SlotCase {
  std::string pattern;  // node pattern, e.g. "A3:A2:_"
  std::string goal;     // case goal, e.g. "ppcase(A2,A1,true,acc,A3)"
};

struct SlotCaseInput {
  std::string_view realisation;  // R
  std::string_view condition;    // C
  std::string_view slot;         // S, without its restriction
  std::string_view headPattern;  // "_:H:_"
  int kind = 0;                  // 1 verb, 3 noun, 4 adjective
  int sourceLanguage = 0;
  int targetLanguage = 0;
};

SlotCase CompileSlotCase(VariableCounter& variables, const SlotCaseInput& in);

// The case a slot takes when the target names none: "nom", "acc", "dat", "gen", "inf",
// "binf", "fin", "pc(of)", "pc(di)", "pc(de)"; "" when the slot has no default.
std::string DefaultSlotCase(int kind, std::string_view slot, int sourceLanguage,
                            int targetLanguage);

// Whether R offers alternatives. Some forms ("x '|' inf") only count in parentheses:
// rewritten receives R as the alternative rows must read it; R itself stays unchanged.
bool IsAlternativeRealisation(std::string_view realisation, std::string& rewritten);

// The source alternatives of a slot such as obj(n '|' fin) - "(obj(n) '|' obj(fin))" - and
// the case of each - "(acc '|' acc)". False for slots without alternatives and for the slots
// whose alternatives are one realisation (pred(n '|' a), iobj(n '|' to), subj...).
bool SplitSourceAlternatives(int kind, std::string_view slot, int sourceLanguage,
                             int targetLanguage, std::string& alternatives, std::string& cases);

// Joins item to a parenthesised alternative list: "" and a give a; a and b give (a '|' b).
void AppendAlternative(std::string& text, std::string_view item);
// The target alternatives without outer parentheses, pc(a '|' b) spelt pc(a) '|' pc(b).
std::string ExpandAlternatives(std::string_view realisation);
// Target alternatives paired with source cases: an "x" of the target takes the source case.
std::string MergeAlternativeCases(std::string_view targets, std::string_view cases);
