// The describer's general description (Render) and its remarks.

#include <memory>
#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/conditions/describertext.h"
#include "lexicon/conditions/slotvalueskeeper.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/lextools.h"
#include "lexicon/words/word.h"

using describer::Label;
using describer::StartsWith;
using describer::Trim;

namespace {

// Groups join their parts unless one is empty, both say the same, or one is the other
// between "..." marks.
std::string Combine(const std::string& a, const std::string& b, const char* separator) {
  if (a.empty()) return b;
  if (b.empty() || a == b) return a;
  // A member with a path arrives here already wrapped in "..." marks, so its middle is compared
  // with the other text and the unmarked one is kept: "im Plural" and "...im Plural..." give "im
  // Plural". The length test keeps size() - 6 from wrapping round for a bare "...".
  if (describer::EndsWith(b, "...") && b.size() >= 6 && b.substr(3, b.size() - 6) == a) return a;
  if (describer::EndsWith(a, "...") && a.size() >= 6 && a.substr(3, a.size() - 6) == b) return b;
  return a + separator + b;
}

using lextext::IsAny;
using lextext::StartsWithAny;

// The last step of a path markup, repeated plain "u" and "d" steps at its end left out.
std::string LastStep(const std::string& path) {
  // Tags and outer blanks or dashes go first, so that the search from the right meets real steps.
  // "<pt>u(nadj)-d(vadv)-u</pt>" becomes "u(nadj)-d(vadv)-u", loses its final "u" and gives
  // "d(vadv)".
  std::string s = path;
  if (StartsWith(s, "<pt>")) s.erase(0, 4);
  if (describer::EndsWith(s, "</pt>")) s.erase(s.size() - 5);
  s = Trim(s, " -");
  while (true) {
    const std::size_t dash = s.rfind('-');
    if (dash == std::string::npos) break;
    const std::string step = Trim(s.substr(dash + 1));
    if (step != "u" && step != "d") break;
    s = Trim(s.substr(0, dash), " -");
  }
  const std::size_t dash = s.rfind('-');
  return Trim(dash == std::string::npos ? s : s.substr(dash + 1));
}

// RenderAtom blanks a text that still holds a parenthesis, so an outer pair around the described
// text has to come off before it is joined to a label. One pair is removed: "((a))" becomes "(a)".
std::string WithoutParentheses(std::string text) {
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

CString CConditionDescriber::AdjustNounText(CString text) { return text; }

// Copies the text and leaves the two numbers unused. RenderMarkup and RenderAtom both take an
// empty form to mean that there is no word form.
CString& CConditionDescriber::BuildWordForm(const CString& text, CString& out, int, int) {
  out = text;
  return out;
}

int CConditionDescriber::GetLanguage() { return -1; }

CString& CConditionDescriber::Render(CWord* word, CString markup, CString path, CString& out,
                                     int uiBase, int* isFiller) {
  // Has to be in place before RenderMarkup runs: slotText in RenderAtom parses new values into the
  // same link while the description is being built.
  const SlotValuesKeeper keep(m_pLink);
  int filler = 0;
  const std::string text = RenderMarkup(word, markup.str(), path.str(), uiBase, filler);
  out = CString(text);
  if (isFiller != nullptr) *isFiller = filler;
  return out;
}

// Describes m_Text with no path, then adds a label for code 10 or 7 unless the description already
// contains the German word looked for.
CString& CConditionDescriber::RenderWithRemarks(CWord* word, CString& out, int uiBase) {
  int filler = 0;
  Render(word, m_Text, CString(), out, uiBase, &filler);
  auto remark = [&](int number) {
    const std::string label = Label(number, uiBase);
    if (!out.IsEmpty()) out += " ";
    out += label.c_str();
  };
  // The literal is split because a hex escape takes in as many hex digits as follow: written in
  // one piece, \xE4 would swallow the "d" of "dikativ".
  if (m_Code == 10 && out.Find("pr\xE4"
                               "dikativ") < 0)
    remark(486);
  if (m_Code == 7 && out.Find("attributiv") < 0) remark(485);
  return out;
}

// Works by recursion: a group is cut into its content and the rest, a leading path is taken off
// and handed down, and what remains goes to RenderAtom. "<c0>pl</c0><or>sg" gives the labels 480
// and 481 joined by ", ".
std::string CConditionDescriber::RenderMarkup(CWord* word, const std::string& m,
                                              const std::string& path, int uiBase, int& isFiller) {
  bool nounLike = true;
  bool clauseLike = false;
  // A tag-free markup with a word form starts out as clause-like, not noun-like. RenderAtom may
  // still change both flags from the path or the link.
  if (!m.empty() && m.find('<') == std::string::npos) {
    CString form;
    BuildWordForm(CString(m), form, 0, 0);
    if (!form.IsEmpty()) {
      nounLike = false;
      clauseLike = true;
    }
  }
  isFiller = 0;
  if (m.empty()) return "";
  std::string content;
  std::string op;
  std::string rest;
  if (describer::SplitFirstGroup(m, content, op, rest)) {
    // The members' flags are dropped and the group reports 0, because a member with its own path
    // has received its "..." marks inside its own call.
    int ignored = 0;
    const std::string a = RenderMarkup(word, content, path, uiBase, ignored);
    const std::string b = RenderMarkup(word, rest, path, uiBase, ignored);
    return Combine(a, b, op == "<and>" ? " & " : ", ");
  }
  if (StartsWith(m, "<pt>")) {
    // The path is passed on with its tags, since RenderAtom compares whole paths such as
    // "<pt>u(nadj)-</pt>". It replaces the path handed in. Without "</pt>" the whole markup counts
    // as path and the text stays empty.
    const std::size_t end = m.find("</pt>");
    const std::size_t after = end == std::string::npos ? m.size() : end + 5;
    int filler = 0;
    std::string text = RenderMarkup(word, m.substr(after), m.substr(0, after), uiBase, filler);
    if (filler != 0 && !text.empty()) text = "..." + text + "...";
    isFiller = filler;
    return text;
  }
  return RenderAtom(word, m, path, uiBase, isFiller, nounLike, clauseLike);
}

// Runs in three stages: the path or the link settles the flags, the first matching branch picks
// the text, and a last test clears text that still looks like markup. Branch order matters,
// because several prefixes overlap and some branches match merely to write nothing.
std::string CConditionDescriber::RenderAtom(CWord* word, const std::string& atom,
                                            const std::string& path, int uiBase, int& isFiller,
                                            bool nounLike, bool clauseLike) {
  isFiller = 1;
  if (path.empty()) {
    if (m_pLink != nullptr) {
      if (!m_pLink->AnyNominalOrPrepositional(nullptr)) nounLike = false;
      if (m_pLink->AnyClausal(nullptr)) clauseLike = true;
    }
  } else {
    // Just the last step counts. A step that matches none of the three tests leaves isFiller at 1,
    // and RenderMarkup then puts "..." around the text.
    const std::string step = LastStep(path);
    if (StartsWith(step, "u(nadj)")) {
      nounLike = true;
      isFiller = 0;
    } else if (StartsWithAny(step, {"d(nadj)", "d(adjpre)", "d(detspec)", "d(ndet)", "d(vadv)",
                                    "d(vprep)", "d(nprep)", "u(adjpre)", "u(objprep", "o(nadj)",
                                    "i(nadj)", "o(adjpre)", "o(detspec)", "o(ndet)", "o(vadv)",
                                    "o(vprep)", "o(nprep)", "i(objprep"})) {
      nounLike = false;
      isFiller = 0;
    } else if (StartsWithAny(step,
                             {"u(obj(",     "u(obj)",  "u(iobj(",    "u(iobj)",  "u(subj(",
                              "u(subj)",    "u(vadv)", "u(whadv)",   "u(vprep)", "u(pred(",
                              "u(objpred(", "u(comp(", "u(auxcomp(", "i(obj(",   "i(obj)",
                              "i(iobj(",    "i(iobj)", "i(subj(",    "i(subj)",  "i(vadv)",
                              "i(vprep)",   "i(pred(", "i(objpred(", "i(comp(",  "i(auxcomp("})) {
      // With clauseLike set, an atom without a word form stays empty at the end of this method
      // instead of being shown raw.
      nounLike = false;
      clauseLike = true;
      isFiller = 0;
    }
  }
  if (StartsWith(path, "<pt>^") || StartsWith(atom, "<not/>")) return "";

  // Dereferences the link without a test, so a caller must check m_pLink first, as the "e" and "f"
  // branches do.
  auto described = [&]() -> std::string {
    CString text;
    m_pLink->GetDescribedText(text);
    return WithoutParentheses(text.str());
  };
  auto slotText = [&](const std::string& values) {
    if (m_pLink == nullptr) return std::string();
    m_pLink->ParseValues(values.c_str(), 0);
    CString text;
    m_pLink->GetFullText(text, CString());
    return text.str();
  };
  auto argument = [&](std::size_t open) {
    const std::size_t close = atom.rfind(')');
    return close != std::string::npos && close > open ? atom.substr(open + 1, close - open - 1)
                                                      : atom.substr(open + 1);
  };
  auto onPath = [&](const char* a, const char* b) { return path == a || path == b; };

  std::string text;
  std::string x;
  if (describer::Form(atom, "st(", x)) {
    int found = 0;
    text += SemTypeLabelFromCode(x.c_str(), GetLanguage(), &found);
  } else if (onPath("<pt>d-d(lconj)-</pt>", "<pt>d - d(lconj) - </pt>") ||
             onPath("<pt>d-d(rconj)-</pt>", "<pt>d - d(rconj) - </pt>")) {
    isFiller = 0;
  } else if (describer::EndsWith(atom, "0") || describer::EndsWith(atom, "2")) {
    // A number is kept whole, while another atom loses its last digit: "haus2" becomes "haus".
    text = CLexTools::IsNumber(CString(atom)) ? atom : atom.substr(0, atom.size() - 1);
  } else if (atom == "e") {
    if (m_pLink != nullptr) text = Label(478, uiBase) + " " + described();
  } else if (atom == "f" && StartsWithAny(path, {"<pt>u(pred(", "<pt>u(objpred("})) {
    text = Label(486, uiBase);
    isFiller = 0;
  } else if (atom == "f" && onPath("<pt>u(nadj)-</pt>", "<pt>u(nadj) - </pt>")) {
    text = Label(485, uiBase);
    isFiller = 0;
  } else if (atom == "f" && onPath("<pt>u(advpre)-</pt>", "<pt>u(advpre) - </pt>")) {
    text = Label(487, uiBase);
    isFiller = 0;
  } else if (atom == "f" && onPath("<pt>u(adjpre)-</pt>", "<pt>u(adjpre) - </pt>")) {
    text = Label(488, uiBase);
    isFiller = 0;
  } else if (atom == "f" && !path.empty()) {
  } else if (atom == "f") {
    // Reached with an empty path only, since the branch above catches "f" on other paths and
    // writes nothing.
    if (m_pLink != nullptr) text = Label(479, uiBase) + " " + described();
  } else if (StartsWith(atom, "coo(")) {
    std::string rest = atom.substr(4);
    // The parentheses have to go before Trim, or the closing quote would not stand at the end. For
    // a word of language 0, "coo('haus')" becomes "'haus'", then "haus", then "Haus".
    std::erase(rest, ')');
    rest = Trim(rest, "'");
    if (word != nullptr && word->m_Language == 0 && !rest.empty()) rest[0] = GermanToUpper(rest[0]);
    text = Label(479, uiBase) + " " + rest;
  } else if (IsAny(atom, {"x", "del", "essubj", "no_e"})) {
  } else if (atom == "pl") {
    text = Label(480, uiBase);
  } else if (atom == "sg") {
    text = Label(481, uiBase);
  } else if (atom == "d") {
    text = "der/die/das";
  } else if (atom == "an d") {
    text = "daran";
  } else if (StartsWith(atom, "det(poss(")) {
    text = "Possessivpronomen";
  } else if (StartsWith(atom, "det(poss,pl")) {
    text = "Possessivpronomen im Plural";
  } else if (StartsWithAny(atom, {"adv(c", "adj(c"})) {
    text = "im Komparativ";
  } else if (StartsWith(atom, "adj(s")) {
    text = "im Superlativ";
  } else if (StartsWith(atom, "adj(p")) {
    text = "im Positiv";
  } else if (atom == "manner_adv") {
    text = "mit Adverb der Art und Weise";
  } else if (atom == "qual_adj") {
    text = "mit qualifizierendem Adjektiv";
  } else if (StartsWith(atom, "det(e,sg)")) {
    text = Label(495, uiBase);
  } else if (StartsWith(atom, "det(e,pl)")) {
    text = Label(496, uiBase);
  } else if (atom == "det(def,sg)") {
    text = "mit definitem Artikel im Singular";
  } else if (atom == "det(indef,sg)") {
    text = "mit indefinitem Artikel im Singular";
  } else if (atom == "det(poss(_),sg)") {
    text = "mit Possessivpronomen im Singular";
  } else if (IsVariableName(CString(atom))) {
  } else if (StartsWith(atom, "noun(pron(reflprn)")) {
    // This test and the next must stay above the long list after them, whose "noun(pron(" prefix
    // would match first and write nothing.
    text = "mit Reflexivpronomen";
  } else if (StartsWith(atom, "noun(pron(defprn)")) {
    text = "mit definitem Pronomen";
  } else if (StartsWithAny(atom, {"<f>", "coord(", "cat(", "sense(", "np(pron", "png(", "mtv(",
                                  "vp(", "noun(prop,", "noun(_", "noun(pron(", "?sum(", "?lt("}) ||
             IsAny(atom, {"ndet", "before_adj", "head(H)", "v_adj", "auf d", "coord", "neg_adv"})) {
  } else if (atom == "freq_adj") {
    text = "Frequenzadjektiv";
  } else if (atom == "freq_adv") {
    text = "Frequenzadverb";
  } else if (atom == "temploc_adv") {
    text = "temporales oder lokalisierendes Adverb";
  } else if (atom == "temploc_prep") {
    text = "temporale oder lokalisierende Pr\xE4position";
  } else if (atom == "have_must") {
    text = "haben zu";
  } else if (StartsWith(atom, "rt(")) {
    text = "= " + argument(2);
  } else if (StartsWith(atom, "<so>")) {
    std::string inside = atom.substr(4);
    if (describer::EndsWith(inside, "</so>")) inside.erase(inside.size() - 5);
    text = slotText(inside);
  } else if (StartsWith(atom, "pt(") || StartsWith(atom, "ptcl(")) {
    text = "~ " + argument(atom.find('('));
  } else if (StartsWith(atom, "p(") || StartsWith(atom, "pc(")) {
    text = slotText(atom);
  } else if (nounLike) {
    text = AdjustNounText(CString(atom)).str();
  } else {
    CString form;
    BuildWordForm(CString(atom), form, 0, 0);
    text = form.str();
    if (text.empty() && !clauseLike) text = atom;
  }
  // Keeps leftover markup out of the description: one parenthesis, underscore, capital X or hyphen
  // empties the whole text, whichever branch made it. "rt(a-b)" first gives "= a-b" and then
  // nothing.
  if (text.find_first_of("()_X-") != std::string::npos) text.clear();
  return text;
}
