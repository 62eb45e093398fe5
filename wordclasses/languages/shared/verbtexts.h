#pragma once
// What the verb classes of the four languages share when they write their source and target
// texts: fixed-width field writes, the reflexive test, the segments after the head and the
// inflection class that the inflection library gives.

#include <cstddef>
#include <cstring>
#include <string>

#include "lexicon/text/textparts.h"
#include "platform/classlib/cstring.h"

class CCollection;
class CWord;

namespace verbtexts {

using lextext::PutCut;

// Appends token to a "&"-joined feature field when the whole token fits; a token cut in two
// would read back as a different feature.
template <std::size_t N>
void AppendFeature(char (&field)[N], const char* token) {
  const std::size_t used = strnlen(field, N);
  if (used >= N) return;  // not terminated: leave it as it came
  std::string text(field, used);
  if (!text.empty()) text += '&';
  text += token;
  if (text.size() < N) std::memcpy(field, text.c_str(), text.size() + 1);
}

// 1 when the word has a complement slot of role 1024 (reflexive).
int IsReflexive(const CWord& word);
// 1 when the frame text names the reflexive itself (":refl" or ": refl"), so the target text
// needs no reflexive marker of its own. A null frame names nothing.
int FrameNamesReflexive(const char* frame);

// The segments after the first head segment (flag 1) as " ::: 'a b'", their apostrophes
// doubled; empty when no segment has the head flag or none follows it.
std::string SegmentsAfterHead(const CWord& word);

// The French and Spanish target text: "se :: " for a reflexive verb whose frame does not name
// the reflexive, "'base'", then the segments after the head. Words a head rule left before
// the head (French "partir vite" heads on its last word) stand in the quotes before the base
// ("'partir vite'"): no word of the translation is dropped.
std::string RomanceTargetText(const CWord& verb, const char* frame);

// The verb's inflection class through the inflection library; 0 when the library does not
// know the verb. The library's second answer is the stem its own verb forms are built on, not a
// base form, so the verb keeps the base form it has.
int VerbClassOf(int mode, const CString& verb);

// The leading decimal digits of text as a number; 0 when there are none.
int LeadingNumber(const std::string& text);

}  // namespace verbtexts
