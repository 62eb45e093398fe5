#pragma once
// The fixed records exchanged with the dictionary engine: sourcepart (976 bytes, one
// reading of a source word), transpart (2632 bytes, one translation of a source part), the
// in-memory lemma-index record and the dictionary system record. All are plain
// little-endian structures of fixed-width fields without pointers, so their layout is the
// same on every platform we build for. Character fields are zero-terminated and hold at
// most their width minus one bytes of Windows-1252 text.

#include <cstddef>
#include <cstdint>

struct sourcepart {
  std::int32_t number;    // @0   part number, unique within a dictionary
  char key[61];           // @4   the text the engine files the part under
  char wordText[101];     // @65  segment list of the word
  char displayForm[102];  // @166 display form (the word's lemma)
  std::int16_t type;      // @268 part type: 1 verb, 3 noun, 4 adjective, 5 adverb, 9 proper noun
  char reference[31];     // @270 key of the main part of a sub-part (types 19-21)
  char features[256];     // @301 source features
  char inflection[51];    // @557 inflection bracket
  char frame[256];        // @608 complement frame
  char adjective[41];     // @864 adjective markers and further word-class data
  char kind[51];          // @905 number, adjective tag or irregular-form code
  std::int16_t segmentCount;  // @956
  std::uint8_t pad958[2];
  std::uint32_t reserved960;
  std::uint32_t reserved964;
  std::int16_t reserved968;
  std::uint8_t pad970[2];
  std::int32_t dictionary;  // @972 dictionary number 0-63
};

struct transpart {
  std::int32_t number;            // @0    transfer number; 1 after initialisation
  char targetText[101];           // @4
  char targetLemma[101];          // @105  read from the engine, never written back
  char subjectAreas[101];         // @206  subject areas and region
  char posTag[9];                 // @307  part-of-speech tag of the target
  char conditions[281];           // @316  transfer conditions
  char syntaxParts[101];          // @597
  char features[256];             // @698  transfer features ("xf" notation)
  char targetNumber[31];          // @954
  char cases[101];                // @985
  char goals[1538];               // @1086 compiled goals
  std::int32_t sourcePartNumber;  // @2624 the source part the transfer belongs to
  std::int16_t sequence;          // @2628 engine's sequence number of a returned record
  std::uint8_t pad2630[2];
};

// One key of a lemma-index text with the distinct part numbers filed under it.
inline constexpr int kLemmaIndexMaxNumbers = 256;
struct lemmaindex {
  char key[256];
  std::int32_t count;
  std::int32_t numbers[kLemmaIndexMaxNumbers];
};

// The engine's per-dictionary record; the library uses ints 2 and 3 and passes the rest
// back unchanged.
inline constexpr int kSystemStructInts = 87;
inline constexpr int kSystemNextSourcePart = 2;
inline constexpr int kSystemNextTransferPart = 3;
struct SystemStruct {
  std::int32_t ints[kSystemStructInts];
};

// Number, reserved fields and dictionary 0; every text empty.
void ClearSourcePart(sourcepart& part);
// Number 1, source-part and sequence number 0; every text empty.
void InitTransferPart(transpart& part);

// Copies text into a field of width bytes, cut to width - 1 bytes and terminated.
void CopyField(char* field, std::size_t width, const char* text);
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  CopyField(field, N, text);
}

static_assert(sizeof(sourcepart) == 976);
static_assert(offsetof(sourcepart, key) == 4);
static_assert(offsetof(sourcepart, wordText) == 65);
static_assert(offsetof(sourcepart, displayForm) == 166);
static_assert(offsetof(sourcepart, type) == 268);
static_assert(offsetof(sourcepart, reference) == 270);
static_assert(offsetof(sourcepart, features) == 301);
static_assert(offsetof(sourcepart, inflection) == 557);
static_assert(offsetof(sourcepart, frame) == 608);
static_assert(offsetof(sourcepart, adjective) == 864);
static_assert(offsetof(sourcepart, kind) == 905);
static_assert(offsetof(sourcepart, segmentCount) == 956);
static_assert(offsetof(sourcepart, reserved960) == 960);
static_assert(offsetof(sourcepart, reserved964) == 964);
static_assert(offsetof(sourcepart, reserved968) == 968);
static_assert(offsetof(sourcepart, dictionary) == 972);

static_assert(sizeof(transpart) == 2632);
static_assert(offsetof(transpart, targetText) == 4);
static_assert(offsetof(transpart, targetLemma) == 105);
static_assert(offsetof(transpart, subjectAreas) == 206);
static_assert(offsetof(transpart, posTag) == 307);
static_assert(offsetof(transpart, conditions) == 316);
static_assert(offsetof(transpart, syntaxParts) == 597);
static_assert(offsetof(transpart, features) == 698);
static_assert(offsetof(transpart, targetNumber) == 954);
static_assert(offsetof(transpart, cases) == 985);
static_assert(offsetof(transpart, goals) == 1086);
static_assert(offsetof(transpart, sourcePartNumber) == 2624);
static_assert(offsetof(transpart, sequence) == 2628);

static_assert(sizeof(lemmaindex) == 1284);
static_assert(sizeof(SystemStruct) == 348);
