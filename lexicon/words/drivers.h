#pragma once
// Steps the part-of-speech conversion drivers share: reading record fields safely, making
// a new source part, writing a text into a field without cutting it, and the common steps
// of writing and reading a transfer.

#include <cstring>
#include <memory>
#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"

namespace worddrivers {

// A field's text up to its terminator or its width, whichever comes first: records from
// outside need not be terminated.
template <std::size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// Stores text into the field; false (field unchanged) when it does not fit.
template <std::size_t N>
bool Put(char (&field)[N], const std::string& text) {
  if (text.size() >= N) return false;
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

// A zero-filled source part with a new number and the base form in @4; null when the
// dictionary gives no number or the base form does not fit.
std::unique_ptr<sourcepart> NewSourcePart(const CWord& word, int dictionary);

// The head of a word's segments: the first with flag 1, else the last (-1 without any).
int HeadOrLast(const CCollection& segments);
const CString& SegmentText(const CCollection& segments, int i);

// "a b" with no blank after a text ending in an apostrophe.
void AppendWord(std::string& out, const std::string& text, bool apostropheGlues);
// The segments from index from up to (not including) end, as the words of one quoted
// element: each with its apostrophes doubled, joined by blanks; with apostropheGlues none
// after a word ending in an apostrophe (French "l'" before its word), which in English or
// German ends a possessive ("taxpayers' money") and keeps its blank.
std::string SegmentWords(const CCollection& segments, int from, int end, bool apostropheGlues);
// The segments from index from on, as SegmentWords joins them.
std::string TrailingWords(const CCollection& segments, int from, bool apostropheGlues);
// The segments after Head as " ::: '...'" with their quotes doubled; empty when none follow.
std::string TrailingSegmentsText(const CCollection& segments, int head, bool apostropheGlues);
// A segmented word's target text: its segments up to the head in one quoted element, then the
// trailing ones; the quoted base form when it has no segments (apostrophes doubled).
std::string SegmentedTargetText(const CCollection& segments, const CString& baseForm);

// A wrapped text gives what lies between opening and closing; false when it is not one.
bool Unwrap(std::string& text, const char* opening, const char* closing);

// Position rule of the source features: "post", "post&...", "...&post&...", "...&post".
int IsPostposed(const std::string& features);

// Transfer writing, first common steps: a new number (false when there is none), then the
// caller writes @4; WriteTransferHead does @206, @307 and @316.
bool NewTransferNumber(transpart& t, int dictionary);
bool WriteTransferHead(CWord& word, transpart& t);
// Compiles the conditions of t for kind; false when the result does not fit t (the
// record must not be stored then).
bool CompileTransfer(CWord& word, transpart& t, int kind, const char* sourceFrame,
                     int sourceLanguage);

// Transfer reading: the common steps 1 to 3 and, with structure, step 4; step 5 last.
void ReadTransferHead(CWord& word, const transpart& t);
void ReadTransferStructure(CWord& word, const transpart& t);
void ReadTransferLemma(CWord& word, const transpart& t);

}  // namespace worddrivers
