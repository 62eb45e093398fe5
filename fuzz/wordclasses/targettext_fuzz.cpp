// Feeds stored translation records to the target words of every class, as loading a
// dictionary does (a translation's word reads its record in the word's language), then lets
// the word write its target text again: no reader may run past a text or a field, no reader
// may change the record, and a text written back is terminated within its field.
//
// Input: the first byte picks the source word's kind (proper storage or not); then fields
// separated by '\n': @4 target text, @954 target number, @698 features, @597 syntax parts,
// @206 subject areas, @105 target lemma.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/tstruct.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/english/words/englishadverb.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/english/words/englishpropernoun.h"
#include "wordclasses/english/words/englishverb.h"
#include "wordclasses/french/words/frenchadjective.h"
#include "wordclasses/french/words/frenchadverb.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchpropernoun.h"
#include "wordclasses/french/words/frenchverb.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/german/words/germanadverb.h"
#include "wordclasses/german/words/germannoun.h"
#include "wordclasses/german/words/germanpropernoun.h"
#include "wordclasses/german/words/germanverb.h"
#include "wordclasses/spanish/words/spanishadjective.h"
#include "wordclasses/spanish/words/spanishadverb.h"
#include "wordclasses/spanish/words/spanishnoun.h"
#include "wordclasses/spanish/words/spanishpropernoun.h"
#include "wordclasses/spanish/words/spanishverb.h"

namespace {

struct WordClass {
  int language;  // 0 German, 1 English, 2 Spanish, 4 French, 3 a language without classes
  std::function<CWord*()> make;
};

template <class T>
WordClass Row(int language) {
  return {language, [] { return new T; }};
}

const std::vector<WordClass>& Classes() {
  static const std::vector<WordClass> all = {
      Row<CGermanNoun>(0),
      Row<CGermanProperNoun>(0),
      Row<CGermanVerb>(0),
      Row<CGermanAdjective>(0),
      Row<CGermanAdverb>(0),
      Row<CEnglishNoun>(1),
      Row<CEnglishProperNoun>(1),
      Row<CEnglishVerb>(1),
      Row<CEnglishAdjective>(1),
      Row<CEnglishAdverb>(1),
      Row<CFrenchNoun>(4),
      Row<CFrenchProperNoun>(4),
      Row<CFrenchVerb>(4),
      Row<CFrenchAdjective>(4),
      Row<CFrenchAdverb>(4),
      Row<CSpanishNoun>(2),
      Row<CSpanishProperNoun>(2),
      Row<CSpanishVerb>(2),
      Row<CSpanishAdjective>(2),
      Row<CSpanishAdverb>(2),
      Row<CNoun>(3),
      Row<CProperNoun>(3),
      Row<CVerb>(3),
      Row<CAdjective>(3),
      Row<CAdverb>(3),
  };
  return all;
}

// Fills a field with the raw bytes, unterminated when they fill it.
template <std::size_t N>
void Raw(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N);
}

template <std::size_t N>
void CheckTerminated(const char (&field)[N]) {
  if (std::memchr(field, '\0', N) == nullptr) std::abort();
}

// The word writes its target text where it can without a dictionary.
void WriteBack(CWord& word) {
  transpart out;
  InitTransferPart(out);
  if (auto* noun = dynamic_cast<CNoun*>(&word)) {
    noun->FillTargetText(&out);
  } else if (auto* proper = dynamic_cast<CProperNoun*>(&word)) {
    proper->FillTargetText(&out);
  } else if (auto* verb = dynamic_cast<CVerb*>(&word)) {
    verb->FillTargetText(&out, "");
  } else {
    return;
  }
  CheckTerminated(out.targetText);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> f;
  std::size_t start = size > 0 ? 1 : 0;
  while (f.size() < 6 && start <= input.size()) {
    const std::size_t at = input.find('\n', start);
    f.push_back(input.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  f.resize(6);
  const unsigned first = size > 0 ? data[0] : 0;

  for (const WordClass& c : Classes()) {
    CNoun owner;
    owner.m_Language = first % 5;
    owner.m_ProperStorage = first & 1;
    CTStruct translation;
    Raw(translation.m_TransferPart.targetText, f[0]);
    Raw(translation.m_TransferPart.targetNumber, f[1]);
    Raw(translation.m_TransferPart.features, f[2]);
    Raw(translation.m_TransferPart.syntaxParts, f[3]);
    Raw(translation.m_TransferPart.subjectAreas, f[4]);
    Raw(translation.m_TransferPart.targetLemma, f[5]);
    const transpart before = translation.m_TransferPart;
    translation.m_pWord = c.make();
    translation.m_pWord->m_pOwner = &owner;
    translation.FillWord(c.language, 0);
    // Readers never write into the record they read.
    if (std::memcmp(&before, &translation.m_TransferPart, sizeof before) != 0) std::abort();
    WriteBack(*translation.m_pWord);
    translation.m_pWord->m_pOwner = nullptr;
  }
  return 0;
}
