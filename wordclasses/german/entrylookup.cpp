// Existing German nouns are found by loading the source words of each entry whose headword
// matches the word (ignoring case) and reading its noun sense; a word that is only the
// plural of a known noun is found through its base form and that noun's plural forms.
#include "wordclasses/german/entrylookup.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/variantwalks.h"

namespace {

constexpr int kClassCodeSize = 12;
constexpr int kCompoundSize = 200;
constexpr int kFormSize = 200;

// The dictionaries a number or a set names.
std::vector<int> Dictionaries(long handle, int selector) {
  if (selector >= 0 && selector < LEX_DICT_COUNT) return {selector};
  return PresentDictionaries(handle, selector);
}

// The compound form a look-up reports: "0" when it says nothing beyond the base form.
std::string CompoundForm(const CNoun& noun) {
  const std::string compound = noun.m_PluralText.str();
  const std::string base = noun.m_BaseForm.str();
  if (compound.size() > base.size() || base.compare(0, compound.size(), compound) == 0) return "0";
  return compound;
}

// The base form the engine gives a word, asked once for all the dictionaries one look-up
// searches: it does not depend on the dictionary.
struct BaseForm {
  bool asked = false;
  bool found = false;
  std::string text;

  bool Of(long handle, const char* word) {
    if (!asked) {
      std::string base(LEX_MAX_BASE_FORM, '\0');
      found = GetLemma(handle, word, base.data(), 0) == 0;
      if (found) text = base.c_str();
      asked = true;
    }
    return found;
  }
};

class LemmaGermanLookup : public GermanEntryLookup {
 public:
  int LookupNounEntry(const char* word, int kind, int* gender, char* classCode, char* compoundForm,
                      int dictionary, int pair) override {
    BaseForm base;
    return Lookup(word, kind, gender, classCode, compoundForm, dictionary, pair, base);
  }

  // A guess reads one snapshot: what one of its walks found holds for the rest of it.
  void BeginGuess() override {
    if (!walks_.Guessing()) reads_.emplace(GetTransHandle());
    walks_.BeginGuess();
  }
  void EndGuess() override {
    walks_.EndGuess();
    if (!walks_.Guessing()) reads_.reset();
  }

  int LookupNounEntryUserThenSystem(const char* word, int kind, int* gender, char* classCode,
                                    char* compoundForm, int pair) override {
    if (word == nullptr || word[0] == '\0') return 0;
    // Both searches read one snapshot, so the base form found for the first holds for both.
    const HeadwordReads reads(GetTransHandle());
    BaseForm base;
    return Lookup(word, kind, gender, classCode, compoundForm, 0, pair, base) ||
           Lookup(word, kind, gender, classCode, compoundForm, 63, pair, base);
  }

 private:
  int Lookup(const char* word, int kind, int* gender, char* classCode, char* compoundForm,
             int dictionary, int pair, BaseForm& base) {
    if (word == nullptr || word[0] == '\0') return 0;
    const long handle = GetTransHandle();
    // Every statement of the look-up in one read snapshot: an import asks this for each
    // noun it stores.
    const HeadwordReads reads(handle);
    bool found = false;
    bool verbSeen = false;
    auto answer = [&](int g, const std::string& code, const std::string& compound) {
      if (gender != nullptr) *gender = g;
      if (classCode != nullptr) CopyField(classCode, kClassCodeSize, code.c_str());
      if (compoundForm != nullptr) CopyField(compoundForm, kCompoundSize, compound.c_str());
    };

    const std::vector<int> dictionaries = Dictionaries(handle, dictionary);
    int d = 0;
    // Handed to each walk by reference: copied into its std::function, a visit this large
    // would cost an allocation a walk, and most walks find nothing to visit.
    const auto visitWord = [&](const std::string& headword) {
      CLemma lemma(pair, const_cast<char*>(headword.c_str()));
      lemma.LoadSources(d);
      const CSense* sense = lemma.FindSenseByPos(kind);
      if (sense != nullptr && kind == 1) {
        if (auto* noun = dynamic_cast<CNoun*>(sense->m_pWord)) {
          answer(noun->m_Gender, noun->m_InflectionClass.str(), CompoundForm(*noun));
          found = true;
        }
      } else if (sense != nullptr && kind == 2) {
        if (auto* proper = dynamic_cast<CProperNoun*>(sense->m_pWord)) {
          answer(proper->m_Gender, proper->m_InflectionClass.str(), "");
          found = true;
        }
      } else if (sense == nullptr && kind == 1 && lemma.FindSenseByPos(3) != nullptr) {
        // A verb used as a noun: neuter, unless a later entry has a real noun sense.
        answer(4, "a_nsg", "0");
        verbSeen = true;
      }
      return found;
    };
    for (const int each : dictionaries) {
      d = each;
      walks_.ForEach(handle, d, word, std::ref(visitWord));
      if (found) break;
    }
    if (found || verbSeen) return 1;
    // Only a common noun is matched by its plural: for a proper noun the search below could
    // find nothing.
    if (kind != 1) return 0;

    // The word may be the plural of a known noun: look for its base form.
    if (!base.Of(handle, word)) return 0;
    const std::string& baseForm = base.text;
    CGermanGrammar grammar;
    const auto visitBase = [&](const std::string& headword) {
      CLemma lemma(pair, const_cast<char*>(headword.c_str()));
      lemma.LoadSources(d);
      const CSense* sense = lemma.FindSenseByPos(1);
      auto* noun = sense != nullptr ? dynamic_cast<CNoun*>(sense->m_pWord) : nullptr;
      if (noun == nullptr) return false;
      std::string nominative;
      std::string dative;
      PluralForms(grammar, *noun, nominative, dative);
      if (CString(nominative.c_str()).CompareNoCase(word) != 0) return false;
      answer(noun->m_Gender,
             CString(nominative.c_str()).CompareNoCase(dative.c_str()) == 0 ? "nurpl" : "nurpl1",
             "0");
      found = true;
      return true;
    };
    for (const int each : dictionaries) {
      d = each;
      walks_.ForEach(handle, d, baseForm.c_str(), std::ref(visitBase));
      if (found) break;
    }
    return found ? 1 : 0;
  }

  VariantWalks walks_{ForEachHeadwordIgnoringCase};
  std::optional<HeadwordReads> reads_;

  // The nominative and dative plural of a known noun, capitalised; its base text when its
  // class gives none (a plural-only noun is its own plural).
  static void PluralForms(CGermanGrammar& grammar, const CNoun& noun, std::string& nominative,
                          std::string& dative) {
    const std::string base = noun.m_BaseForm.IsEmpty() ? noun.m_Lemma.str() : noun.m_BaseForm.str();
    nominative = dative = base;
    const std::string code = noun.m_InflectionClass.str();
    if (code.rfind("nurpl", 0) != 0 && noun.m_Number != 2) {
      char forms[4][kFormSize] = {};
      grammar.InflectNoun(forms[0], forms[1], forms[2], forms[3], base.c_str(), noun.m_Gender,
                          code.c_str(), nullptr);
      if (forms[2][0] != '\0') nominative = forms[2];
      if (forms[3][0] != '\0') dative = forms[3];
    }
    char buffer[kFormSize] = {};
    CopyField(buffer, kFormSize, nominative.c_str());
    nominative = grammar.CapitalizeNoun(buffer);
    CopyField(buffer, kFormSize, dative.c_str());
    dative = grammar.CapitalizeNoun(buffer);
  }
};

}  // namespace

void InstallGermanEntryLookup() {
  static LemmaGermanLookup lookup;
  SetGermanEntryLookup(&lookup);
}
