/*
 * Answers the word notation's small lookups from constant tables: German contractions in both
 * directions, semantic-type masks by language, and region values against keywords. The text
 * searches compare whole strings byte by byte, so case counts and Windows-1252 letters must match
 * exactly. Results point into static data that nobody frees, and a miss gives nullptr, or 0 for a
 * region value.
 */
#include "lexicon/words/notationtables.h"

#include <cstring>

// A hex escape takes in every hex digit after it, so the literals stop after \xfc where a b
// follows; joined, the b and e would become part of the escape. The closing row of empty texts
// ends both searches and must stay last.
const ContractionRow kContractions[] = {
    {"beim", "bei", "dem"},
    {"durchs", "durch", "das"},
    {"hinterm", "hinter", "dem"},
    {"hinters", "hinter", "das"},
    {"im", "in", "dem"},
    {"ins", "in", "das"},
    {"am", "an", "dem"},
    {"ans", "an", "das"},
    {"aufs", "auf", "das"},
    {"f\xfcrs", "f\xfcr", "das"},
    {"\xfc"
     "bers",
     "\xfc"
     "ber",
     "das"},
    {"\xfc"
     "berm",
     "\xfc"
     "ber",
     "dem"},
    {"unters", "unter", "das"},
    {"unterm", "unter", "dem"},
    {"vom", "von", "dem"},
    {"zur", "zu", "der"},
    {"zum", "zu", "dem"},
    {"", "", ""},
};

const ContractionRow* FindContractionByParts(const char* preposition, const char* article) {
  for (const ContractionRow* row = kContractions; row->contraction[0] != '\0'; ++row)
    if (std::strcmp(row->preposition, preposition) == 0 && std::strcmp(row->article, article) == 0)
      return row;
  return nullptr;
}

const ContractionRow* FindContraction(const char* contraction) {
  for (const ContractionRow* row = kContractions; row->contraction[0] != '\0'; ++row)
    if (std::strcmp(row->contraction, contraction) == 0) return row;
  return nullptr;
}

namespace {

const SemTypeCombination kGerman = {{"m\xe4nnlich", "weiblich", "Mensch", "Vorname",
                                     "St\xe4"
                                     "dtename",
                                     "Institution"},
                                    {{0x101, "male&human"},
                                     {0x110, "fem&human"},
                                     {0x1101, "male&human&vname"},
                                     {0x1110, "fem&human&vname"},
                                     {0x110000, "cityname&inst"}}};

// The masks are sums of label bits: male 0x1 and human being 0x100 give 0x101. English has no
// fifth and sixth label, so 0x110000 carries no code.
const SemTypeCombination kEnglish = {
    {"male", "female", "human being", "first name", nullptr, nullptr},
    {{0x101, "h&m"},
     {0x110, "h&f"},
     {0x1101, "vname&m&h"},
     {0x1110, "vname&f&h"},
     {0x110000, nullptr}}};

const SemTypeCombination kFrench = {{"\xeatre masculin", "\xeatre f\xe9minin", "\xeatre humain",
                                     "pr\xe9nom", "nom de ville", "institution"},
                                    {{0x101, "male&human"},
                                     {0x110, "fem&human"},
                                     {0x1101, "male&human&vname"},
                                     {0x1110, "fem&human&vname"},
                                     {0x110000, "cityname&inst"}}};

const struct {
  int region;
  const char* keyword;
} kRegions[] = {{1, "be"}, {2, "ae"}, {4, "oest"}, {8, "schweiz"}, {16, "am"}};

}  // namespace

const SemTypeCombination* FindSemTypeCombination(int language) {
  switch (language) {
    case 0:
      return &kGerman;
    case 1:
      return &kEnglish;
    case 4:
      return &kFrench;
    default:
      return nullptr;
  }
}

const char* RegionKeyword(int region) {
  // The whole value is compared, so a sum of two regions such as 3 gives nullptr.
  for (const auto& r : kRegions)
    if (r.region == region) return r.keyword;
  return nullptr;
}

int RegionFromKeyword(const char* keyword) {
  for (const auto& r : kRegions)
    if (std::strcmp(r.keyword, keyword) == 0) return r.region;
  return 0;
}
