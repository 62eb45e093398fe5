/*
 * Names language pairs and reads them back from what a person typed. PairLanguages is the one gate
 * to the language library: the code, the long name and the list of known pairs all rest on it, and
 * an empty code is how the rest recognises an unknown pair. Whether a pair is offered is a
 * separate question, which ParseLanguagePair asks after it has found the pair.
 */
#include "apps/parlora/languagepairs.h"

#include <array>

#include "apps/parlora/usageerror.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace parlora {
namespace {

struct LanguageName {
  const char* code;
  const char* name;
};
// By language code (0 German ... 5 Dutch).
constexpr std::array<LanguageName, 6> kLanguages = {{{"de", "German"},
                                                     {"en", "English"},
                                                     {"es", "Spanish"},
                                                     {"it", "Italian"},
                                                     {"fr", "French"},
                                                     {"nl", "Dutch"}}};
// Numbers above this are no pair; the record's int may hold anything.
constexpr int kLastPairNumber = 63;
constexpr int kSpanishGerman = 10;

const LanguageName* Language(int code) {
  // Null for a code outside the table, which makes the whole pair unknown in PairLanguages.
  return code >= 0 && code < static_cast<int>(kLanguages.size()) ? &kLanguages[code] : nullptr;
}

// The pair's two languages; false for an unknown pair.
bool PairLanguages(int pair, const LanguageName*& source, const LanguageName*& target) {
  // On false the two pointers may be set in part, so callers use them only after true.
  if (pair < 0 || pair > kLastPairNumber) return false;
  int sourceCode = -1;
  int targetCode = -1;
  if (GetLanguageCodes(pair, &sourceCode, &targetCode) != 0) return false;
  source = Language(sourceCode);
  target = Language(targetCode);
  return source != nullptr && target != nullptr;
}

}  // namespace

std::vector<int> KnownLanguagePairs() {
  std::vector<int> pairs;
  for (int pair = 0; pair <= kLastPairNumber; ++pair)
    if (!LanguagePairCode(pair).empty()) pairs.push_back(pair);
  return pairs;
}

std::string LanguagePairCode(int pair) {
  const LanguageName* source = nullptr;
  const LanguageName* target = nullptr;
  if (!PairLanguages(pair, source, target)) return {};
  return std::string(source->code) + "-" + target->code;
}

std::string LanguagePairLanguages(int pair) {
  const LanguageName* source = nullptr;
  const LanguageName* target = nullptr;
  if (!PairLanguages(pair, source, target)) return {};
  return std::string(source->name) + "-" + target->name;
}

std::string PairNotOffered(int pair) {
  // Judged by number alone, without asking the library; the pair still appears in
  // KnownLanguagePairs when the library knows it.
  if (pair != kSpanishGerman) return {};
  return "Spanish headwords have no word classes of their own, so a noun would be stored as a "
         "proper name and its German translation read as one";
}

std::string DescribeLanguagePair(int pair) {
  const std::string code = LanguagePairCode(pair);
  if (code.empty()) return std::to_string(pair) + " (unknown)";
  return std::to_string(pair) + " (" + code + ", " + LanguagePairLanguages(pair) + ")";
}

int ParseLanguagePair(std::string_view text) {
  for (const int pair : KnownLanguagePairs()) {
    // Compared as exact text, so "1" and "en-de" both name pair 1, while "01" and "EN-DE" name
    // none.
    if (text != std::to_string(pair) && text != LanguagePairCode(pair)) continue;
    // Refused with its own reason here, as the message at the end would call a known pair a wrong
    // value.
    if (const std::string reason = PairNotOffered(pair); !reason.empty())
      throw UsageError("--pair " + std::string(text) + " (" + LanguagePairLanguages(pair) +
                       ") is not offered: " + reason);
    return pair;
  }
  std::string known;
  for (const int pair : KnownLanguagePairs()) {
    if (!PairNotOffered(pair).empty()) continue;
    known += (known.empty() ? "" : ", ") + std::to_string(pair) + " " + LanguagePairCode(pair);
  }
  throw UsageError("--pair takes one of " + known + ", not \"" + std::string(text) + "\"");
}

std::optional<int> OpenDictionaryPair(long handle, int slot) {
  // The value is handed on as stored, without a range check; DescribeLanguagePair copes with a
  // number that is no pair.
  int record[LEX_SYSTEM_INTS] = {};
  if (DictGetSystemStructEx(handle, slot, record) != 0) return std::nullopt;
  return record[kSystemRecordPair];
}

}  // namespace parlora
