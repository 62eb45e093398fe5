/*
 * Writes and reads the gender, number, class and plural of French and Spanish nouns in two
 * notations: the inflection bracket of a source part and the term list of a target text. Writing
 * goes from the noun's fields to a term and, for a multiword, on to the segments around it;
 * reading splits the text into segments first and then takes the noun's fields from one of them.
 * An irregular plural on the source side travels in a separate attached part, which has to be read
 * after the bracket because reading the bracket resets the number.
 */
#include "wordclasses/languages/shared/romancenoun.h"

#include <vector>

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "wordclasses/languages/shared/nounterms.h"

namespace romancenoun {

using namespace nounterms;
using worddrivers::Field;

namespace {

// Flags 0x42, which ParseTargetText gives to an "aj(...)" piece, count as an adjective only when
// exact is false.
bool IsAdjective(int flags, bool exact) { return exact ? flags == 0x40 : (flags & 0x40) != 0; }

// The source noun a target noun translates, when it is one.
const CNoun* OwnerNoun(const CNoun& noun) { return dynamic_cast<const CNoun*>(noun.m_pOwner); }

}  // namespace

std::string SegmentedText(const CWord& word, const std::function<std::string(const CString&)>& term,
                          bool adjectiveExact, bool trailing) {
  const int head = HeadSegment(word);
  // Without a head the first loop writes all segments and term is never called.
  const int beforeEnd = head < 0 ? SegmentCount(word) : head;
  std::string text;
  for (int i = 0; i < beforeEnd; ++i) {
    const CMultiwordPart* seg = Segment(word, i);
    if (!text.empty()) text += " :: ";
    const std::string quoted = notation::Quoted(seg->m_Text.view());
    text += IsAdjective(seg->m_Flags, adjectiveExact) ? "aj(" + quoted + ")" : quoted;
  }
  if (head < 0) return text;
  if (!text.empty()) text += " :: ";
  text += term(Segment(word, head)->m_Text);
  if (!trailing) return text;
  // Adjectives directly after the head keep their own "aj(...)" elements. The first other segment
  // ends that run, and the text from there on becomes one quoted " ::: " component.
  int i = head + 1;
  for (; i < SegmentCount(word) && IsAdjective(Segment(word, i)->m_Flags, adjectiveExact); ++i)
    text += " :: aj(" + notation::Quoted(Segment(word, i)->m_Text.view()) + ")";
  if (i < SegmentCount(word))
    text += (text.empty() ? "'" : " ::: '") + worddrivers::TrailingWords(word.m_Segments, i, true) + "'";
  return text;
}

std::string Bracket(int gender, int number, const CString& cls, const CString& plural) {
  const std::string g = RomanceGenderText(gender);
  std::string tail;
  // The order decides which single token is written: a class wins over the number, and a plural
  // form counts only when neither applies. Gender 2 with number 1 gives "[f|nsg]", gender 2 with
  // number 5 and a plural form "[f|irreg]", and gender 2 alone just "f".
  if (!cls.IsEmpty())
    tail = "|" + cls.str() + "]";
  else if (number == 1)
    tail = "|nsg]";
  else if (number == 2)
    tail = "|npl]";
  else if (number == 3)
    tail = "|ui]";
  else if (!plural.IsEmpty())
    tail = "|irreg]";
  return tail.empty() ? g : "[" + g + tail;
}

void ParseBracket(const std::string& text, int& gender, int& number, CString& cls) {
  gender = 0;
  // 4 remains for a text without a bracket, for a class and for "irreg"; in the last case
  // ParseAttachedPart supplies the plural and sets 5.
  number = 4;
  cls.Empty();
  std::string genderText = text;
  if (StartsWith(text, "[")) {
    const std::vector<std::string> items = ListItems(text, 2);
    genderText = items[0];
    const std::string& token = items[1];
    if (token == "nsg")
      number = 1;
    else if (token == "npl")
      number = 2;
    else if (token == "ui")
      number = 3;
    else if (token != "irreg")
      cls = CString(token);
  }
  // An empty gender text is what a word without gender writes: it reads back as none.
  gender = RomanceGenderCode(genderText);
}

void FillInflection(CNoun& noun, sourcepart* record, Dialect dialect) {
  PutCut(record->inflection,
         Bracket(noun.m_Gender, noun.m_Number, noun.m_InflectionClass, noun.m_PluralForm));
  // The key is changed in place, so it must already be filled when this runs; filling it later
  // would bring the accents back.
  if (dialect == Dialect::kSpanish) PlainVowels(record->key);
}

void ParseInflection(CNoun& noun, const char* inflection, Dialect) {
  ParseBracket(inflection != nullptr ? inflection : "", noun.m_Gender, noun.m_Number,
               noun.m_InflectionClass);
}

sourcepart* MakePluralPart(CNoun& noun, int dictionary, sourcepart* main) {
  // Number 5 is what ParseAttachedPart sets; a plural form under another number makes no part.
  if (noun.m_Number != 5 || noun.m_PluralForm.IsEmpty()) return nullptr;
  return NewPluralPart(dictionary, *main, noun.m_PluralForm.str(), "pl");
}

void ParseAttachedPart(CNoun& noun, sourcepart* record, bool acceptGenderedPlural) {
  const std::string number = Field(record->kind);
  const bool plural =
      number == "pl" || (acceptGenderedPlural && (number == "mpl" || number == "mfpl"));
  // The base form must be set before this call, because a part whose reference differs from it is
  // ignored and leaves the noun unchanged.
  if (Field(record->reference) != noun.m_BaseForm.str() || !plural) return;
  noun.m_PluralForm = CString(Field(record->key));
  noun.m_Number = 5;
}

CString BuildTargetTerm(CNoun& noun, const CString& word, Dialect dialect) {
  const bool french = dialect == Dialect::kFrench;
  // A noun without gender writes none, so that it reads back without one.
  const std::string g = RomanceGenderText(noun.m_Gender);
  const CNoun* owner = OwnerNoun(noun);
  std::string w = word.str();
  std::string token;
  if (noun.m_Number == 1) {
    token = "nsg";
  } else if (noun.m_Number == 2) {
    // For a source noun with m_ProperStorage 1, number 3 writes no "ui"; the plural form or the
    // class then decides the token.
    token = "npl";
  } else if (noun.m_Number == 3 && !(owner != nullptr && owner->m_ProperStorage == 1)) {
    token = "ui";
  } else if (!noun.m_PluralForm.IsEmpty()) {
    // A plural is written quoted, which keeps it apart from the class tokens when it is read: a
    // quoted x is a plural, a bare x a class.
    token = notation::Quoted(noun.m_PluralForm.view());
    if (french && !noun.m_StoredLemma.IsEmpty()) w = noun.m_StoredLemma.str();
  } else if (!noun.m_InflectionClass.IsEmpty()) {
    token = noun.m_InflectionClass.str();
  }
  // Every apostrophe of the word is doubled, or the reader would end the word early.
  std::string term = "[" + notation::Quoted(w);
  // With W for the quoted word, gender 2 and number 1 give "[W,f|nsg]"; without a token it is
  // "[W|f]". The separator before the gender changes because "|" precedes the last element.
  term += token.empty() ? "|" + g + "]" : "," + g + "|" + token + "]";
  return CString(term);
}

int FillTargetText(CNoun& noun, transpart* record, Dialect dialect) {
  const auto term = [&](const CString& w) { return BuildTargetTerm(noun, w, dialect).str(); };
  // A French noun with a plural form writes nothing after its head; Spanish nouns always write the
  // segments that follow.
  const bool trailing = dialect == Dialect::kSpanish || noun.m_PluralForm.IsEmpty();
  const std::string text =
      SegmentCount(noun) == 0 ? term(noun.m_BaseForm) : SegmentedText(noun, term, false, trailing);
  return worddrivers::Put(record->targetText, text) ? 0 : -1;
}

void ParseTargetText(CNoun& noun, transpart* record, Dialect dialect) {
  const std::string t = Field(record->targetText);
  std::vector<std::string> pieces;
  // Cuts the text at each " ::", and at " +" only once no " ::" is left in the rest. Skipping 4
  // characters covers " :: " whole; after " ::: " or " + " one blank remains, which the last step
  // of the loop removes.
  for (std::string rest = t;;) {
    std::size_t p = rest.find(" ::");
    std::size_t skip = 4;
    if (p == std::string::npos) {
      p = rest.find(" +");
      skip = 2;
    }
    if (p == std::string::npos) {
      pieces.push_back(rest);
      break;
    }
    pieces.push_back(rest.substr(0, p));
    rest = p + skip <= rest.size() ? rest.substr(p + skip) : "";
    if (StartsWith(rest, " ")) rest = rest.substr(1);
  }

  std::string toRead = t;
  CMultiwordPart* target = nullptr;
  if (pieces.size() > 1) {
    // raw keeps the pieces as written, wrappers included, and gains one entry per added segment.
    // The noun must therefore come in without segments, or the index chosen below would point to
    // different things in the two lists.
    std::vector<std::string> raw;
    for (std::string piece : pieces) {
      // Only the first such piece becomes the head; a later one is added as an ordinary segment.
      if (target == nullptr && (StartsWith(piece, "[") || StartsWith(piece, "ui("))) {
        target = AddSegment(noun, "", 1);
        toRead = piece;
        raw.push_back(piece);
        continue;
      }
      raw.push_back(piece);
      int flags = 2;
      if (StartsWith(piece, "aj(") && EndsWith(piece, ")")) {
        flags = 0x42;
        // Drops the three characters "aj(" and the closing bracket: "aj('bon')" leaves "'bon'".
        piece = piece.substr(3, piece.size() - 4);
      }
      AddSegment(noun, notation::Unquoted(piece), flags);
    }
    // With no bracketed or "ui(" piece, the first segment with flags exactly 2 supplies the base
    // form, or segment 0 when there is none. Its flags stay as they are, so HeadSegment still
    // finds no head.
    if (target == nullptr) {
      int chosen = 0;
      for (int i = 0; i < SegmentCount(noun); ++i)
        if (Segment(noun, i)->m_Flags == 2) {
          chosen = i;
          break;
        }
      target = Segment(noun, chosen);
      toRead = raw[chosen];
    }
  }

  noun.m_InflectionClass.Empty();
  if (StartsWith(toRead, "[")) {
    std::string word, rest;
    SplitListHead(toRead, word, rest);
    if (StartsWith(word, "'")) word = notation::Unquoted(word);
    noun.m_BaseForm = CString(word);
    std::string gender, token;
    // "[]" is what the splitter leaves when the list is used up; a list may stop after the word or
    // after the gender, and the missing elements then stay empty.
    if (rest != "[]") {
      std::string tail;
      SplitListHead(rest, gender, tail);
      if (tail != "[]") {
        std::string more;
        SplitListHead(tail, token, more);
      }
    }
    noun.m_Gender = RomanceGenderCode(gender);
    noun.m_PluralForm.Empty();
    noun.m_Number = 4;
    static const char* const kClasses[] = {"al", "x",   "k",    "reg", "pls",
                                           "lx", "adf", "sgpl", "uis", "irreg"};
    bool isClass = false;
    // Compared before the quotes are removed, so a quoted plural that spells a class name is still
    // stored as a plural.
    for (const char* k : kClasses) isClass = isClass || token == k;
    if (token == "nsg") {
      noun.m_Number = 1;
    } else if (token == "npl") {
      noun.m_Number = 2;
    } else if (token == "ui") {
      noun.m_Number = 3;
    } else if (isClass) {
      noun.m_InflectionClass = CString(token);
    } else if (!token.empty()) {
      if (StartsWith(token, "'")) token = notation::Unquoted(token);
      noun.m_PluralForm = CString(token);
    }
  } else {
    std::string word = toRead;
    if (notation::StripWrapper(word)) noun.m_InflectionClass = "ui";
    if (StartsWith(word, "'")) word = notation::Unquoted(word);
    noun.m_BaseForm = CString(word);
    noun.m_PluralForm.Empty();
    noun.m_PluralText.Empty();
    // A text without a list carries no gender, so French nouns get 1 and Spanish ones 0.
    noun.m_Gender = dialect == Dialect::kFrench ? 1 : 0;
    noun.m_Number = 0;
  }
  // Done for either kind of target, so that its segment holds the unquoted base form and not the
  // piece as written.
  if (target != nullptr) target->m_Text = noun.m_BaseForm;

  // Comes last because the record's own number field overrides what the text said; a value other
  // than "sg" or "pl" changes nothing.
  const std::string number = Field(record->targetNumber);
  if (number == "sg") noun.m_Number = 1;
  if (number == "pl") noun.m_Number = 2;
}

}  // namespace romancenoun
