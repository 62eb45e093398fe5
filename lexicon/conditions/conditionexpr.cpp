/*
 * Compiles the condition notation into the text of Prolog goals. CompileCondition splits
 * alternatives and CompileConjunction splits conjuncts; they call each other on ever smaller
 * groups until CompileConditionAtom translates a single condition. Conditions that walk through
 * the tree go on to CompilePathCondition, which gives the nodes on the way fresh variables and
 * tests the last one with CompileNodeCondition. The head and slot patterns are passed through the
 * calls by reference, so a node variable written by one atom can be picked up by later ones.
 */
#include "lexicon/conditions/conditionexpr.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/textparts.h"

namespace {

using lextext::EndsWith;
using lextext::StartsWith;

// The form key...")": true with the text between when text has it.
bool Form(std::string_view text, std::string_view key, std::string& inside) {
  // key includes its opening parenthesis, so the text needs at least one byte more for the closing
  // one. Only the two ends are compared: "p(an)" with key "p(" gives "an". On failure inside keeps
  // its old content.
  if (text.size() < key.size() + 1 || !StartsWith(text, key) || text.back() != ')') return false;
  inside = text.substr(key.size(), text.size() - key.size() - 1);
  return true;
}

bool Parenthesised(std::string_view text) {
  return text.size() >= 2 && text.front() == '(' && text.back() == ')';
}

// Sorted by unsigned bytes for the binary search.
constexpr std::array<std::string_view, 47> ModifierSlotNames = {
    "acompar", "acompound", "adet",      "adjpost",  "adjpre",   "advcompar", "advpost",  "advpre",
    "anum",    "apbrk",     "avcompar",  "detspec",  "es",       "extrel",    "nadj",     "napos",
    "naposo",  "ncompar",   "ncompound", "ndet",     "ndetgen",  "ngen",      "nlselbst", "nnoun",
    "npbrk",   "nprep",     "nrel",      "pnspec",   "preinf",   "umzu",      "vaddr",    "vadj",
    "vadv",    "vcclose",   "vcorrel",   "vdass",    "vdat",     "vdet",      "vgen",     "vinf",
    "vnfvp",   "vprep",     "vselbst",   "vsplitnp", "vsubconj", "vvoc",      "whadv"};

// The 0x85 byte of the code page the engine reads for the letter a with grave accent.
constexpr char kAGrave = '\x85';

std::string SocondGoal(const std::string& node, const std::string& head, std::string_view what) {
  return "socond(" + node + "," + head + "," + std::string(what) + ")";
}

}  // namespace

bool IsModifierSlotName(std::string_view name) {
  // A binary search can miss names that are out of order, so a new name must go in at its sorted
  // place and the array size must grow with it. The answer decides which goal CompilePathSteps
  // writes for a slot.
  return std::binary_search(ModifierSlotNames.begin(), ModifierSlotNames.end(), name);
}

std::string RemoveBlanks(std::string_view text) {
  std::string out;
  bool single = false;
  bool dbl = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!single && !dbl) {
      // The bar with its blanks is copied as a unit, because CompileConjunction recognises it by
      // those blanks. Skipping past it also keeps its apostrophes from switching the quote state:
      // "p( an '|' auf )" becomes "p(an '|' auf)".
      if (text.compare(i, 5, " '|' ") == 0) {
        out += " '|' ";
        i += 4;
        continue;
      }
      if (c == ' ') continue;
    }
    // An apostrophe inside double quotes is ordinary text, and so is a double quote inside
    // apostrophes; blanks within either are kept.
    if (c == '\'' && !dbl) single = !single;
    if (c == '"' && !single) dbl = !dbl;
    out += c;
  }
  return out;
}

std::size_t FindPathSeparator(std::string_view text) {
  std::size_t found = std::string_view::npos;
  int depth = 0;
  bool single = false;
  bool dbl = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'' && !dbl) single = !single;
    if (c == '"' && !single) dbl = !dbl;
    if (single || dbl) continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Later hits overwrite earlier ones, so the last top-level '-' is returned. "u-d(obj)-x"
    // therefore splits into the steps "u-d(obj)" and the node condition "x", while a hyphen in
    // quotes or parentheses is passed over.
    if (c == '-' && depth == 0) found = i;
  }
  return found;
}

std::string ConditionCompiler::NodeVariable(const std::string& pattern) {
  const std::size_t first = pattern.find(':');
  const std::size_t last = pattern.rfind(':');
  // A pattern without a node part ("[_]", "K:_") names no node: the atom gets its own.
  if (pattern.empty() || first == std::string::npos || first == last)
    return m_Variables.NewVariable();
  // The node variable stands between the first and last colon: "[_:N:_]" gives "N".
  return pattern.substr(first + 1, last - first - 1);
}

int ConditionCompiler::CompileCondition(std::string_view expr, std::string_view slot,
                                        std::string& headPattern, std::string& slotPattern,
                                        std::string& goals) {
  // Without outer parentheses there is nothing to split, so the text goes straight to the atom
  // compiler with its blanks removed.
  if (!Parenthesised(expr))
    return CompileConditionAtom(RemoveBlanks(expr), slot, headPattern, slotPattern, goals);

  std::string part;
  bool conjunction = false;
  auto finish = [&] {
    if (!part.empty()) {
      // A part with a top-level '&' gets parentheses, because CompileConjunction splits only
      // parenthesised text and would otherwise take it for one atom. "(a&b '|' c)" thus passes on
      // "(a&b)" and "c".
      const std::string text = conjunction ? "(" + part + ")" : part;
      std::string partGoals;
      CompileConjunction(text, slot, headPattern, slotPattern, partGoals);
      AppendDisjunct(goals, partGoals);
    }
    part.clear();
    conjunction = false;
  };
  int depth = 0;
  bool single = false;
  bool dbl = false;
  bool closed = false;
  for (std::size_t i = 1; i < expr.size() && !closed; ++i) {
    const char c = expr[i];
    if (!single && !dbl) {
      if (c == ' ') {
        // A bar nested in parentheses belongs to an inner level and is kept with its blanks for
        // that call. At depth 0 only the blank is dropped, and the quoted bar is handled further
        // down.
        if (depth > 0 && expr.compare(i, 5, " '|' ") == 0) {
          part += " '|' ";
          i += 4;
        }
        continue;
      }
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (depth == 0) {
          closed = true;
          continue;
        }
        --depth;
      } else if (c == '&' && depth == 0) {
        conjunction = true;
      }
    }
    // By now the opening apostrophe has been appended to part and has set single. It is taken off
    // again, and the closing one is skipped with the state reset, so that the next alternative
    // starts outside quotes.
    if (c == '|' && single && depth == 0) {
      // A quoted bar ends an alternative; its quotes belong to neither side.
      if (!part.empty() && part.back() == '\'') part.pop_back();
      finish();
      if (i + 1 < expr.size() && expr[i + 1] == '\'') {
        ++i;
        single = false;
      }
      continue;
    }
    if (c == '\'' && !dbl) single = !single;
    if (c == '"' && !single) dbl = !dbl;
    part += c;
  }
  finish();  // also a last alternative whose closing parenthesis is missing
  return 0;
}

int ConditionCompiler::CompileConjunction(std::string_view expr, std::string_view slot,
                                          std::string& headPattern, std::string& slotPattern,
                                          std::string& goals) {
  if (!Parenthesised(expr))
    return CompileConditionAtom(expr, slot, headPattern, slotPattern, goals);

  std::string part;
  bool alternatives = false;
  bool compiled = false;
  auto finish = [&] {
    if (!part.empty()) {
      // A part with alternatives needs parentheses before CompileCondition will split it. A bar
      // nested inside an atom sets the flag too; then CompileCondition finds just one alternative
      // and passes the atom on whole.
      const std::string text = alternatives && part.front() != '(' ? "(" + part + ")" : part;
      // CompileCondition appends to the goals it is given, so each conjunct starts with an empty
      // string and is joined afterwards.
      std::string partGoals;
      CompileCondition(text, slot, headPattern, slotPattern, partGoals);
      AppendConjunct(goals, partGoals);
      compiled = true;
    }
    part.clear();
    alternatives = false;
  };
  int depth = 0;
  bool single = false;
  bool dbl = false;
  bool closed = false;
  for (std::size_t i = 1; i < expr.size() && !closed; ++i) {
    const char c = expr[i];
    if (!single && !dbl) {
      if (expr.compare(i, 5, " '|' ") == 0) {
        part += " '|' ";
        alternatives = true;
        i += 4;
        continue;
      }
      if (c == ' ') continue;
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (depth == 0) {
          closed = true;
          continue;
        }
        --depth;
      } else if (c == '&' && depth == 0) {
        // The '&' closes the current conjunct and is not copied. Those at greater depth stay in
        // part for the recursive calls.
        finish();
        continue;
      }
    }
    if (c == '\'' && !dbl) single = !single;
    if (c == '"' && !single) dbl = !dbl;
    // Catches a quoted bar written without blanks around it, which the comparison above does not
    // match.
    if (c == '|' && single && depth == 0) alternatives = true;
    part += c;
  }
  finish();
  // Conjuncts that all hold ("true", or atoms that write nothing) still form a goal.
  if (compiled && goals.empty()) goals = "true";
  return 0;
}

// Translates one condition without splitting it, choosing by its first character and then by its
// form. It may fill or replace the patterns as a side effect; goals is overwritten, not extended.
int ConditionCompiler::CompileConditionAtom(std::string_view atomText, std::string_view slot,
                                            std::string& headPattern, std::string& slotPattern,
                                            std::string& goals) {
  std::string atom(atomText);
  std::string x;
  if (atom == "fin") {
    // Rewritten as a path, so the path branch below picks it up: the separator is the '-' after
    // the closing parentheses.
    atom = "d(obj(fin))-x";
  } else if (Form(atom, "ping(", x)) {
    // Stands for two conditions on the same slot: "ping(an)" is compiled as "(p(an)&ing)". goals
    // is emptied first because CompileConjunction appends.
    goals.clear();
    return CompileConjunction("(p(" + x + ")&ing)", slot, headPattern, slotPattern, goals);
  }

  // Both names are read before any branch changes the patterns. A pattern that already has a node
  // part keeps its variable; otherwise a new one is drawn, even if the atom ends up not using it.
  const std::string h = NodeVariable(headPattern);
  const std::string n = NodeVariable(slotPattern);
  // Fills only an empty slot pattern, so whatever an earlier condition or the caller put there is
  // kept.
  auto ensure = [&] {
    if (slotPattern.empty()) slotPattern = "[_:" + n + ":_]";
  };
  auto ensureAnonymous = [&] {
    if (slotPattern.empty()) slotPattern = "[_]";
  };
  // Replaces the head pattern even when it is set. Its variable survives, since h was taken from
  // it above.
  auto markHead = [&] { headPattern = "[_:" + h + ":_]"; };
  // In Prolog this goal succeeds only if the variable is bound, that is, when the slot has a node.
  // It is put in front of goals that look into that node.
  const std::string notVar = "\\+ var(" + n + ")";

  const char first = atom.empty() ? '\0' : atom.front();
  std::string rest;
  switch (first) {
    // The atom goes into the goal with its double quotes still on.
    case '"':
      ensure();
      goals = "networds(" + n + "," + atom + ")";
      return 0;
    case '?':
      ensure();
      goals = atom.substr(1);
      return 0;
    case 'A':
      goals = "true";
      return 0;
    // "\+" negates the atom that follows. The inner call works on the same patterns, so its node
    // variable appears outside the negation as well.
    case '\\':
      if (atom.size() > 1 && atom[1] == '+') {
        CompileConditionAtom(atom.substr(2), slot, headPattern, slotPattern, rest);
        goals = "\\+ " + rest;
      } else {
        goals.clear();
      }
      return 0;
    case '^':
      // A parenthesised operand may hold alternatives or conjuncts and needs the splitting
      // compiler; anything else is a single atom.
      if (atom.size() > 1 && atom[1] == '(')
        CompileCondition(atom.substr(1), slot, headPattern, slotPattern, rest);
      else
        CompileConditionAtom(atom.substr(1), slot, headPattern, slotPattern, rest);
      goals = "\\+ " + rest;
      return 0;
    default:
      break;
  }

  // "comp(pt(" and "comp1(pt(" slots of a simple particle, nothing nested after the tenth byte.
  auto simpleParticleSlot = [&](bool alsoComp) {
    // The slot "comp1(pt(up))" qualifies, while "comp1(pt(up(x)))" does not because of its further
    // opening parenthesis.
    const bool prefix = StartsWith(slot, "comp1(pt(") || (alsoComp && StartsWith(slot, "comp(pt("));
    return prefix && (slot.size() <= 9 || slot.substr(9).find('(') == std::string_view::npos);
  };

  // This test must come before the keyword forms. Form looks only at the two ends, so
  // "st(a)-st(b)" would otherwise be taken for an st( condition with "a)-st(b" inside. The path
  // starts at the head node.
  if (FindPathSeparator(atom) != std::string::npos) {
    markHead();
    goals.clear();
    CompilePathCondition(h, atom, goals);
  } else if (Form(atom, "cat(", x)) {
    ensure();
    const std::string v = m_Variables.NewVariable();
    goals = "(" + notVar + ",netf(" + n + "," + v + "),functor(" + v + "," + x + "))";
  } else if (Form(atom, "ct(", x)) {
    ensure();
    goals.clear();
    // The same path notation as above, but starting from the slot's node instead of the head.
    CompilePathCondition(n, x, goals);
  } else if (atom == "del") {
    ensure();
    goals = "addaxnet(deletenode(" + n + "))";
  } else if (Form(atom, "del(", x)) {
    ensure();
    // Prolog runs the goals from left to right, so the node is deleted only after networds has
    // succeeded.
    goals = "(networds(" + n + "," + x + "),addaxnet(deletenode(" + n + ")))";
  } else if (atom == "e") {
    ensure();
    // The opposite of "f": it succeeds when the slot's variable is unbound.
    goals = "var(" + n + ")";
  } else if (atom == "f") {
    ensure();
    // For source language 1, a filled slot of a simple particle also has its node deleted; in
    // other cases the test alone is written.
    if (m_SourceLanguage == 1 && simpleParticleSlot(true))
      goals = "(" + notVar + ",addaxnet(deletenode(" + n + ")))";
    else
      goals = notVar;
  } else if (atom == "fail") {
    // The goal does not mention the slot's node, so the pattern needs no variable.
    ensureAnonymous();
    goals = "fail";
  } else if (Form(atom, "flg(", x)) {
    ensureAnonymous();
    goals = x;
  } else if (Form(atom, "f(", x)) {
    ensure();
    goals = "(" + notVar + ",netf(" + n + "," + x + "))";
  } else if (atom == "gen_f") {
    ensure();
    goals = "(" + notVar + ",netf(" + n + ",noun(cn,[_,f|_],_)))";
  } else if (atom == "inf") {
    ensure();
    goals = "(" + notVar + ",netf(" + n + ",verb(inf(full))))";
  } else if (atom == "ing") {
    ensure();
    goals = "(" + notVar + ",netf(" + n + ",verb(prespart)))";
  } else if (Form(atom, "mk(", x)) {
    // Unlike the other branches, this one overwrites a slot pattern that is already set.
    slotPattern = "[" + x + "]";
    goals = "true";
  } else if (atom == "pl" || atom == "sg") {
    ensure();
    const std::string v = m_Variables.NewVariable();
    goals = "(netf(" + n + "," + v + "),tnounnum(" + v + "," + atom + "))";
  } else if (Form(atom, "p(", x)) {
    ensure();
    markHead();
    // The semicolon is Prolog's "or": compptprep is tried when socond fails. socond relates the
    // node to the head, which is why the head pattern needs its variable too.
    goals = "(socond(" + n + "," + h + ",p(" + x + "));compptprep(" + n + ",p(" + x + ")))";
  } else if (Form(atom, "pw(", x)) {
    ensure();
    goals = "pword(" + n + ",_," + x + ")";
  } else if (Form(atom, "pt(", x)) {
    ensure();
    const std::string v = m_Variables.NewVariable();
    goals =
        "(" + notVar + ",isptcl(" + n + "," + x + "," + v + "),addaxnet(deletenode(" + v + ")))";
  } else if (Form(atom, "prep(", x)) {
    ensure();
    const std::string v = m_Variables.NewVariable();
    goals = "(" + notVar + ",netmother(" + n + ",_," + v + "),netsense(" + v + ",s(" + x + ",_)))";
  } else if (atom == "self") {
    ensure();
    goals = "(" + notVar + ",netf(" + n + ",noun(pron(reflprn),_,_)))";
  } else if (Form(atom, "so(", x)) {
    ensure();
    markHead();
    goals = SubordinateGoals(x, n, h);
  } else if (Form(atom, "sense(", x)) {
    ensure();
    goals = "(" + notVar + ",netsense(" + n + "," + x + "))";
  } else if (Form(atom, "st(", x)) {
    ensure();
    const std::size_t negated = x.find("&^");
    if (negated == std::string::npos)
      goals = "semtype(" + n + "," + x + ")";
    else
      goals = "semtype(" + n + "," + x.substr(0, negated) + "& " + x.substr(negated + 1) + ")";
  } else if (Form(atom, "syn(", x)) {
    ensure();
    goals = "(" + notVar + ",netf(" + n + "," + x + "))";
  } else if (atom == "true" || atom == "x") {
    // In a "comp1(pt(" slot even a condition that is met trivially deletes the particle's node,
    // provided the slot is filled. Other slots just get "true".
    if (simpleParticleSlot(false)) {
      ensure();
      goals = "(" + notVar + ",addaxnet(deletenode(" + n + ")))";
    } else {
      ensureAnonymous();
      goals = "true";
    }
  } else if (atom == "ven") {
    ensure();
    goals = "(" + notVar + ",netf(" + n + ",verb(pastpart)))";
  } else if (StartsWith(atom, "xf([") && EndsWith(atom, "])")) {
    markHead();
    // Strips "xf(" and the final parenthesis but keeps the brackets: "xf([a,b])" leaves "[a,b]".
    // This branch must precede the general "xf(" form, which would match as well.
    const std::string list = atom.substr(3, atom.size() - 4);
    goals = "addxf(" + h + "," + JoinFeatureList(CountListItems(list), list) + ")";
  } else if (Form(atom, "xf(", x)) {
    markHead();
    goals = "addxf(" + h + "," + x + ")";
  } else {
    // Whatever matched no form is taken as a semantic type: "human" becomes a semtype goal. A new
    // keyword therefore needs its branch above this one.
    ensure();
    goals = "semtype(" + n + "," + atom + ")";
  }
  return 0;
}

std::string ConditionCompiler::SubordinateGoals(std::string_view clause, const std::string& node,
                                                const std::string& head) {
  // Three short names are spelled out as infinitive arguments, for example "infde" as "inf(de)";
  // other text is inserted as it stands.
  auto mapped = [&](std::string_view what) {
    if (what == "infa") return SocondGoal(node, head, std::string("inf('") + kAGrave + "')");
    if (what == "infde") return SocondGoal(node, head, "inf(de)");
    if (what == "infpour") return SocondGoal(node, head, "inf(pour)");
    return SocondGoal(node, head, what);
  };
  if (clause.find("'|'") == std::string_view::npos) return mapped(clause);

  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t bar; (bar = clause.find("'|'", start)) != std::string_view::npos;
       start = bar + 3)
    parts.push_back(clause.substr(start, bar - start));
  parts.push_back(clause.substr(start));
  std::string goals;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool middle = i > 0 && i + 1 < parts.size();
    AppendDisjunct(goals, middle ? mapped(parts[i]) : SocondGoal(node, head, parts[i]));
  }
  return goals;
}

// Example: "u-st(h)" from H with the new end variable E yields the bound test on H, then
// realmo(H,_,E), then semtype(E,h). The steps must come before the node condition, since they are
// what leads to E. Without a separator goals stays untouched.
void ConditionCompiler::CompilePathCondition(const std::string& start, std::string_view path,
                                             std::string& goals) {
  const std::size_t separator = FindPathSeparator(path);
  if (separator == std::string_view::npos) return;
  const std::string end = m_Variables.NewVariable();
  goals = "\\+ var(" + start + ")";
  std::string part;
  CompilePathSteps(path.substr(0, separator), start, end, part);
  AppendConjunct(goals, part);
  // CompileNodeCondition writes nothing for some texts, such as a backslash without '+'. Without
  // this reset the step goals would then be appended a second time.
  part.clear();
  CompileNodeCondition(path.substr(separator + 1), end, part);
  AppendConjunct(goals, part);
}

void ConditionCompiler::CompilePathSteps(std::string_view steps, const std::string& from,
                                         const std::string& to, std::string& goals) {
  const std::size_t separator = FindPathSeparator(steps);
  if (separator != std::string_view::npos) {
    // Both halves share this variable, which links the end of the first walk to the start of the
    // second. "u-d(obj)" from A to C through B gives realmo(A,_,B) and realmo(C,obj,B).
    const std::string middle = m_Variables.NewVariable();
    std::string last;
    goals.clear();
    CompilePathSteps(steps.substr(0, separator), from, middle, goals);
    CompilePathSteps(steps.substr(separator + 1), middle, to, last);
    AppendConjunct(goals, last);
    return;
  }
  const std::string f = from;
  const std::string t = to;
  auto realmo = [](const std::string& a, std::string_view slot, const std::string& b) {
    return "realmo(" + a + "," + std::string(slot) + "," + b + ")";
  };
  // The first two arguments fix the direction of realmo. The comparison takes the target's number
  // first in all four uses, so "lt" means that the target's number is the lower one, for "dl" and
  // "ul" alike.
  auto ordered = [](const std::string& a, const std::string& b, const std::string& t2,
                    const std::string& f2, const char* relation) {
    return "(realmo(" + a + ",_," + b + "),numb(" + t2 + "),numb(" + f2 + ")," + relation + "(" +
           t2 + "," + f2 + "))";
  };
  auto marker = [](const std::string& a, std::string_view slot, const std::string& b,
                   const std::string& numbered) {
    return "(netslotmarker(" + a + "," + std::string(slot) + "," + b + "),numb(" + numbered + "))";
  };
  std::string x;
  if (steps == "d") {
    goals = realmo(t, "_", f);
  } else if (Form(steps, "d(", x)) {
    goals = realmo(t, x, f);
  } else if (steps == "dl") {
    goals = ordered(t, f, t, f, "lt");
  } else if (steps == "dr") {
    goals = ordered(t, f, t, f, "gt");
  } else if (steps == "u") {
    goals = realmo(f, "_", t);
  } else if (Form(steps, "u(", x)) {
    goals = realmo(f, x, t);
  } else if (steps == "ul") {
    goals = ordered(f, t, t, f, "lt");
  } else if (steps == "ur") {
    goals = ordered(f, t, t, f, "gt");
  } else if (Form(steps, "i(", x)) {
    // The two goals take the nodes in opposite order. "i(adet)" gives realmo(f,adet,t), while a
    // name outside the modifier table, such as obj, gives netslotmarker(t,obj,f) followed by
    // numb(t).
    goals = IsModifierSlotName(x) ? realmo(f, x, t) : marker(t, x, f, t);
  } else if (Form(steps, "o(", x)) {
    goals = IsModifierSlotName(x) ? realmo(t, x, f) : marker(f, x, t, t);
  } else {
    // A bare or parenthesised slot name compiles exactly like "o(name)", so "obj", "(obj)" and
    // "o(obj)" give the same goal.
    x = Parenthesised(steps) ? std::string(steps.substr(1, steps.size() - 2)) : std::string(steps);
    goals = IsModifierSlotName(x) ? realmo(t, x, f) : marker(f, x, t, t);
  }
}

// Tests a node that a path has already reached. Its variable is fixed, so no pattern is involved,
// and the goals leave out the bound test that CompileConditionAtom writes. Some texts leave goals
// unchanged, so callers pass in an empty string.
void ConditionCompiler::CompileNodeCondition(std::string_view condition, const std::string& node,
                                             std::string& goals) {
  const std::string c(condition);
  std::string x;
  std::string inner;
  if (!c.empty() && c.front() == '"') {
    if (c.size() >= 2 && c.back() == '"') goals = "networds(" + node + "," + c + ")";
  } else if (Parenthesised(c)) {
    CompileNodeConditionGroup(c, node, goals);
  } else if (StartsWith(c, "\\+") || StartsWith(c, "^")) {
    // Drops one byte for "^" and two for "\+". A group behind the sign is handled by the
    // recursion.
    CompileNodeCondition(c.substr(c.front() == '^' ? 1 : 2), node, inner);
    goals = "\\+ " + inner;
  } else if (Form(c, "cat(", x)) {
    const std::string v = m_Variables.NewVariable();
    goals = "(netf(" + node + "," + v + "),functor(" + v + "," + x + "))";
  } else if (c == "del") {
    goals = "addaxnet(deletenode(" + node + "))";
  } else if (c == "f" || c == "x") {
    // The step goals already lead to the node, so nothing is left to test.
    goals = "true";
  } else if (Form(c, "f(", x) || Form(c, "syn(", x)) {
    goals = "netf(" + node + "," + x + ")";
  } else if (Form(c, "pw(", x)) {
    goals = "pword(" + node + ",_," + x + ")";
  } else if (Form(c, "pt(", x) || Form(c, "ptcl(", x)) {
    goals = "netf(" + node + ",ptcl(" + x + "))";
  } else if (Form(c, "p(", x) || Form(c, "prep(", x)) {
    const std::string v = m_Variables.NewVariable();
    // "p(an)" and "prep(an)" are the same here: the sense is checked on the node that netmother
    // supplies, not on the node itself.
    goals = "(netmother(" + node + ",_," + v + "),netsense(" + v + ",s(" + x + ",_)))";
  } else if (c == "pl" || c == "sg") {
    const std::string v = m_Variables.NewVariable();
    goals = "(netf(" + node + "," + v + "),tnounnum(" + v + "," + c + "))";
  } else if (Form(c, "sense(", x)) {
    goals = "netsense(" + node + "," + x + ")";
  } else if (Form(c, "st(", x)) {
    goals = "semtype(" + node + "," + x + ")";
  } else if (StartsWith(c, "?")) {
    goals = c;
  } else if (StartsWith(c, "\\")) {
    // a backslash not followed by '+' writes nothing
  } else {
    goals = "semtype(" + node + "," + c + ")";
  }
}

void ConditionCompiler::CompileNodeConditionGroup(std::string_view group, const std::string& node,
                                                  std::string& goals) {
  // The first top-level separator decides how the parts are joined. After that, the other kind is
  // copied as ordinary text, so a mixed group needs inner parentheses around one of its sides.
  enum class Join { Undecided, Conjunction, Disjunction } join = Join::Undecided;
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  bool single = false;
  bool closed = false;
  for (std::size_t i = 1; i < group.size() && !closed; ++i) {
    const char c = group[i];
    if (!single && depth == 0 && c == '&' && join != Join::Disjunction) {
      join = Join::Conjunction;
      parts.push_back(part);
      part.clear();
      continue;
    }
    if (single && depth == 0 && c == '|' && join != Join::Conjunction) {
      join = Join::Disjunction;
      // The quoted bar and the blanks around it separate the parts; none is part of a side.
      if (!part.empty() && part.back() == '\'') part.pop_back();
      while (!part.empty() && part.back() == ' ') part.pop_back();
      parts.push_back(part);
      part.clear();
      single = false;
      // Skips the bar's closing apostrophe and one blank after it. single was reset just before,
      // so the next part begins outside quotes.
      if (i + 1 < group.size() && group[i + 1] == '\'') ++i;
      if (i + 1 < group.size() && group[i + 1] == ' ') ++i;
      continue;
    }
    if (c == '\'') single = !single;
    // Parentheses inside apostrophes are text and must not change the depth, or the group could
    // end too early.
    if (!single) {
      if (c == '(') ++depth;
      if (c == ')') {
        if (depth == 0) {
          closed = true;
          continue;
        }
        --depth;
      }
    }
    part += c;
  }
  parts.push_back(part);
  goals.clear();
  for (const std::string& each : parts) {
    // Fresh for each part, because a condition that writes nothing would otherwise repeat the
    // goals of the part before it.
    std::string partGoals;
    CompileNodeCondition(each, node, partGoals);
    if (join == Join::Conjunction)
      AppendConjunct(goals, partGoals);
    else
      AppendDisjunct(goals, partGoals);
  }
}
