/*
 * Holds the small conversions between a noun's data and its written notation: enclosing pairs,
 * gender codes, segments and the attached plural record. The segment helpers all work on the
 * word's own m_Segments list, where bit 1 of a segment's flags marks the head. The gender
 * functions come in pairs that undo each other for the codes they know.
 */
#include "wordclasses/languages/shared/nounterms.h"

#include <memory>
#include <new>

#include "lexicon/records/partnumbers.h"
#include "lexicon/words/drivers.h"

namespace nounterms {

bool StripPair(std::string& text, char open, char close) {
  // The length test keeps a single character from counting as both the opening and the closing one
  // when the two are equal, as with quotes.
  if (text.size() < 2 || text.front() != open || text.back() != close) return false;
  text = text.substr(1, text.size() - 2);
  return true;
}

CMultiwordPart* AddSegment(CWord& word, const std::string& text, int flags) {
  auto* part = new CMultiwordPart(CString(text), flags);
  word.m_Segments.Add(part);
  return part;
}

CMultiwordPart* Segment(const CWord& word, int i) {
  // The cast is unchecked, so m_Segments may hold nothing but CMultiwordPart objects.
  return static_cast<CMultiwordPart*>(word.m_Segments[i]);
}

int SegmentCount(const CWord& word) { return word.m_Segments.GetSize(); }

int HeadSegment(const CWord& word) {
  for (int i = 0; i < SegmentCount(word); ++i)
    if (Segment(word, i)->m_Flags & 1) return i;
  return -1;
}

void PlainVowels(char* text) {
  for (char* p = text; *p != '\0'; ++p) {
    // Where char is signed, the accented bytes are negative and would match no case without the
    // cast.
    switch (static_cast<unsigned char>(*p)) {
      case 0xE1:
        *p = 'a';
        break;
      case 0xE9:
        *p = 'e';
        break;
      case 0xED:
        *p = 'i';
        break;
      case 0xF3:
        *p = 'o';
        break;
      case 0xFA:
        *p = 'u';
        break;
      default:
        break;
    }
  }
}

const char* RomanceGenderText(int gender) {
  switch (gender) {
    case 1:
      return "m";
    case 2:
      return "f";
    case 3:
      return "mf";
    default:
      return "";
  }
}

int RomanceGenderCode(const std::string& text) {
  if (text == "m") return 1;
  if (text == "f") return 2;
  if (text == "mf") return 3;
  return 0;
}

const char* GermanGenderText(int gender) {
  switch (gender) {
    case 1:
      return "m";
    case 2:
      return "f";
    case 4:
      return "nt";
    default:
      return "";
  }
}

int GermanGenderCode(const std::string& text) {
  if (text == "f") return 2;
  if (text == "m") return 1;
  if (text == "nt") return 4;
  return 0;
}

sourcepart* NewPluralPart(int dictionary, const sourcepart& main, const std::string& plural,
                          const char* number) {
  std::unique_ptr<sourcepart> part(new (std::nothrow) sourcepart);
  if (!part) return nullptr;
  ClearSourcePart(*part);
  // The number is drawn after the allocation, so a failed allocation uses none up; if no number
  // comes back, the unique_ptr frees the part.
  const int partNumber = AllocSourcePartNumbers(dictionary, 1);
  if (partNumber == -1) return nullptr;
  part->number = partNumber;
  PutCut(part->key, plural);
  PutCut(part->wordText, "'" + plural + "'");
  part->type = 20;
  PutCut(part->reference, worddrivers::Field(main.key));
  PutCut(part->kind, number);
  part->segmentCount = 0;
  return part.release();
}

}  // namespace nounterms
