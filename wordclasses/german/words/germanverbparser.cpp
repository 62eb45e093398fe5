// The German verb's target text read back: prefixes, segments, inflection mark, base form,
// the slots and segments the transfer features ask for, and the target structure.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/text/textparts.h"
#include "lexicon/words/closedclass.h"
#include "wordclasses/german/words/germanverb.h"
#include "wordclasses/languages/shared/structureitems.h"
#include "wordclasses/languages/shared/verbtargettext.h"

namespace {

using lextext::StartsWith;

std::string TrimRightBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The text of a feature argument up to its first ')', enclosing apostrophes removed; false
// without a ')'.
bool ArgumentToParen(const std::string& args, std::string& out) {
  // The first ')' ends the argument, so "'gern')" gives "gern" and anything behind it is ignored.
  const size_t close = args.find(')');
  if (close == std::string::npos) return false;
  out = structureitems::Unquote(args.substr(0, close));
  return true;
}

// The feature pieces of "xf(a & b & ...)": one blank on each side of an '&' is dropped.
std::vector<std::string> FeaturePieces(const std::string& features) {
  // Needs a text that begins with "xf(": back() is undefined on an empty string and substr(3)
  // throws on one shorter than three characters.
  std::string text = features;
  // The closing parenthesis becomes an '&' so that the last feature ends like the others. "xf(a &
  // b)" turns into "a & b&" and gives "a", "b" and a final empty piece, which matches no feature
  // name.
  text.back() = '&';
  text = text.substr(3);
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', start)) {
    std::string piece = text.substr(start, amp - start);
    if (!piece.empty() && piece.back() == ' ') piece.pop_back();
    pieces.push_back(piece);
    start = amp + 1;
    if (start < text.size() && text[start] == ' ') ++start;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

// A variable of the transfer compiler stands unquoted ("A1"); the writer quotes every word,
// so a quoted separately written word that begins with "A" ("'Anker ':") is none.
bool IsCompilerVariable(std::string_view text) { return text.starts_with('A'); }

}  // namespace

void CGermanVerb::ParseTargetText(const char* text, const char* features, const char* goals) {
  ParseVerbText(text, features);
  // Only a base form beginning with "A" leads to the goals; any other result of the first pass
  // stands.
  if (m_BaseForm.IsEmpty() || m_BaseForm[0] != 'A') return;
  // The target text was a variable of the transfer compiler: the verb is the third argument of
  // the goal "pv(V,her,verb,X)" or "pv(V,hin,verb,X)", whatever the compiler named V.
  const std::string g = goals != nullptr ? goals : "";
  for (size_t pv = g.find("pv("); pv != std::string::npos; pv = g.find("pv(", pv + 3)) {
    const size_t variableEnd = g.find(',', pv + 3);
    if (variableEnd == std::string::npos) return;
    // A goal whose second argument does not begin with "h" is passed over and the search goes on
    // behind it.
    if (variableEnd + 1 >= g.size() || g[variableEnd + 1] != 'h') continue;
    // In "pv(A1,her,komm,X)" the first comma is at 5, so the verb starts at 10 and ends before the
    // comma at 14, giving "komm".
    const size_t start = variableEnd + 5;  // past ",her," or ",hin,"
    if (start > g.size()) return;
    const size_t comma = g.find(',', start);
    if (comma == std::string::npos) return;
    // The second pass expects an empty segment list, because it addresses the head by a fixed
    // index of 0 or 1.
    DeleteAllMultiwordParts();
    ParseVerbText(g.substr(start, comma - start).c_str(), features);
    return;
  }
}

// The text is used up from the left: prefixes advance pos, the segments are split off the
// remainder, and what is left holds the mark and the base form. "'ab':'be'+wk('komm')" gives the
// prefixes "ab" and "be", class 3 and "komm". The features come last because they build on the
// base form and the head segment.
int CGermanVerb::ParseVerbText(const char* text, const char* features) {
  m_InflectionClass = 0;
  const std::string t = text != nullptr ? text : "";
  const std::string f = features != nullptr ? features : "";
  size_t pos = 0;
  auto skipBlanks = [&t](size_t p) {
    while (p < t.size() && t[p] == ' ') ++p;
    return p;
  };

  // Separable prefixes "'ab':"; a compiler variable in their place is no prefix.
  for (size_t colon = t.find(':', pos); colon != std::string::npos; colon = t.find(':', pos)) {
    // A colon with a blank before it and another colon after it opens a " :: " or " ::: "
    // separator, so the prefixes end there. Without this test the verb in "geh :: weg" would be
    // taken for a prefix.
    if (colon > 0 && t[colon - 1] == ' ' && colon + 1 < t.size() && t[colon + 1] == ':') break;
    const std::string written = TrimRightBlanks(t.substr(pos, colon - pos));
    const std::string prefix = notation::Unquoted(written);
    if (!IsCompilerVariable(written)) m_SepPrefixes.Add(new CStringElement(CString(prefix)));
    pos = skipBlanks(colon + 1);
  }
  // Inseparable prefixes "'be'+".
  for (size_t plus = t.find('+', pos); plus != std::string::npos; plus = t.find('+', pos)) {
    const std::string prefix = notation::Unquoted(TrimRightBlanks(t.substr(pos, plus - pos)));
    m_Prefixes.Add(new CStringElement(CString(prefix)));
    pos = skipBlanks(plus + 1);
  }

  // Segments: "verb // after", "verb :: word :: word" and "verb ::: after".
  std::string v = t.substr(pos);
  int headIndex = 0;
  if (const size_t sep = v.find(" // "); sep != std::string::npos) {
    verbtargettext::AppendSegment(*this, notation::Unquoted(v.substr(sep + 4)), 4);
    v = v.substr(0, sep);
    // The head follows the words behind the verb and so has index 1. Its text stays empty until
    // the base form has been unwrapped.
    verbtargettext::AppendSegment(*this, "", 1);
    headIndex = 1;
  } else if (v.find(" :: ") != std::string::npos) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // "geh :: auf :: los" gives three pieces, of which the first is the head and goes on as the
    // verb. A " ::: " is not matched here, since its second colon is followed by a third and not
    // by a blank.
    for (size_t sep = v.find(" :: "); sep != std::string::npos; sep = v.find(" :: ", start)) {
      pieces.push_back(v.substr(start, sep - start));
      start = sep + 4;
    }
    pieces.push_back(v.substr(start));
    for (size_t i = 0; i < pieces.size(); ++i)
      verbtargettext::AppendSegment(*this, pieces[i], i == 0 ? 1 : 4);
    v = pieces[0];
  }
  if (const size_t sep = v.find(" ::: "); sep != std::string::npos) {
    // In a text without the other separators, these two empty entries become the head at 0 and the
    // words behind it at 1.
    verbtargettext::AppendSegment(*this, "", 0);
    verbtargettext::AppendSegment(*this, "", 0);
    GetSegment(headIndex)->m_Flags = 1;
    CMultiwordPart* after = GetSegment(headIndex + 1);
    after->m_Flags = 4;
    after->m_Text = CString(notation::Unquoted(v.substr(sep + 5)));
    v = v.substr(0, sep);
  }

  // Inflection mark, then the verb itself.
  if (notation::StripWrapper(v)) {
    m_InflectionClass = 1;
  } else if (StartsWith(v, "aux(") && v.size() >= 5) {
    // Drops the four characters of "aux(" and the closing parenthesis: "aux(hab)" has 8
    // characters, so 3 are kept from position 4. The two weak marks below are cut in the same way,
    // and the size tests keep the length from going below zero.
    v = v.substr(4, v.size() - 5);
  } else if (StartsWith(v, "wk(") && v.size() >= 4) {
    m_InflectionClass = 3;
    v = v.substr(3, v.size() - 4);
  } else if (StartsWith(v, "wk1") && v.size() >= 5) {
    m_InflectionClass = 3;
    v = v.substr(4, v.size() - 5);
  }
  if (v.starts_with('('))
    v = v.size() >= 2 ? v.substr(1, v.size() - 2) : "";
  else
    v = notation::Unquoted(v);
  m_BaseForm = CString(v);
  // The head segment gets the bare verb, without wrapper or apostrophes, and must have it before
  // features insert segments around it.
  if (m_Segments.GetSize() > 0) GetSegment(headIndex)->m_Text = m_BaseForm;

  // Compares the whole text, so only a bare "sei" counts. It sets the same two marks as the
  // feature "seinaux".
  if (t == "sei") {
    m_BeAuxiliary = 1;
    m_VerbFlags |= 0x2000;
  }

  // Features: slots, segments before the head, particle, auxiliary.
  int inserted = 0;
  // The running number is shared by the feature loop and the target structure, so the phrases are
  // numbered on from 0 across both in the order they are read.
  auto insertSegment = [this, &inserted](const std::string& segment) {
    InsertMultiwordPart(m_Segments.GetSize() > 0 ? 1 : 0, segment.c_str(), 0x4000, m_BaseForm,
                        inserted++);
  };
  if (StartsWith(f, "xf(")) {
    for (const std::string& piece : FeaturePieces(f)) {
      std::string argument;
      if (StartsWith(piece, "addprep(pc(")) {
        // The word serves only to parse the notation and is freed at the end of this branch. If it
        // cannot be allocated, the feature is skipped and the rest are still read.
        const std::unique_ptr<CPreposition> word(CreatePreposition());
        if (!word) continue;
        CString preposition, caseName;
        // Removes "addprep(" and the last parenthesis: "addprep(pc(auf,acc))" passes on
        // "pc(auf,acc)".
        word->ParsePrepNotation(piece.substr(8, piece.size() - 9).c_str(), preposition, caseName);
        if (preposition.IsEmpty()) continue;
        CString notation;
        notation.Format("comp1(p(['%s'|%s]))", preposition.GetString(), caseName.GetString());
        verbtargettext::AddComplementSlot(*this, notation);
      } else if (StartsWith(piece, "addsubj(es,pron)")) {
        verbtargettext::AddComplementSlot(*this, "subj(es)");
      } else if (StartsWith(piece, "addobj(es,pron)")) {
        // This test has to stay ahead of the general "addobj(" below, which matches the same text
        // and would treat the pronoun as a noun phrase.
        verbtargettext::AddComplementSlot(*this, "obj1(es)");
      } else if (StartsWith(piece, "addobj(")) {
        CString phrase;
        MakeObjectPhrase(piece.substr(7, piece.size() >= 8 ? piece.size() - 8 : 0).c_str(), phrase);
        // MakeObjectPhrase puts "obj1#" in front; only the words behind the '#' become a segment.
        const int hash = phrase.Find('#');
        insertSegment(phrase.str().substr(hash + 1));
      } else if (StartsWith(piece, "addadv(") || StartsWith(piece, "addadj(") ||
                 StartsWith(piece, "addpredadj(")) {
        if (ArgumentToParen(piece.substr(piece.find('(') + 1), argument)) insertSegment(argument);
      } else if (StartsWith(piece, "addverbparticle(")) {
        if (ArgumentToParen(piece.substr(16), argument))
          m_SepPrefixes.Add(new CStringElement(CString(argument)));
      } else if (StartsWith(piece, "addrefl(acc)")) {
        verbtargettext::AddComplementSlot(*this, "rflx(a)");
      } else if (StartsWith(piece, "addrefl(dat)")) {
        verbtargettext::AddComplementSlot(*this, "rflx(d)");
      } else if (StartsWith(piece, "addrefl(pc(")) {
        // The inner parentheses are kept: "addrefl(pc(an,a))" becomes "rflx(pc(an,a))".
        verbtargettext::AddComplementSlot(
            *this, ("rflx(" + piece.substr(8, piece.size() - 9) + ")").c_str());
      } else if (StartsWith(piece, "causative")) {
        m_VerbFlags |= 4;
      } else if (StartsWith(piece, "seinaux")) {
        m_BeAuxiliary = 1;
        m_VerbFlags |= 0x2000;
      } else if (StartsWith(piece, "verbtolassen")) {
        // The verb itself is replaced, so the prefixes collected for the old one are deleted and
        // the head segment is refreshed from the new base form. Features apply in order: a
        // particle named after this one is kept.
        m_BaseForm = "lass";
        UpdateHeadPart();
        DeleteAllSepPrefs();
        DeleteAllPrefs();
        verbtargettext::AddComplementSlot(*this, "comp1(binf)");
      }
    }
  }

  // The target structure: its phrases continue the segments before the head.
  std::string content;
  if (structureitems::TargetStructureContent(f.c_str(), content)) {
    for (const std::string& item : ListItems(content, CountListItems(content))) {
      CString phrase, notation;
      RenderStructureItem(item.c_str(), phrase, notation);
      // One item can give a phrase, a slot, both or neither, so each result is tested by itself.
      if (!phrase.IsEmpty()) insertSegment(phrase.str());
      if (!notation.IsEmpty()) verbtargettext::AddComplementSlot(*this, notation);
    }
  }
  return 0;
}

CString& CGermanVerb::MakeObjectPhrase(const char* objectText, CString& out) {
  std::string o = objectText != nullptr ? objectText : "";
  std::string adjective;
  bool list = StartsWith(o, "[");
  if (StartsWith(o, "aj(")) {
    // The list counts as present only if a '[' follows the adjective's parenthesis. "aj('lang')"
    // without one leaves the noun and gender empty.
    list = false;
    size_t from = 3;
    if (from < o.size() && o[from] == '\'') ++from;
    const size_t close = o.find(')', from);
    if (close != std::string::npos) {
      adjective = o.substr(from, close - from);
      if (!adjective.empty() && adjective.back() == '\'') adjective.pop_back();
      const size_t bracket = o.find('[', close);
      if (bracket != std::string::npos) {
        o = o.substr(bracket);
        list = true;
      }
    }
  }

  std::string noun, gender, classCode, determiner;
  bool hasDeterminer = false;
  if (list) {
    std::string rest = o, element;
    std::string* parts[] = {&noun, &gender, &classCode};
    for (std::string* part : parts) {
      // A list with fewer than three elements leaves the remaining parts empty.
      if (CountListItems(rest) == 0) break;
      // rest is both source and result, so a copy is passed in to keep the input intact while rest
      // is overwritten.
      SplitListHead(std::string(rest), element, rest);
      *part = element;
    }
    noun = structureitems::Unquote(noun);
    if (!noun.empty()) noun[0] = ToUpperChar(noun[0]);
    if (const size_t comma = rest.find(','); comma != std::string::npos) {
      determiner = rest.substr(comma + 1);
      hasDeterminer = true;
    }
  }

  enum class Kind { Definite, Indefinite, None };
  Kind kind = Kind::Indefinite;
  bool plural = false;
  if (hasDeterminer) {
    // A missing determiner means the indefinite article, one that matches nothing below means no
    // article. "pldef" must be tested before "pl", which is its beginning.
    kind = Kind::None;
    if (StartsWith(determiner, "sgdef")) {
      kind = Kind::Definite;
    } else if (StartsWith(determiner, "pldef")) {
      kind = Kind::Definite;
      plural = true;
    } else if (StartsWith(determiner, "pl")) {
      plural = true;
    }
  }

  if (plural) {
    const int genderClass = gender == "m" ? 1 : gender == "f" ? 2 : gender == "n" ? 4 : 0;
    char nomSg[200] = "", genSg[200] = "", nomPl[200] = "", datPl[200] = "";
    // The cut to 199 characters leaves room for the end mark in a 200-byte buffer. The nominative
    // plural serves for the object, because German nouns have the same form in the accusative
    // plural.
    InflectNoun(nomSg, genSg, nomPl, datPl, noun.substr(0, 199).c_str(), genderClass,
                classCode.substr(0, 11).c_str(), nullptr);
    noun = nomPl;
  }

  std::string article, ending;
  if (plural) {
    // The definite plural gives "die langen Tage", the plural without article "lange Tage".
    article = kind == Kind::Definite ? "die " : "";
    ending = kind == Kind::Definite ? "en " : "e ";
  } else if (gender == "m" || gender == "f" || gender == "n") {
    const int g = gender == "m" ? 0 : gender == "f" ? 1 : 2;
    static const char* const kArticles[2][3] = {{"den ", "die ", "das "},
                                                {"einen ", "eine ", "ein "}};
    static const char* const kEndings[3][3] = {
        {"en ", "e ", "e "}, {"en ", "e ", "es "}, {"en ", "e ", "es "}};
    // Rows are definite, indefinite and no article; columns are m, f and n. For "lang" and "Tag"
    // with m, row 1 gives "einen langen Tag". kArticles has no third row, hence the test before it
    // is read.
    const int row = kind == Kind::Definite ? 0 : kind == Kind::Indefinite ? 1 : 2;
    if (row < 2) article = kArticles[row][g];
    ending = kEndings[row][g];
  } else {
    // With an unknown gender there is no article and the adjective stays uninflected; the blank
    // still separates it from the noun.
    ending = " ";
  }
  std::string phrase = "obj1#" + article;
  if (!adjective.empty()) phrase += adjective + ending;
  phrase += noun;
  out = CString(phrase);
  return out;
}

void CGermanVerb::RenderStructureItem(const char* item, CString& phrase, CString& notation) {
  structureitems::RenderItem(structureitems::ItemLanguage::German, item, phrase, notation);
}
