// Target-structure items of the German, French and Spanish verbs.
#include "wordclasses/languages/shared/structureitems.h"

#include <string>
#include <string_view>

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/lextools.h"

namespace structureitems {
namespace {

constexpr size_t kOutputLimit = 255;
constexpr size_t kContentLimit = 256;

using lextext::StartsWith;

// Cuts at 255 characters, the limit the header promises for both outputs of RenderItem. Longer
// text is shortened, not refused.
void Put(CString& out, const std::string& text) { out = CString(text.substr(0, kOutputLimit)); }

// The element of a kind: the text up to the first '|'; a leading apostrophe goes with the
// character before the '|' (its closing apostrophe). False without a '|'.
bool ReadElement(const std::string& text, std::string& element) {
  const size_t bar = text.find('|');
  if (bar == std::string::npos) return false;
  element = text.substr(0, bar);
  // A lone apostrophe gives an empty element; the size test keeps the length size - 2 from
  // wrapping round.
  if (!element.empty() && element[0] == '\'')
    element = element.substr(1, element.size() >= 2 ? element.size() - 2 : 0);
  return true;
}

// A preposition that begins with an apostrophe loses it and its closing apostrophe.
std::string StripPreposition(const std::string& p) {
  if (!p.empty() && p[0] == '\'') return p.substr(1, p.size() >= 2 ? p.size() - 2 : 0);
  return p;
}

// Noun, gender letter and determiner term of an object list [[N,G],D].
struct ObjectList {
  std::string noun, gender, determiner, rest;  // rest: the list without its first element
};

// Takes the list apart on two levels: its first element [N,G] gives noun and gender, the first
// element of the rest gives the determiner. A missing element stays empty, and an empty determiner
// later makes the item give nothing. The rest is kept whole because ExtendFrenchNoun reads what
// follows the determiner.
ObjectList ReadObjectList(const std::string& list, ItemLanguage language) {
  ObjectList o;
  std::string first;
  SplitListHead(list, first, o.rest);
  std::string nounRest;
  SplitListHead(first, o.noun, nounRest);
  if (CountListItems(nounRest) > 0) {
    std::string tail;
    SplitListHead(nounRest, o.gender, tail);
  }
  if (CountListItems(o.rest) > 0) {
    std::string tail;
    SplitListHead(o.rest, o.determiner, tail);
  }
  // Unquoting must come before the cut, which stops at an apostrophe and would otherwise empty a
  // quoted noun. Haus/Heim is cut to Haus.
  o.noun = Unquote(o.noun);
  const size_t cut = o.noun.find_first_of("'\\/");
  if (cut != std::string::npos) o.noun.resize(cut);
  // German nouns are written with a capital. The empty test guards the access to the first
  // character.
  if (language == ItemLanguage::German && !o.noun.empty()) {
    CLexTools tools;
    o.noun[0] = tools.ToUpperChar(o.noun[0]);
  }
  return o;
}

// An unknown gender gives an empty article. French passes null for the neuter, so n gives an empty
// text there instead of a string built from null.
std::string ByGender(const std::string& g, const char* m, const char* f, const char* n) {
  if (g == "m") return m;
  if (g == "f") return f;
  if (g == "n" && n != nullptr) return n;
  return "";
}

bool BeginsWithOneOf(const std::string& word, std::string_view letters) {
  return !word.empty() && letters.find(word[0]) != std::string_view::npos;
}

// A Spanish feminine noun that begins with a (stressed) a takes the masculine article form:
// "el agua", "un agua". Without stress marks in the dictionary texts an initial a or ha, with
// or without its accent, counts.
bool SpanishTakesMasculineArticle(const std::string& noun) {
  std::string_view w = noun;
  if (!w.empty() && (w[0] == 'h' || w[0] == 'H')) w.remove_prefix(1);
  return !w.empty() && std::string_view("aA\xE1\xC1").find(w[0]) != std::string_view::npos;
}

// For f the noun decides: agua gives el or un, casa gives la or una. A gender other than m and f
// gives no article.
std::string SpanishArticle(const std::string& g, const std::string& noun, bool definite) {
  if (g == "m") return definite ? "el" : "un";
  if (g != "f") return "";
  if (SpanishTakesMasculineArticle(noun)) return definite ? "el" : "un";
  return definite ? "la" : "una";
}

// Maps the determiner term to the article of a direct object, so the German forms are accusative.
// Two results are special: "e" stands for no article and lets ObjectPhrase return the bare noun,
// while an empty text means that no article was found and drops the object.
std::string ObjectDeterminer(ItemLanguage language, const std::string& d, const std::string& g,
                             const std::string& n) {
  switch (language) {
    case ItemLanguage::German:
      if (d == "det(def,sg)") return ByGender(g, "den", "die", "das");
      if (d == "det(indef,sg)") return ByGender(g, "einen", "eine", "ein");
      if (d == "det(e,sg)") return "e";
      return "";
    case ItemLanguage::French:
      if (d == "det(def,sg)")
        return BeginsWithOneOf(n, "a\xE2oue\xE9\xE8\xEAi\xEE") ? "l'"
                                                               : ByGender(g, "le", "la", nullptr);
      if (d == "det(indef,sg)") return ByGender(g, "un", "une", nullptr);
      if (StartsWith(d, "det(poss"))
        return BeginsWithOneOf(n, "a\xE2oue\xE9\xE8\xEAi\xEEh") ? "son"
                                                                : ByGender(g, "son", "sa", nullptr);
      if (StartsWith(d, "det(e")) return "e";
      return "";
    case ItemLanguage::Spanish:
      if (d == "det(def,sg)") return SpanishArticle(g, n, true);
      if (d == "det(indef,sg)") return SpanishArticle(g, n, false);
      if (d == "det(e,sg)") return "e";
      return "";
  }
  return "";
}

std::string ObjectPhrase(ItemLanguage language, const std::string& t, const std::string& n) {
  if (t.empty() || n.empty()) return "";
  if (t == "e") return n;
  // An elided article has its apostrophe as second character and joins without a blank: l' and eau
  // give l'eau, while le and pain give le pain.
  if (language == ItemLanguage::French && (t.size() < 2 || t[1] == '\'')) return t + n;
  return t + " " + n;
}

// The case c matters for German alone; the other languages pass it empty. With f and det(def,sg),
// dat gives der and acc gives die. An empty result makes RenderItem drop the whole complement, so
// a German preposition without a case yields nothing unless its determiner is one of the e forms.
std::string PrepositionDeterminer(ItemLanguage language, const std::string& d, const std::string& c,
                                  const std::string& g, const std::string& n) {
  if (d == "det(e,sg)" || d == "det(e,pl)") return "e";
  switch (language) {
    case ItemLanguage::German:
      if (c == "acc") {
        if (d == "det(def,sg)") return ByGender(g, "den", "die", "das");
        if (d == "det(indef,sg)") return ByGender(g, "einen", "eine", "ein");
      } else if (c == "dat") {
        if (d == "det(def,sg)") return ByGender(g, "dem", "der", "dem");
        if (d == "det(indef,sg)") return ByGender(g, "einem", "einer", "einem");
      }
      return "";
    case ItemLanguage::French:
      if (d == "det(def,sg)") return ByGender(g, "le", "la", nullptr);
      if (d == "det(def,pl)") return "les";
      if (d == "det(indef,sg)") return ByGender(g, "un", "une", nullptr);
      return "";
    case ItemLanguage::Spanish:
      if (d == "det(def,sg)") return SpanishArticle(g, n, true);
      if (d == "det(indef,sg)") return SpanishArticle(g, n, false);
      return "";
  }
  return "";
}

// The first element of a text that is no list: up to the first ',' or ']' outside brackets,
// parentheses and quotes.
size_t FirstElementEnd(const std::string& text) {
  // Parentheses and brackets share one counter. In ncomp(p(de)),x the comma at index 12 is the
  // first one at depth 0, so the element is ncomp(p(de)).
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\'') quoted = !quoted;
    if (quoted) continue;
    if (ch == '(' || ch == '[') ++depth;
    if ((ch == ')' || ch == ']') && depth > 0) {
      --depth;
      continue;
    }
    if (depth == 0 && (ch == ',' || ch == ']')) return i;
  }
  return text.size();
}

// French noun complements that follow the determiner of an object list: a preposition
// ("ncomp(p(de))") and a further object, appended to the noun.
void ExtendFrenchNoun(const ObjectList& o, std::string& noun) {
  // The offsets are the length of the determiner term plus three, 11 + 3 and 13 + 3. Other
  // determiners have no offset and leave the noun as it is.
  size_t from = 0;
  if (o.determiner == "det(def,sg)")
    from = 14;
  else if (o.determiner == "det(indef,sg)")
    from = 16;
  else
    return;
  if (o.rest.size() <= from) return;
  const std::string tail = o.rest.substr(from);
  const size_t end = FirstElementEnd(tail);
  CString phrase, notation;
  // RenderItem calls this function and is called back here. For ncomp(p(de)) it leaves the phrase
  // empty and puts de into the notation, so the notation is what gets appended.
  RenderItem(ItemLanguage::French, tail.substr(0, end).c_str(), phrase, notation);
  if (!notation.IsEmpty()) noun += " " + notation.str();
  const std::string remainder = tail.substr(end);
  if (remainder.find('|') == std::string::npos) return;
  // The remaining text is rendered as an object item of its own, without its first character, the
  // separator at which FirstElementEnd stopped. The bar found above proves that remainder is not
  // empty, so substr(1) stays in range.
  RenderItem(ItemLanguage::French, ("item(obj(n)," + remainder.substr(1) + ")").c_str(), phrase,
             notation);
  // The object is taken back out of its notation. In comp1(#l'eau) the hash is at 6 and the length
  // is 13, so 13 - 6 - 2 = 5 characters are copied and the closing parenthesis is left behind.
  const int hash = notation.Find('#');
  if (hash >= 0 && notation.GetLength() > hash + 1)
    noun += " " + notation.str().substr(hash + 1, notation.GetLength() - hash - 2);
}

}  // namespace

std::string ListAt(const std::string& text, size_t start) {
  if (start >= text.size() || text[start] != '[') return "";
  int depth = 0;
  bool quoted = false;
  for (size_t i = start; i < text.size(); ++i) {
    const char ch = text[i];
    // A doubled apostrophe inside a quoted word flips the flag twice, so brackets after it still
    // count as quoted.
    if (ch == '\'') quoted = !quoted;
    if (quoted) continue;
    if (ch == '[') ++depth;
    if (ch == ']' && --depth == 0) return text.substr(start, i - start + 1);
  }
  return "";
}

bool TargetStructureContent(const char* features, std::string& content) {
  content.clear();
  const std::string f = features != nullptr ? features : "";
  const size_t ts = f.find("ts(");
  if (ts == std::string::npos) return false;
  const size_t start = ts + 3;
  if (start < f.size() && f[start] == '[') {
    content = ListAt(f, start);
    if (content.empty()) return false;
  } else {
    // Depth starts at 1 for the parenthesis of "ts(" itself, so ts(item(rflx(a))) gives
    // item(rflx(a)). Text that ends before depth 0 is refused.
    int depth = 1;
    size_t i = start;
    for (; i < f.size(); ++i) {
      if (f[i] == '(') ++depth;
      if (f[i] == ')' && --depth == 0) break;
    }
    if (i >= f.size()) return false;
    content = f.substr(start, i - start);
  }
  // Content that is too long is refused as a whole, since a shortened list would no longer close.
  if (content.size() >= kContentLimit) {
    content.clear();
    return false;
  }
  return true;
}

// The kind at the start of the body selects the branch. Most kinds build their phrase in out and
// share the two writes at the end; kinds with a notation of their own write it and return early.
// As both outputs are emptied first, a return before the first Put means that the item gave
// nothing.
void RenderItem(ItemLanguage language, const char* item, CString& phrase, CString& notation) {
  phrase.Empty();
  notation.Empty();
  const std::string text = item != nullptr ? item : "";
  if (language == ItemLanguage::French && StartsWith(text, "ncomp(p(")) {
    const size_t close = text.find(')', 8);
    if (close != std::string::npos) Put(notation, text.substr(8, close - 8));
    return;
  }
  if (!StartsWith(text, "item(")) return;
  // The last parenthesis is taken as the one that closes "item(", so the body may hold nested
  // ones: item(rflx(a)) gives rflx(a).
  const size_t last = text.rfind(')');
  if (last == std::string::npos || last < 5) return;
  const std::string body = text.substr(5, last - 5);

  std::string out;
  std::string element;
  if (StartsWith(body, "pred(a),[") || StartsWith(body, "objpred(a),[") ||
      StartsWith(body, "vadv,[") || StartsWith(body, "comp(binf),[")) {
    // Points behind the bracket of the list, so that ReadElement starts at the element:
    // pred(a),['rouge'|m] gives rouge.
    const size_t kind = body.find(",[") + 2;
    if (!ReadElement(body.substr(kind), element)) return;
    out = element;
    // The element is taken as a stem and gets the infinitive ending: schlaf gives schlafen.
    if (StartsWith(body, "comp(binf)") && language == ItemLanguage::German) out += "en";
    if (StartsWith(body, "objpred") && language == ItemLanguage::French)
      notation::StripWrapper(out, notation::Wrappers::kUiOnly);
    if (StartsWith(body, "vadv") && language == ItemLanguage::French) {
      if (element.find('[') != std::string::npos) return;
      std::string undoubled = element;
      // The call works on the character buffer and cannot change the size of the string, so the
      // next line cuts it at the terminator. The notation below keeps the element as it was read.
      CLexTools().UndoubleQuotesInPlace(undoubled.data());
      undoubled.resize(std::char_traits<char>::length(undoubled.c_str()));
      Put(phrase, undoubled);
      Put(notation, "comp1(#" + element + ")");
      return;
    }
  } else if (StartsWith(body, "comp(p(")) {
    const std::string args = body.substr(7);
    std::string p, c;
    size_t listFrom = 0;
    // German writes the case behind the preposition, as in p(auf,acc), so the preposition ends at
    // the comma; in the other languages it ends at the parenthesis. An unknown case leaves c
    // empty.
    if (language == ItemLanguage::German) {
      const size_t comma = args.find(',');
      if (comma == std::string::npos) return;
      p = args.substr(0, comma);
      const std::string afterComma = args.substr(comma + 1);
      if (StartsWith(afterComma, "acc") || StartsWith(afterComma, "dat"))
        c = afterComma.substr(0, 3);
      listFrom = comma + 1 + c.size();
    } else {
      const size_t close = args.find(')');
      if (close == std::string::npos) return;
      p = args.substr(0, close);
      listFrom = close;
    }
    p = StripPreposition(p);
    const size_t bracket = args.find('[', listFrom);
    if (bracket == std::string::npos) return;
    const ObjectList o = ReadObjectList(ListAt(args, bracket), language);
    // For German, item(comp(p(auf,acc),[[tisch,m],det(def,sg)])) arrives here with auf, acc, m and
    // Tisch. The determiner is den, the phrase auf den Tisch and the notation comp1(#auf den
    // Tisch).
    const std::string t = PrepositionDeterminer(language, o.determiner, c, o.gender, o.noun);
    if (p.empty() || t.empty() || o.noun.empty()) return;
    out = t == "e" ? p + " " + o.noun : p + " " + t + " " + o.noun;
  } else if (StartsWith(body, "obj(n),[")) {
    const ObjectList o = ReadObjectList(ListAt(body, 7), language);
    std::string noun = o.noun;
    // The article is chosen from the bare noun, before ExtendFrenchNoun lengthens it.
    const std::string t = ObjectDeterminer(language, o.determiner, o.gender, o.noun);
    if (language == ItemLanguage::French && !t.empty() && !noun.empty()) ExtendFrenchNoun(o, noun);
    out = ObjectPhrase(language, t, noun);
  } else if (StartsWith(body, "iobj(n)")) {
    // The indirect object and the two reflexive kinds give a slot without a phrase, so
    // ParseRomance adds no segment for them.
    Put(notation, "comp1(n)");
    return;
  } else if (StartsWith(body, "rflx(a)")) {
    Put(notation, "rflx(a)");
    return;
  } else if (StartsWith(body, "rflx(d)")) {
    Put(notation, "rflx(d)");
    return;
  } else {
    return;
  }
  if (out.empty()) return;
  Put(phrase, out);
  Put(notation, "comp1(#" + out.substr(0, kOutputLimit) + ")");
}

}  // namespace structureitems
