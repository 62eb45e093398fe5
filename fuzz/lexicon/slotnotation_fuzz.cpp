// Feeds texts to the complement notation parsers: slot notations, syntax-part texts,
// preposition notations and word notations. A slot read from the text is written, read
// again, rendered for the user, compared, copied and carried over into a generic slot
// with French values. The slots of the four languages read the text, write it, render it
// and are derived from each other. Words of letters and blanks must survive
// NotationFromWords and WordsFromNotation unchanged.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/testlanguage.h"
#include "lexicon/complements/valuenotation.h"
#include "lexicon/conditions/describer.h"
#include "wordclasses/complements/frenchvalues.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/complements/languagefactory.h"

namespace {

class FrenchFillers : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override {
    return new CFrenchFillerValue(code, text);
  }
  CPartValue* NewParsedValue(int, const char* notation) override {
    auto* v = new CFrenchFillerValue(999, notation);
    v->ParseNotation(0, notation);
    return v;
  }
};

class FrenchSlot : public CGenericComplementSlot {
 public:
  CPartValueList* CreateValueList() override { return new FrenchFillers; }
};

void Exercise(CComplementSlot& slot, CComplementSlot& other, CSyntaxPart& part) {
  CString out, sem, p, c;
  int one = 0, literal = 0;
  slot.GetNotation(out);
  slot.GetDisplayText(out);
  slot.GetDescribedText(out);
  slot.GetFullText(out, "x");
  slot.GetTextFor(out, "");
  slot.GetTextFor(out, "Mensch");
  slot.GetCase();
  slot.GetFillerSettings(one, sem, "gate", p, c);
  slot.Compare(&other);
  other.Compare(&slot);
  slot.AnyNominal(nullptr);
  slot.AnyClausal(&one);
  part.m_pLink = &slot;
  part.GetValuesText(out);
  other.Init(&slot, nullptr, &part, "#<e>", 0);
  other.GetLinkedFillerText(out, one, literal);
}

// Every language slot reads the notation, writes and renders it, and is carried over into
// the next language with that language's syntax part and describer.
void ExerciseLanguages(const std::string& notation, const std::string& partText) {
  const int languages[] = {0, 1, 2, 4};
  const int kinds[] = {1, 3, 4, 5};
  for (int l = 0; l < 4; ++l) {
    const int language = languages[l], target = languages[(l + 1) % 4];
    for (const int pos : kinds) {
      const std::unique_ptr<CComplementSlot> slot(NewLanguageComplementSlot(language, pos));
      slot->Parse(notation.c_str(), language);
      CString out;
      slot->GetNotation(out);
      const std::unique_ptr<CComplementSlot> again(NewLanguageComplementSlot(language, pos));
      again->Parse(out, language);
      again->GetNotation(out);
      slot->GetRoleLabel(out, 10000);
      slot->GetDisplayText(out);
      slot->GetDescribedText(out);
      slot->GetFullText(out, "");
      if (slot->m_pValues) {
        slot->m_pValues->GetTypeLabels(0, out);
        int literal = 0;
        slot->m_pValues->GetUserText(slot->m_Code, slot->GetCase(), "Mensch", 0, out, literal);
      }
      const std::unique_ptr<CSyntaxPart> part(NewLanguageSyntaxPart(target));
      part->InitFromText(partText.c_str());
      part->GetValuesText(out);
      const std::unique_ptr<CConditionDescriber> describer(NewLanguageConditionDescriber(target));
      describer->Attach(slot.get(), partText.c_str());
      const std::unique_ptr<CComplementSlot> derived(NewLanguageComplementSlot(target, pos));
      derived->InitFromSource(slot.get(), describer.get(), part.get());
      derived->GetNotation(out);
      int one = 0, literal = 0;
      derived->GetLinkedFillerText(out, one, literal);
    }
  }
}

void CheckWords(const std::string& text) {
  for (const char ch : text)
    if (!(ch == ' ' || (ch >= 'a' && ch <= 'z'))) return;
  CString notation, back;
  NotationFromWords(text.c_str(), notation);
  WordsFromNotation(notation, back);
  CString trimmed(text.c_str());
  trimmed.Trim();
  if (back != trimmed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  const std::string notation = input.substr(0, nl);
  const std::string partText = nl == std::string::npos ? std::string() : input.substr(nl + 1);
  if (notation.find('\0') != std::string::npos || partText.find('\0') != std::string::npos)
    return 0;

  // The small test language (German semantic types) and the French values.
  testlang::Slot slot(notation.c_str(), 0);
  CString written;
  slot.GetNotation(written);
  testlang::Slot again(written, 0);
  testlang::Slot other("obj1(n) : human", 0);
  testlang::Part part;
  part.InitFromText(partText.c_str());
  Exercise(slot, other, part);
  again.CopyFrom(&slot);
  slot.SetFiller("", "", "", "");
  slot.ParseValues(partText.c_str(), 0);

  FrenchSlot french;
  french.Parse(notation.c_str(), 4);
  FrenchSlot frenchOther;
  Exercise(french, frenchOther, part);
  CConditionDescriber describer;
  describer.Attach(&slot, partText.c_str());
  CGenericComplementSlot carried;
  carried.InitFromSource(&slot, &describer, &part);
  carried.InitFromSource(&french, nullptr, &part);

  CSyntaxPart plain;
  plain.CodeFromText(notation.c_str());
  CPreposition prep;
  CString word, caseName;
  prep.ParsePrepNotation(notation.c_str(), word, caseName);
  WordsFromNotation(notation.c_str(), word);
  NotationFromWords(notation.c_str(), word);
  SplitWordAtCase(notation.c_str(), word, caseName);
  ExerciseLanguages(notation, partText);
  CheckWords(notation);
  return 0;
}
