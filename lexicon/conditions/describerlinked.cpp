// The describer's texts for the complement slots: the restriction label and the filler
// text of a linked target slot, with the short descriptions of atoms.

#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/conditions/describertext.h"
#include "lexicon/conditions/slotvalueskeeper.h"

using describer::Label;
using describer::StartsWith;

namespace {

// The slot texts show a semantic label between these markers.
std::string Marked(const std::string& label) {
  // The markers hold none of the characters ^ < > ( ) X, so they never make the closing filter of
  // LinkedText drop a marked label.
  return "EslotphraseAfiller_sem" + label + "Efiller_semAslotphrase";
}

// Joins two labels. An empty or equal side adds nothing, and of a label and its "...label..." form
// the bare one wins: "Tier" with "...Tier..." gives "Tier", while "Tier" with "Mensch" gives
// "Tier/ Mensch".
std::string Combine(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty() || a == b) return a;
  // The length test keeps size() - 6 from wrapping below zero; for "...Tier..." it is 10 - 6 = 4,
  // the length of the bare label.
  if (describer::EndsWith(b, "...") && b.size() >= 6 && b.substr(3, b.size() - 6) == a) return a;
  if (describer::EndsWith(a, "...") && a.size() >= 6 && a.substr(3, a.size() - 6) == b) return b;
  return a + "/ " + b;
}

std::string WithoutSt(const std::string& atom) {
  std::string inside;
  return describer::Form(atom, "st(", inside) ? inside : atom;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Looks at the digits as text, so a long number cannot overflow: "00" is zero, "010" is not.
bool NonZero(std::string_view digits) {
  return digits.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

int CConditionDescriber::IsVariableName(CString text) {
  const std::string_view t = text.view();
  if (t.size() < 2) return 0;
  if (t[0] == 'V') return IsDigits(t.substr(1)) && NonZero(t.substr(1)) ? 1 : 0;
  if (t[0] != 'A') return 0;
  // The number ends at the first colon: in "A3:A2:_" find gives 2, so one character, "3", is
  // taken. "A:2" leaves an empty number, which IsDigits rejects. The V form has no such cut, so
  // "V1:_" is no variable.
  const std::string_view number =
      t.substr(1, t.find(':') == std::string_view::npos ? std::string_view::npos : t.find(':') - 1);
  return IsDigits(number) && NonZero(number) ? 1 : 0;
}

// Works in place. A text without '[' stays untouched; otherwise everything up to and including the
// first '[' is dropped.
void CConditionDescriber::ReduceSenseList(CString& text) {
  std::string t = text.str();
  const std::size_t open = t.find('[');
  if (open == std::string::npos) return;
  t.erase(0, open + 1);
  if (const std::size_t close = t.find(']'); close != std::string::npos) t.erase(close, 1);
  std::erase(t, '\'');
  std::erase(t, '_');
  std::erase(t, ')');
  for (char& c : t)
    if (c == ',') c = ' ';
  text = CString(t);
}

// Some atoms are compared whole, others by prefix, so "adj(c" covers whatever follows it. uiBase
// reaches only the Label texts; the literal ones are German in every interface language. An
// unlisted atom gives "", which LinkedText takes as having no label.
CString CConditionDescriber::DescribeAtom(CString atomText, int uiBase) {
  const std::string atom = atomText.str();
  std::string text;
  if (atom == "pl")
    text = Label(480, uiBase);
  else if (atom == "sg")
    text = Label(481, uiBase);
  else if (atom == "essubj")
    text.clear();
  else if (atom == "d")
    text = "der/die/das";
  else if (atom == "an d")
    text = "daran";
  else if (StartsWith(atom, "det(poss("))
    text = "Possessivpronomen";
  else if (StartsWith(atom, "det(poss,pl"))
    text = "Possessivpronomen im Plural";
  else if (StartsWith(atom, "adv(c") || StartsWith(atom, "adj(c"))
    text = "im Komparativ";
  else if (StartsWith(atom, "adj(s"))
    text = "im Superlativ";
  else if (StartsWith(atom, "adj(p"))
    text = "im Positiv";
  else if (atom == "manner_adv")
    text = "mit Adverb der Art und Weise";
  else if (atom == "qual_adj")
    text = "mit qualifizierendem Adjektiv";
  else if (StartsWith(atom, "det(e,sg)"))
    text = Label(495, uiBase);
  else if (StartsWith(atom, "det(e,pl)"))
    text = Label(496, uiBase);
  else if (StartsWith(atom, "det(all,pl)"))
    text = "'alle' " + Label(480, uiBase);
  else if (atom == "det(def,sg)")
    text = "mit definitem Artikel im Singular";
  else if (atom == "det(def,pl)")
    text = "mit definitem Artikel im Plural";
  else if (atom == "det(indef,sg)")
    text = "mit indefinitem Artikel im Singular";
  else if (atom == "det(poss(_),sg)")
    text = "mit Possessivpronomen im Singular";
  else if (atom == "det(p,sg)")
    text = "mit Partitiv im Singular";
  else if (atom == "det(p,pl)")
    text = "mit Partitiv im Plural";
  return CString(text);
}

void CConditionDescriber::GetSemanticText(CString& out, int language) {
  out.Empty();
  if (m_Text.IsEmpty()) return;
  out = CString(RenderSemantic(m_Text.str(), language));
}

std::string CConditionDescriber::RenderSemantic(const std::string& markup, int language) {
  std::string content;
  std::string op;
  std::string rest;
  // The operator is split off but not read, so <or> and <and> groups are joined alike.
  if (describer::SplitFirstGroup(markup, content, op, rest))
    return Combine(RenderSemantic(content, language), RenderSemantic(rest, language));
  // These atoms give no restriction label; the empty result lets Combine return the other side
  // alone.
  if (StartsWith(markup, "<so>") || StartsWith(markup, "p(") || StartsWith(markup, "pc(") ||
      markup == "f" || markup == "e" || markup == "del")
    return "";
  // Maps the code from the describer's language to the requested one before the lookup. Without a
  // label the mapped code itself comes back and found is false, so a plain atom falls back to its
  // code while a negated one gives nothing.
  auto label = [&](const std::string& atom, bool& found) {
    const std::string code = MapSemTypeCode(WithoutSt(atom).c_str(), GetLanguage(), language);
    int hit = 0;
    const std::string text = SemTypeLabelFromCode(code.c_str(), language, &hit);
    found = hit != 0 && !text.empty();
    return found ? text : code;
  };
  std::string text;
  bool found = false;
  if (StartsWith(markup, "<not/>")) {
    const std::string l = label(markup.substr(6), found);
    if (found) text = Label(497, describer::InterfaceOffset()) + " " + Marked(l);
  } else {
    text = label(markup, found);
  }
  if (text.find_first_of("()_X-") != std::string::npos) text.clear();
  return text;
}

void CConditionDescriber::GetLinkedText(CString& out, CString markup, int* filled, int* literal,
                                        int mode) {
  // LinkedText overwrites the slot's values through ParseValues, so the keeper has to exist before
  // that call and live until the end of this one.
  const SlotValuesKeeper keep(m_pLink);
  Flags flags;
  // The flags are read as well as written: the caller's values are the starting state, which
  // several branches of LinkedText leave as it is. A null pointer starts at 0.
  if (filled != nullptr) flags.filled = *filled;
  if (literal != nullptr) flags.literal = *literal;
  out = CString(LinkedText(markup.str(), flags, mode));
  if (filled != nullptr) *filled = flags.filled;
  if (literal != nullptr) *literal = flags.literal;
}

std::string CConditionDescriber::SlotFullText(const std::string& values,
                                              const std::string& restriction) {
  if (m_pLink == nullptr) return "";
  // The values must be parsed before the text is read. They stay in the slot afterwards, and the
  // clause branch of LinkedText then asks GetOneFlag with them in place.
  m_pLink->ParseValues(values.c_str(), 0);
  CString text;
  m_pLink->GetFullText(text, CString(restriction));
  return text.str();
}

// Resolves groups by recursion down to single atoms. A clause, a p(..) form or a plural is parsed
// into the slot first, and its neighbour is then rendered against those values. Mode 1 tells the
// recursion that the values are already set.
std::string CConditionDescriber::LinkedText(const std::string& markup, Flags& flags, int mode) {
  const int language = GetLanguage();
  auto parse = [&](const std::string& values) {
    if (m_pLink != nullptr) m_pLink->ParseValues(values.c_str(), 0);
  };
  auto fullText = [&](const std::string& restriction) {
    if (m_pLink == nullptr) return std::string();
    CString text;
    m_pLink->GetFullText(text, CString(restriction));
    return text.str();
  };

  std::string u;
  std::string op;
  std::string t;
  if (describer::SplitFirstGroup(markup, u, op, t)) {
    std::string o;
    std::string ignoredOp;
    std::string ignoredRest;
    // Looks ahead at the group after the operator, because "pl" or "vp(" in second place decides
    // how the first group is rendered.
    describer::SplitFirstGroup(t, o, ignoredOp, ignoredRest);
    std::string text;
    if (StartsWith(u, "<so>")) {
      std::string inside = u.substr(4);
      if (describer::EndsWith(inside, "</so>")) inside.erase(inside.size() - 5);
      parse(inside);
      text = LinkedText(t, flags, 1);
    } else if (StartsWith(u, "p(") || StartsWith(u, "pt(") || StartsWith(u, "pc(")) {
      parse(u);
      text = LinkedText(t, flags, 1);
    } else if (o == "pl") {
      // With u = "st(human)" before "pl", the slot is set to "npl" and u itself serves as the
      // restriction. Only a u with nested groups goes through the recursion; the direct call
      // leaves the flags at their incoming values.
      parse("npl");
      text = StartsWith(u, "<c") ? LinkedText(u, flags, 1) : fullText(u);
    } else if (u == "pl") {
      parse("npl");
      if (!StartsWith(o, "<c")) {
        int found = 0;
        std::string label = SemTypeLabelFromCode(o.c_str(), language, &found);
        text = fullText(label.empty() ? o : label);
      } else {
        text = LinkedText(u, flags, 1);
      }
    } else if (StartsWith(o, "vp(")) {
      parse(o);
      text = fullText(u);
    } else {
      const std::string a = LinkedText(u, flags, mode);
      // The second side starts with cleared flags so that its result stays separate. If only one
      // side has text, that side's flags alone count.
      Flags own;
      const std::string b = LinkedText(t, own, mode);
      if (a.empty()) {
        text = b;
        flags = own;
      } else if (b.empty() || a == b) {
        text = a;
      } else {
        text = a + "/ " + b;
        // With both texts shown, filled needs both sides and literal needs one: filled 1 and 0
        // give 0, literal 1 and 0 give 1.
        flags.filled = flags.filled && own.filled ? 1 : 0;
        flags.literal = flags.literal || own.literal ? 1 : 0;
      }
    }
    // A single notation character or capital X empties the whole joined text, not just the side it
    // came from.
    if (text.find_first_of("^<>()X") != std::string::npos) text.clear();
    return text;
  }

  std::string atom = markup;
  // Unwrapped before the tests below, so that the listed words and not the sense(...) wrapper are
  // looked up.
  if (StartsWith(atom, "sense(s([")) {
    CString reduced(atom);
    ReduceSenseList(reduced);
    atom = reduced.str();
  }
  std::string text;
  if (StartsWith(atom, "<so>")) {
    std::string inside = atom.substr(4);
    if (describer::EndsWith(inside, "</so>")) inside.erase(inside.size() - 5);
    if (m_pLink != nullptr) {
      text = SlotFullText(inside, "");
      flags.filled = m_pLink->GetOneFlag();
      flags.literal = 0;
    } else {
      flags = {};
    }
  } else if (StartsWith(atom, "<f>")) {
    flags.filled = 1;
  } else if (StartsWith(atom, "p(") || StartsWith(atom, "pt(") || StartsWith(atom, "pc(") ||
             atom == "refl" || atom == "reflex") {
    if (m_pLink != nullptr) {
      text = SlotFullText(atom == "refl" || atom == "reflex" ? "refl" : atom, "");
      flags.filled = 1;
      flags.literal = 0;
    } else {
      flags = {};
    }
  } else if (atom == "f") {
    // "f" and "e" set only the filled flag; "del" and "sg" change nothing. Their empty branch
    // keeps them out of the last one, which would mark the slot as filled.
    flags.filled = 1;
  } else if (atom == "e") {
    flags.filled = 0;
  } else if (atom == "del" || atom == "sg") {
  } else if (StartsWith(atom, "<not/>")) {
    const std::string x = atom.substr(6);
    int found = 0;
    const std::string label = SemTypeLabelFromCode(x.c_str(), language, &found);
    const std::string nicht = Label(497, describer::InterfaceOffset());
    // Without a label the raw atom follows the negation word, unless it contains a tag. Neither
    // flag changes here.
    if (label.empty())
      text = x.find('<') == std::string::npos ? nicht + " " + x : "";
    else
      text = nicht + " " + Marked(label);
  } else {
    const std::string reduced = WithoutSt(atom);
    std::string label;
    // An atom without a parenthesis is looked up as a type; one such as "det(def,sg)" gets its
    // text from DescribeAtom.
    if (reduced.find('(') == std::string::npos) {
      int found = 0;
      label = SemTypeLabelFromCode(reduced.c_str(), language, &found);
    } else {
      label = DescribeAtom(CString(reduced), describer::InterfaceOffset()).str();
    }
    std::string restriction;
    if (!label.empty()) restriction = text = Marked(label);
    flags.filled = 1;
    // Literal is only raised here, never cleared, so a 1 passed in by the caller also steers the
    // choice below, even when a label was found.
    if (text.empty() && m_pLink != nullptr && !atom.empty()) flags.literal = 1;
    if (m_pLink != nullptr && !atom.empty()) {
      CString slotText;
      // In mode 1 the caller has already parsed the values to show, so they must not be replaced
      // by "n".
      if (mode == 1) {
        m_pLink->GetFullText(slotText, CString(restriction));
      } else if (flags.literal && m_pLink->AnyNominal(nullptr)) {
        m_pLink->ParseValues("n", 0);
        m_pLink->GetFullText(slotText, CString(restriction));
      } else {
        m_pLink->GetTextFor(slotText, CString(restriction));
      }
      // The slot's text replaces the marked label even when it is empty.
      text = slotText.str();
    }
  }
  if (text.find_first_of("^<>()X") != std::string::npos) text.clear();
  return text;
}
