// The describer's markup parser and the kind of a condition.

#include <string>
#include <vector>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/conditions/describertext.h"

using describer::FindClosing;
using describer::StartsWith;
using describer::Trim;

namespace {

void SkipBlanks(const std::string& text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
}

// One path step at i ("u-", "d -", "i(obj)-", ...); the index after it and its dash, or npos.
std::size_t MatchStep(const std::string& text, std::size_t i) {
  // A name counts only with a dash or parenthesis behind it, so "under" is not read as the step
  // "u". In "u(nadj)-f" the parenthesis closes at 6 and the dash is at 7, so 8, the index of "f",
  // is returned.
  for (const char* name : {"gi", "u", "d", "i", "o"}) {
    const std::string_view n(name);
    if (text.compare(i, n.size(), n) != 0) continue;
    std::size_t after = i + n.size();
    if (text.compare(after, 2, " -") == 0) {
      after += 2;
    } else if (after < text.size() && text[after] == '-') {
      after += 1;
    } else if (after < text.size() && text[after] == '(') {
      const std::size_t close = FindClosing(text, after);
      if (close == std::string::npos) return std::string::npos;
      after = close + 1;
      std::size_t dash = after;
      SkipBlanks(text, dash);
      // After a closing parenthesis the dash is optional; without one the step ends right behind
      // the parenthesis.
      if (dash < text.size() && text[dash] == '-') after = dash + 1;
    } else {
      continue;
    }
    SkipBlanks(text, after);
    return after;
  }
  return std::string::npos;
}

// Inserts the separable particle in front of the word the markup ends with.
void InsertParticle(std::string& markup, const std::string& particle) {
  if (particle.empty()) return;
  // The last tag ends just before the final word: "auf" turns "<pt>u-</pt>geben" into
  // "<pt>u-</pt>aufgeben". Without a tag the particle goes to the front.
  const std::size_t tag = markup.rfind('>');
  markup.insert(tag == std::string::npos ? 0 : tag + 1, particle);
}

enum class TokenKind { None, Plain, Subordinate, Feature, Negation };

struct Token {
  TokenKind kind = TokenKind::None;
  std::string text;
  // Index just behind the token within the atom; 0 means that nothing was read.
  std::size_t end = 0;
};

}  // namespace

CString CConditionDescriber::ParseMarkup(const char* condition, int depth) {
  std::string c = condition != nullptr ? condition : "";
  if (const std::size_t nodet = c.find("& nodet"); nodet != std::string::npos) c.erase(nodet, 7);
  c = Trim(c);
  // Outer parentheses add no group of their own but raise the depth: "(sg & pl)" at depth 0 gives
  // two groups tagged c1.
  if (describer::IsOneGroup(c)) return ParseMarkup(c.substr(1, c.size() - 2).c_str(), depth + 1);

  struct Part {
    std::string text;
    std::string particle;
    const char* op;
  };
  std::vector<Part> parts;
  std::string current;
  std::string particle;
  int level = 0;
  bool quoted = false;
  // Cuts at operators outside quotes and parentheses. Both operators cut at the same level, so a &
  // b '|' c becomes three sibling groups in written order.
  for (std::size_t i = 0; i < c.size(); ++i) {
    const char ch = c[i];
    // Has to come before the quote toggle below, or the apostrophe of the quoted bar would open a
    // quotation.
    if (!quoted && level == 0 && c.compare(i, 3, "'|'") == 0) {
      parts.push_back({current, particle, "<or>"});
      current.clear();
      particle.clear();
      i += 2;
      continue;
    }
    if (ch == '\'') quoted = !quoted;
    if (!quoted && ch == '(') ++level;
    if (!quoted && ch == ')') --level;
    if (!quoted && level == 0 && ch == '&') {
      // A particle condition makes no part of its own. In "geben & u-d(comp(ptcl('auf')))-f" the
      // particle "auf" is kept, the three closing parentheses and "-f" are skipped, and the result
      // is "aufgeben".
      std::size_t j = i + 1;
      SkipBlanks(c, j);
      std::size_t k = std::string::npos;
      if (c.compare(j, 14, "u-d(comp(ptcl(") == 0) k = j + 14;
      if (c.compare(j, 16, "u - d(comp(ptcl(") == 0) k = j + 16;
      if (k != std::string::npos) {
        // A separable particle: it belongs to the word of the part before the '&'.
        if (k < c.size() && c[k] == '\'') ++k;
        const std::size_t start = k;
        while (k < c.size() && c[k] != ')' && c[k] != '\'') ++k;
        particle = c.substr(start, k - start);
        for (int closes = 0; k < c.size() && closes < 3; ++k)
          if (c[k] == ')') ++closes;
        if (c.compare(k, 2, "-f") == 0)
          k += 2;
        else if (c.compare(k, 4, " - f") == 0)
          k += 4;
        // The loop's own increment then lands on k.
        i = k - 1;
        continue;
      }
      parts.push_back({current, particle, "<and>"});
      current.clear();
      particle.clear();
      continue;
    }
    current += ch;
  }

  if (parts.empty()) {
    std::string markup = MarkupOfAtom(Trim(current), depth);
    InsertParticle(markup, particle);
    return CString(markup);
  }
  // A blank last part is left out, but the operator before it is already stored: "pl &" gives one
  // group followed by <and>.
  if (!Trim(current).empty()) parts.push_back({current, particle, nullptr});
  std::string out;
  const std::string number = std::to_string(depth);
  for (const Part& part : parts) {
    // Each part is parsed again one level deeper, while its own tag carries the current depth.
    std::string markup = ParseMarkup(part.text.c_str(), depth + 1).str();
    InsertParticle(markup, part.particle);
    out += "<c" + number + ">" + markup + "</c" + number + ">";
    if (part.op != nullptr) out += part.op;
  }
  return CString(out);
}

std::string CConditionDescriber::MarkupOfAtom(const std::string& atom, int depth) {
  // Reads one token at i: its kind, its plain text and where it ends.
  auto readToken = [&](std::size_t i) {
    Token t;
    std::string inside;
    const std::string rest = atom.substr(i);
    // keyLength includes the opening parenthesis, so for "st(" the parenthesis is at i + 2. If it
    // is never closed, the rest of the atom counts as its content.
    auto closed = [&](std::size_t keyLength) {
      const std::size_t close = FindClosing(atom, i + keyLength - 1);
      const std::size_t end = close == std::string::npos ? atom.size() : close;
      inside = atom.substr(i + keyLength, end - i - keyLength);
      return close == std::string::npos ? atom.size() : close + 1;
    };
    // A blank or the end must follow, so that a word merely beginning with "pl" or "f" is not
    // taken for the keyword.
    auto isKeyword = [&](std::string_view word) {
      return StartsWith(rest, word) && (rest.size() == word.size() || rest[word.size()] == ' ');
    };
    if (StartsWith(rest, "del(")) {
      t.end = closed(4);
      t.kind = TokenKind::Plain;
      t.text = Trim(inside, " '\"");
      // Parsing sets the kind here as a side effect; the tests in Parse run later and can still
      // replace it.
      m_Code = 6;
    } else if (StartsWith(rest, "w(")) {
      // The kind stays None while end is set, so the main loop passes over the whole w(...) and
      // goes on.
      t.end = closed(2);
    } else if (StartsWith(rest, "^")) {
      t.kind = TokenKind::Negation;
      t.end = i + 1;
    } else if (isKeyword("pl") || isKeyword("sg")) {
      t.kind = TokenKind::Plain;
      t.text = rest.substr(0, 2);
      t.end = i + 2;
    } else if (isKeyword("f") || isKeyword("e") || isKeyword("x")) {
      t.kind = TokenKind::Plain;
      t.text = rest.substr(0, 1);
      t.end = i + 1;
    } else if (StartsWith(rest, "so(")) {
      t.end = closed(3);
      t.kind = TokenKind::Subordinate;
      t.text = inside;
    } else if (StartsWith(rest, "f(")) {
      t.end = closed(2);
      t.kind = TokenKind::Feature;
      t.text = inside;
    } else if (StartsWith(rest, "st(") || StartsWith(rest, "rt(")) {
      t.end = closed(3);
      t.kind = TokenKind::Plain;
      // The name and parentheses stay in the text, unlike with so( and f(, whose content alone is
      // kept.
      t.text = atom.substr(i, t.end - i);
    } else if (StartsWith(rest, "(")) {
      t.end = closed(1);
      t.kind = TokenKind::Plain;
      t.text = ParseMarkup(inside.c_str(), depth + 1).str();
    } else if (StartsWith(rest, "'")) {
      // A quoted word; a doubled apostrophe inside is one apostrophe of the word.
      std::size_t k = 1;
      while (k < rest.size()) {
        if (rest[k] == '\'' && k + 1 < rest.size() && rest[k + 1] == '\'') {
          k += 2;
          continue;
        }
        if (rest[k] == '\'') break;
        ++k;
      }
      std::string word = rest.substr(1, k - 1);
      UndoubleApostrophes(word.data());
      // The apostrophes are undoubled in the character buffer, so the string is cut to the new
      // terminator afterwards.
      word.resize(std::char_traits<char>::length(word.c_str()));
      t.kind = TokenKind::Plain;
      t.text = word;
      // Without a closing quote k equals rest.size(), and min keeps the end inside the atom.
      t.end = i + std::min(k + 1, rest.size());
    } else if (StartsWith(rest, "\"")) {
      const std::size_t close = rest.find('"', 1);
      t.kind = TokenKind::Plain;
      t.text = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      t.end = close == std::string::npos ? atom.size() : i + close + 1;
    } else {
      const std::size_t blank = rest.find(' ');
      t.kind = TokenKind::Plain;
      t.text = rest.substr(0, blank);
      t.end = blank == std::string::npos ? atom.size() : i + blank;
    }
    return t;
  };

  std::string result;
  bool negated = false;
  std::size_t i = 0;
  while (true) {
    SkipBlanks(atom, i);
    if (i >= atom.size()) break;
    const std::size_t start = i;
    std::size_t next = i;
    // Takes as many steps as follow one another; pathText later keeps them exactly as written.
    for (std::size_t after; (after = MatchStep(atom, next)) != std::string::npos;) next = after;
    const bool path = next != start;
    const std::string pathText = atom.substr(start, next - start);
    i = next;
    Token t;
    if (i < atom.size()) t = readToken(i);
    if (t.kind == TokenKind::Negation) {
      negated = true;
      i = t.end;
      // Without a path the negation waits for the next token. After a path the operand is read at
      // once, since the path would be lost in the next turn.
      if (!path) continue;
      SkipBlanks(atom, i);
      t = i < atom.size() ? readToken(i) : Token{};
    }
    if (t.end > i) i = t.end;
    if (!path && t.kind == TokenKind::None) {
      if (t.end == 0) break;  // nothing readable is left
      continue;
    }
    std::string markup;
    // Tested before the path, so a feature atom is written without the path that led to it.
    if (t.kind == TokenKind::Feature)
      markup = "<f>" + t.text + "</f>";
    else if (path)
      markup = "<pt>" + pathText + "</pt>" + t.text;
    else if (t.kind == TokenKind::Subordinate)
      markup = "<so>" + t.text + "</so>";
    else
      markup = t.text;
    if (negated) {
      negated = false;
      // A negated path, clause or feature writes nothing and leaves the result of an earlier token
      // in place.
      if (path || t.kind == TokenKind::Subordinate || t.kind == TokenKind::Feature) continue;
      markup = "<not/>" + markup;
    }
    // Each token replaces the one before, so the last one wins: "pl st(human)" gives "st(human)".
    result = markup;
  }
  return result;
}

void CConditionDescriber::Parse(const char* condition) {
  // Comes first because the tests below search the markup and because a del(..) may set the kind
  // during parsing. When no test matches, the kind keeps the value it has.
  m_Text = ParseMarkup(condition, 0);
  const std::string c = Trim(condition != nullptr ? condition : "");
  const std::string& markup = m_Text.str();
  // Finds an atom that closes a group, also one behind a path: "sg & f" contains ">f</c" and gives
  // kind 3. "e" counts only as the whole condition.
  auto holds = [&](const char* group) { return markup.find(group) != std::string::npos; };
  if (c == "e")
    m_Code = 2;
  else if (c == "del" || holds(">del</c"))
    m_Code = 6;
  else if (c == "f" || holds(">f</c"))
    m_Code = 3;
  else if (c == "x" || holds(">x</c"))
    m_Code = 4;
}

void CConditionDescriber::Attach(CComplementSlot* slot, const char* condition) {
  m_pLink = slot;
  // With a null condition only the slot changes; text and kind stay as they were.
  if (condition != nullptr) Parse(condition);
}
