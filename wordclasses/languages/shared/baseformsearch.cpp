#include "wordclasses/languages/shared/baseformsearch.h"

#include <cstring>
#include <string>

#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/globals.h"
#include "lexicon/text/textparts.h"
#include "platform/hostlibs/flexa/flexa.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "wordclasses/languages/shared/romanceadjective.h"

namespace baseformsearch {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (LowerAscii(*a) != LowerAscii(*b)) return false;
  return *a == *b;
}

// form is a buffer of kFormBufferSize bytes (baseformsearch.h).
void CopyCut(char* form, const std::string& text) { lextext::CopyCut(form, kFormBufferSize, text); }

// Whether a look-up or step found a row: a sound one, or one the engine cannot take
// (LEX_E_FORMAT), which comes with its headword and the cursor on it. Such a row is checked
// like any other (its entry loads as damaged and has no adjective to give) and the walk goes
// on past it, so that a spelling after it is still found.
bool FoundRow(int rc) { return rc == LEX_OK || rc == LEX_E_FORMAT; }

// Loads headword and hands its adjective sense, when it has one, to check.
bool CheckHeadword(const char* headword, int dictionary, int pair, const SenseCheck& check) {
  CLemma lemma(pair);
  lemma.SetLemma(headword);
  lemma.Load(dictionary);
  CSense* sense = lemma.FindSenseByPos(4);
  return sense != nullptr && check(*sense, headword);
}

}  // namespace

bool FindAdjective(char* form, int dictionary, int pair, const SenseCheck& check) {
  const std::string kept(form, strnlen(form, kFormBufferSize));
  const long handle = GetTransHandle();
  bool found = false;
  CString candidate;
  for (int stage = 0; !found;) {
    stage = romanceadjective::NextBaseFormCandidate(kept.c_str(), stage, candidate);
    if (candidate.IsEmpty()) break;
    CopyCut(form, candidate.str());
    char headword[kFormBufferSize] = {};
    if (!FoundRow(
            DictGetLemmaIndexes(handle, dictionary, form, LEX_MODE_AT_OR_AFTER, nullptr, headword)))
      continue;
    while (!found && EqualIgnoringCase(headword, form)) {
      found = CheckHeadword(headword, dictionary, pair, check);
      if (found) break;
      const std::string current = headword;
      if (!FoundRow(DictGetLemmaIndexes(handle, dictionary, current.c_str(), LEX_MODE_EXACT,
                                        nullptr, headword)) ||
          !FoundRow(DictGetNextLemmaIndexes(handle, dictionary, nullptr, headword)))
        break;
    }
  }
  CopyCut(form, kept);
  return found;
}

int CurrentPair() {
  if (const COptionen* options = GetPOptionen()) return options->m_Sprachpaar;
  // Without options the globals still name the current direction; its reverse is the pair.
  return GetReverseLanguagePair(ReverseLanguagePair);
}

bool LookupBaseForm(char* form, int language,
                    const std::function<bool(char* form, int dictionary, int pair)>& search) {
  const std::string given(form, strnlen(form, kFormBufferSize));
  const int pair = CurrentPair();
  char base[LEX_MAX_BASE_FORM] = {};
  if (GetLemma(GetTransHandle(), form, base, 0) == 0)
    CopyCut(form, std::string(base, strnlen(base, sizeof base)));
  const bool found = SourceLanguageCode == language
                         ? search(form, 0, pair) || search(form, 63, pair)
                         : search(form, LookupDictionary, ReverseLanguagePair);
  // The caller gets its text back, whatever base form the engine put in its place.
  CopyCut(form, given);
  return found;
}

CString DefaultFeminine(const CString& masculine) {
  CString feminine;
  crDefaultAdjFemForm(masculine, feminine, 0);
  return feminine;
}

}  // namespace baseformsearch
