/*
 * Turns the text of a syntax part into a numeric code and a list of values, and writes the values
 * back as notation. InitFromText drives the reading: it sets the code, creates the list through
 * the virtual CreateValueList, and only then parses, because parsing does nothing without a list.
 * The parser cuts the text at quoted bars and hands single notations to the list's AddParsed.
 * Copying also builds a fresh list first, while the output may come from the linked slot instead
 * of the list.
 */
#include "lexicon/complements/syntaxpart.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/text/textparts.h"

namespace {

using lextext::StartsWith;

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != s.npos; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The pieces between the separators, without their surrounding blanks.
std::vector<std::string> SplitTrimmed(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces = lextext::SplitAll(text, separator);
  for (std::string& piece : pieces) piece = std::string(TrimBlanks(piece));
  return pieces;
}

}  // namespace

// The base class has no list type, so its m_pValues stays null; the methods that use the list test
// for that.
CPartValueList* CSyntaxPart::CreateValueList() { return nullptr; }

void CSyntaxPart::NewValueList() { m_pValues.reset(CreateValueList()); }

CPartValue* CSyntaxPart::GetValue(int index) const {
  return m_pValues ? m_pValues->GetValue(index) : nullptr;
}

// A null text counts as empty and gives 999. Exact texts are tried before the prefixes, otherwise
// "pc(of)" would get 124 instead of 126. With a quoted bar, the preposition, iobj( and comp( forms
// fall through to 999, while obj( and item( ignore the bar.
int CSyntaxPart::CodeFromText(const char* text) {
  const std::string_view t = text == nullptr ? std::string_view() : std::string_view(text);
  static const struct {
    const char* text;
    int code;
  } exact[] = {{"nom", 100}, {"acc", 101}, {"dat", 102}, {"gen", 103},
               {"x", 105},   {"del", 104}, {"e", 555},   {"pc(of)", 126}};
  int code = 999;
  bool found = false;
  for (const auto& e : exact) {
    if (t == e.text) {
      code = e.code;
      found = true;
      break;
    }
  }
  if (!found) {
    const bool noBar = !Contains(t, "'|'");
    if ((StartsWith(t, "pc(") || StartsWith(t, "p(")) && noBar)
      code = 124;
    else if (StartsWith(t, "iobj(") && noBar)
      code = 102;
    else if (StartsWith(t, "comp(") && noBar)
      code = 124;
    else if (StartsWith(t, "obj("))
      code = 102;
    else if (StartsWith(t, "item("))
      code = 134;
  }
  m_Code = code;
  return code;
}

void CSyntaxPart::ParseValuesText(const char* text) {
  if (!m_pValues || text == nullptr) return;
  std::string_view t(text);
  if (StartsWith(t, "(")) {
    t.remove_prefix(1);
    if (!t.empty()) t.remove_suffix(1);
  }
  // Five bytes are the wrapper's name and parenthesis, so the "p" of the inner value stays:
  // iobj(p(an)) becomes p(an).
  if (StartsWith(t, "iobj(p") || StartsWith(t, "comp(p")) {
    // The wrapper's closing parenthesis goes with its opening one; left alone it would end
    // up in the last value ("dat)").
    t.remove_prefix(5);
    if (t.ends_with(")")) t.remove_suffix(1);
  }
  if (!Contains(t, "'|'")) {
    m_pValues->AddParsed(0, std::string(t).c_str());
    return;
  }
  const std::vector<std::string> pieces = SplitTrimmed(t, "'|'");
  bool inGroup = false;
  // Cutting at the bars tears a preposition group apart, so each piece gets its own wrapper back.
  // p('an' '|' 'auf') splits into p('an' and 'auf'), which are added as pc('an') and p('auf').
  // inGroup stays set until a piece brings the closing parenthesis.
  for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
    std::string piece = pieces[i];
    const bool closed = !piece.empty() && piece.back() == ')';
    if (inGroup) {
      piece = "pc(" + piece + (closed ? "" : ")");
      inGroup = !closed;
    } else if (StartsWith(piece, "p(") && !closed) {
      piece = "pc(" + piece.substr(2) + ")";
      inGroup = true;
    } else if (StartsWith(piece, "pc(") && !closed) {
      piece += ")";
      inGroup = true;
    }
    // An x inside a group would have become pc(x) above; it is added as the plain value x.
    if (piece == "pc(x)") piece = "x";
    m_pValues->AddParsed(0, piece.c_str());
  }
  std::string last = pieces.back();
  if (inGroup) last = "p(" + last + (!last.empty() && last.back() == ')' ? "" : ")");
  m_pValues->AddParsed(0, last.c_str());
}

void CSyntaxPart::InitFromText(const char* text) {
  m_pLink = nullptr;
  if (text == nullptr) return;
  m_Text = text;
  CodeFromText(text);
  NewValueList();
  ParseValuesText(text);
}

void CSyntaxPart::CopyFrom(const CSyntaxPart* other) {
  // Copying a part onto itself must stop here, because NewValueList would delete the values before
  // they could be copied. m_pLink is left as it was.
  if (other == nullptr || other == this) return;
  m_Code = other->m_Code;
  m_Text = other->m_Text;
  NewValueList();
  if (m_pValues) m_pValues->CopyValuesFrom(other);
}

CString& CSyntaxPart::GetValuesText(CString& out) const {
  out.Empty();
  if (m_Code == 105 && m_pLink != nullptr) {
    CString notation;
    m_pLink->GetNotation(notation);
    // The first opening and the last closing parenthesis enclose the value list even when values
    // have parentheses of their own: comp(p('an')) yields p('an'), then pc('an'). If nothing is
    // found, the part's own values are used below.
    const int open = notation.Find('(');
    const int close = notation.ReverseFind(')');
    if (open >= 0 && close > open) {
      out = notation.Mid(open + 1, close - open - 1);
      if (out.Left(2) == "p(") out = "pc(" + out.Mid(2);
    }
    if (!out.IsEmpty()) return out;
  }
  if (m_pValues) m_pValues->GetValuesNotation(out);
  return out;
}
