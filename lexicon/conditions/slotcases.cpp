/*
 * Works out the case pattern and case goal of one slot, as engine text, from its source form,
 * realisation and condition. CompileSlotCase leads: it tries the special forms in a fixed order
 * and falls back on a plain ppcase goal. For a slot with quoted bars, SplitSourceAlternatives
 * builds a list of alternatives and a list of cases, with DefaultSlotCase filling in cases, and
 * MergeAlternativeCases fits those to the realisation. The state shared between calls is the
 * caller's VariableCounter, so the order in which variables are drawn shows in the result.
 */
#include "lexicon/conditions/slotcases.h"

#include <cctype>
#include <vector>

#include "lexicon/conditions/goals.h"
#include "lexicon/text/textparts.h"

namespace {

constexpr std::string_view kBar = " '|' ";

using lextext::EndsWith;
using lextext::StartsWith;

using lextext::IsAny;
using lextext::StartsWithAny;

bool Parenthesised(std::string_view text) {
  return text.size() >= 2 && text.front() == '(' && text.back() == ')';
}

bool HasBar(std::string_view text) { return text.find(kBar) != std::string_view::npos; }

// Splits at the quoted bars that stand outside parentheses.
std::vector<std::string> SplitAtBars(std::string_view text) {
  std::vector<std::string> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    if (depth == 0 && text.compare(i, kBar.size(), kBar) == 0) {
      parts.emplace_back(text.substr(start, i - start));
      start = i + kBar.size();
      // Steps back by one because the loop's ++i then lands on the first character after the bar.
      i = start - 1;
    }
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string JoinAtBars(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += kBar;
    out += parts[i];
  }
  return out;
}

std::string FirstPart(std::string_view pattern) {
  return std::string(pattern.substr(0, pattern.find(':')));
}

// Patterns have the form K:node:_, so "A2:A1:_" gives "A1"; with fewer than two colons there is no
// middle and the result is empty.
std::string MiddlePart(std::string_view pattern) {
  const std::size_t first = pattern.find(':');
  const std::size_t last = pattern.rfind(':');
  if (first == std::string_view::npos || first == last) return "";
  return std::string(pattern.substr(first + 1, last - first - 1));
}

// "name(a '|' b)" spelt per value: "name(a) '|' name(b)".
std::string Distribute(std::string_view name, std::string_view inside) {
  std::vector<std::string> parts = SplitAtBars(inside);
  for (std::string& part : parts) part = std::string(name) + "(" + part + ")";
  return JoinAtBars(parts);
}

}  // namespace

// Tests go from the narrow prefix to the wide one: "obj(inf" has to be tried before "obj(", which
// would turn it into "acc". An empty result means no default, and both SplitSourceAlternatives and
// CompileSlotCase then use "acc".
std::string DefaultSlotCase(int kind, std::string_view s, int sourceLanguage, int targetLanguage) {
  if (kind == 1) {
    if (StartsWith(s, "subj(") && s.find("(inf)") != std::string_view::npos) return "inf";
    if (StartsWith(s, "subj(") || IsAny(s, {"pred", "pred(n '|' a)", "pred1(n '|' a)"}))
      return "nom";
    if (StartsWithAny(s, {"obj(inf", "obj1(inf", "iobj(inf", "iobj1(inf", "comp(inf", "comp1(inf",
                          "gobj(inf", "gobj1(inf"}))
      return "inf";
    if (StartsWithAny(s, {"obj(", "obj1("})) return "acc";
    if (StartsWithAny(s, {"comp(n)", "comp1(n)"})) return "acc";
    if (StartsWithAny(s, {"iobj(", "iobj1(", "comp(io"})) return "dat";
    if (StartsWithAny(s, {"comp(bi", "comp1(bi"})) return sourceLanguage == 1 ? "binf" : "inf";
  } else if (kind == 3) {
    if (IsAny(s, {"nobj", "nobj1"}) || StartsWithAny(s, {"nobj(n", "nobj1(n"})) {
      switch (targetLanguage) {
        case 1:
          return "pc(of)";
        case 3:
          return "pc(di)";
        case 4:
          return "pc(de)";
        default:
          return "gen";
      }
    }
    if (sourceLanguage != 0 && StartsWithAny(s, {"nobj(inf", "nobj1(inf"})) return "inf";
    // The exclusion is needed because "nobj(finv" also begins with "nobj(fin"; such a slot gets no
    // default.
    if (sourceLanguage != 0 && StartsWithAny(s, {"nobj(fin", "nobj1(fin"}) &&
        !StartsWithAny(s, {"nobj(finv", "nobj1(finv"}))
      return "fin";
    if (StartsWithAny(s, {"ncomp(inf", "ncomp1(inf"})) return "inf";
    if (s == "nid") return "nom";
  } else if (kind == 4) {
    if (StartsWithAny(s, {"acomp(inf", "acomp1(inf", "aobj(inf", "aobj1(inf"})) return "inf";
  }
  return "";
}

// rewritten is set even when the result is false. Bare lists that begin or end with x, or begin
// with inf, are wrapped, so "x '|' dat" becomes "(x '|' dat)"; another bare list, such as "acc '|'
// dat", is not accepted.
bool IsAlternativeRealisation(std::string_view r, std::string& rewritten) {
  rewritten = r;
  if (StartsWith(r, "pc(") && r.size() > 4 && r.substr(4).find(kBar) != std::string_view::npos)
    return true;
  if (StartsWith(r, "(") && HasBar(r)) return true;
  if (StartsWith(r, "x '|' ") || EndsWith(r, " '|' x") || StartsWith(r, "inf '|' ") ||
      StartsWith(r, "inf(um) '|' ")) {
    rewritten = "(" + std::string(r) + ")";
    return true;
  }
  return false;
}

// Grows one flat group: "a" stays bare, adding "b" gives "(a '|' b)", and adding "(c '|' d)" gives
// "(a '|' b '|' c '|' d)".
void AppendAlternative(std::string& text, std::string_view item) {
  if (text.empty()) {
    text = item;
    return;
  }
  if (Parenthesised(text))
    text.pop_back();
  else
    text.insert(0, "(");
  text += kBar;
  if (Parenthesised(item)) {
    text += item.substr(1);
  } else {
    text += item;
    text += ')';
  }
}

// Turns one slot into a list of alternatives and a list of their cases. For kind 1, "obj(n '|'
// inf)" gives "(obj(n) '|' obj(inf))" and "(acc '|' inf)". On false both outputs are empty.
bool SplitSourceAlternatives(int kind, std::string_view s, int sourceLanguage, int targetLanguage,
                             std::string& alternatives, std::string& cases) {
  alternatives.clear();
  cases.clear();
  if (!HasBar(s) ||
      IsAny(s, {"pred1(n '|' a)", "pred(n '|' a)", "iobj(n '|' to)", "iobj1(n '|' to)"}) ||
      StartsWith(s, "subj"))
    return false;
  const std::size_t open = s.find('(');
  const std::size_t close = s.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open)
    return false;
  const std::string name(s.substr(0, open));
  const std::vector<std::string> values = SplitAtBars(s.substr(open + 1, close - open - 1));
  std::string previousCase;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& v = values[i];
    const bool last = i + 1 == values.size();
    std::string alternative = name + "(" + v + ")";
    std::string valueCase;
    const bool nestedP = StartsWith(v, "p(") && Parenthesised(v.substr(1)) && HasBar(v);
    const bool nestedPt = StartsWith(v, "pt(") && Parenthesised(v.substr(2)) && HasBar(v);
    if (nestedP || nestedPt) {
      // One source alternative whose prepositions or particles are the choices.
      const std::size_t key = nestedP ? 1 : 2;
      const std::vector<std::string> inner = SplitAtBars(v.substr(key + 1, v.size() - key - 2));
      // For "comp(p(an '|' auf))" this gives "comp(p(an) '|' p(auf))", and the loop below collects
      // the cases "(x '|' x)".
      alternative =
          name + "(" + Distribute(v.substr(0, key), v.substr(key + 1, v.size() - key - 2)) + ")";
      for (std::size_t j = 0; j < inner.size(); ++j)
        AppendAlternative(valueCase, nestedP ? "x" : "ptc(x)");
      if (inner.size() == 1) valueCase = "(" + valueCase + ")";
    }
    if (last && StartsWith(v, "pt(") && i > 0) {
      // A closing particle value shares the case of the value before it, even over a case set
      // above: for kind 1, "obj(n '|' pt(ab))" gives "(acc '|' acc)".
      valueCase = previousCase;
    } else if (valueCase.empty()) {
      if (StartsWith(v, "pt("))
        valueCase = "ptc(x)";
      else if (StartsWith(v, "p(") || (v == "p" && !last))
        valueCase = "x";
      else
        valueCase = DefaultSlotCase(kind, alternative, sourceLanguage, targetLanguage);
      if (valueCase.empty()) valueCase = "acc";
    }
    AppendAlternative(alternatives, alternative);
    AppendAlternative(cases, valueCase);
    previousCase = valueCase;
  }
  return true;
}

// Flattens nested choices into one list without outer parentheses: "(pc(an '|' auf) '|' acc)"
// becomes "pc(an) '|' pc(auf) '|' acc". The recursion ends because a nested group loses its pair
// of parentheses at each step.
std::string ExpandAlternatives(std::string_view r) {
  const std::string_view inner = Parenthesised(r) ? r.substr(1, r.size() - 2) : r;
  std::vector<std::string> parts = SplitAtBars(inner);
  for (std::string& part : parts) {
    if (StartsWith(part, "pc(") && Parenthesised(std::string_view(part).substr(2)) && HasBar(part))
      part = Distribute("pc", std::string_view(part).substr(3, part.size() - 4));
    else if (Parenthesised(part) && HasBar(part))
      part = ExpandAlternatives(part);
  }
  return JoinAtBars(parts);
}

// Pairs targets and cases by position, and a target "x" takes the case: "x '|' dat" with "(acc '|'
// inf)" gives "(acc '|' dat)". targets must come without outer parentheses, since only cases has
// them removed.
std::string MergeAlternativeCases(std::string_view targets, std::string_view cases) {
  const std::vector<std::string> t = SplitAtBars(targets);
  const std::vector<std::string> c =
      SplitAtBars(Parenthesised(cases) ? cases.substr(1, cases.size() - 2) : cases);
  std::vector<std::string> merged;
  std::size_t i = 0;
  for (; i < t.size() && i < c.size(); ++i) {
    const bool isX = t[i] == "x" || (i + 1 == t.size() && StartsWith(t[i], "x"));
    merged.push_back(isX ? c[i] : t[i]);
  }
  // Targets beyond the last case are kept as they are, while surplus cases are dropped.
  if (i < t.size()) merged.push_back(JoinAtBars(std::vector<std::string>(t.begin() + i, t.end())));
  return "(" + JoinAtBars(merged) + ")";
}

// The first matching form returns. With a fresh counter, realisation "case(dat)" on slot "obj(n)"
// takes A1 for the node and A2 for the case, giving the pattern "A2:A1:_" and a ppcase goal on A1,
// "dat" and A2.
SlotCase CompileSlotCase(VariableCounter& variables, const SlotCaseInput& in) {
  const std::string_view r = in.realisation;
  const std::string c(in.condition);
  const std::string_view s = in.slot;
  const std::size_t lastColon = in.headPattern.rfind(':');
  // Skips a one-character first field and its colon, so "_:H:_" gives "H"; without a colon past
  // index 2 it is empty.
  const std::string h(lastColon != std::string_view::npos && lastColon > 2
                          ? in.headPattern.substr(2, lastColon - 2)
                          : std::string_view());
  // Drawn before the case variable and even where it goes unused, so moving this line would
  // renumber the variables in the result.
  const std::string g = variables.NewVariable();
  auto withNewCase = [&](const std::string& node) {
    const std::string k = variables.NewVariable();
    return SlotCase{k + ":" + node + ":_", k};  // goal holds K until the row writes it
  };
  auto ppcase = [&](const std::string& node, std::string_view caseText, const std::string& k) {
    return "ppcase(" + node + "," + h + "," + c + "," + std::string(caseText) + "," + k + ")";
  };

  // Deletes the node if it is bound; the "true" branch lets the goal succeed when it is not.
  if (r == "del")
    return {"_:" + g + ":_", "(\\+ var(" + g + ")->addaxnet(deletenode(" + g + "));true)"};

  std::string rewritten;
  std::string alternatives;
  std::string sourceCases;
  if (IsAlternativeRealisation(r, rewritten) &&
      SplitSourceAlternatives(in.kind, s, in.sourceLanguage, in.targetLanguage, alternatives,
                              sourceCases)) {
    SlotCase out = withNewCase(g);
    const std::string merged = MergeAlternativeCases(ExpandAlternatives(rewritten), sourceCases);
    out.goal =
        "orcasecond(" + alternatives + "," + merged + "," + g + "," + h + ",_," + out.goal + ")";
    return out;
  }

  if (StartsWith(r, "case(") && EndsWith(r, ")") && r.size() >= 6) {
    const std::string x(r.substr(5, r.size() - 6));
    // In Prolog a name starting with a capital or an underscore is a variable. The cast is needed
    // because isupper is undefined for negative char values.
    if (s == "x" && !x.empty() && (std::isupper(static_cast<unsigned char>(x[0])) || x[0] == '_')) {
      const std::string k = variables.NewVariable();
      return {k + ":_", "(pcase(" + k + ",_," + x + ");pcase(" + k + "," + x + "))"};
    }
    SlotCase out = withNewCase(g);
    out.goal = ppcase(g, x, out.goal);
    return out;
  }

  if (r == "x") {
    const bool trivial = IsAny(c, {"true", "x", "f"});
    if (c == "true" && ((s == "pred(n '|' a)" && in.sourceLanguage == 0) ||
                        (s == "pred" && in.sourceLanguage == 1))) {
      SlotCase out = withNewCase(g);
      out.goal = "predpcase0(" + g + "," + h + "," + out.goal + ")";
      return out;
    }
    if (SplitSourceAlternatives(in.kind, s, in.sourceLanguage, in.targetLanguage, alternatives,
                                sourceCases)) {
      SlotCase out;
      std::string node = g;
      std::string k;
      // A condition starting with "A" is read as a ready pattern K:node:_, and its variables are
      // reused so that goal and pattern speak of the same node.
      if (StartsWith(c, "A")) {
        out.pattern = c;
        k = FirstPart(c);
        node = MiddlePart(c);
      } else {
        const SlotCase fresh = withNewCase(g);
        out.pattern = fresh.pattern;
        k = fresh.goal;
      }
      out.goal =
          "orcasecond(" + alternatives + "," + sourceCases + "," + node + "," + h + ",_," + k + ")";
      return out;
    }
    if ((IsAny(s, {"comp(p)", "comp1(p)", "obj(p)", "obj1(p)"}) &&
         (trivial || StartsWith(c, "p(") || StartsWith(c, "pt("))) ||
        (StartsWithAny(s, {"comp(p(", "comp1(p(", "nobj(p(", "nobj1(p(", "aobj(p(", "aobj1(p("}) &&
         (trivial || StartsWith(c, "p(")))) {
      SlotCase out = withNewCase(g);
      out.goal = "comppcase0(" + g + "," + h + "," + out.goal + ")";
      return out;
    }
    if (s == "x") {
      SlotCase out = withNewCase(g);
      out.goal = ppcase(g, "_", out.goal);
      return out;
    }
    const std::string d = DefaultSlotCase(in.kind, s, in.sourceLanguage, in.targetLanguage);
    if (!d.empty()) {
      std::string pattern;
      if (StartsWith(c, "A")) {
        pattern = c;
      } else if (const std::size_t mk = c.find("mk("); mk != std::string::npos) {
        const std::size_t close = c.find(')');
        const std::size_t from = mk + 3;
        pattern = close != std::string::npos && close >= from ? c.substr(from, close - from)
                                                              : c.substr(from);
      }
      if (pattern.empty()) {
        SlotCase out = withNewCase(g);
        out.goal = ppcase(g, d, out.goal);
        return out;
      }
      return {pattern, ppcase(MiddlePart(pattern), d, FirstPart(pattern))};
    }
    SlotCase out = withNewCase(g);
    out.goal = ppcase(g, "acc", out.goal);
    return out;
  }

  // Here the pattern comes from the condition: "mk(A2:A1:_)" gives node A1 and case variable A2,
  // while the full condition text still goes into the goal.
  if (StartsWith(c, "mk(") && EndsWith(c, ")") && c.size() >= 4) {
    const std::string pattern = c.substr(3, c.size() - 4);
    return {pattern, ppcase(MiddlePart(pattern), r, FirstPart(pattern))};
  }
  // What is left is taken as the case itself and passed on as written.
  SlotCase out = withNewCase(g);
  out.goal = ppcase(g, r, out.goal);
  return out;
}
