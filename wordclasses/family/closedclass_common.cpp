/*
 * Gives the word classes a lookup in a list ended by an empty string and a test for a preposition
 * segment after the head.
 */
#include "wordclasses/family/closedclass_tables.h"

int IsListedWord(const char* const* list, const CString& word) {
  for (; **list != '\0'; ++list)
    if (word == *list) return 1;
  return 0;
}

int TrailingClosedClassSegment(const CMultiwordPart* segment, int index, int minIndex,
                               CString& preposition, CString& caseName) {
  preposition.Empty();
  caseName.Empty();
  // An index equal to minIndex is refused too, and refusal leaves both outputs empty.
  if (segment == nullptr || (segment->m_Flags & 0x10) == 0 || index <= minIndex) return 0;
  preposition = segment->m_Text;
  return 1;
}
