#pragma once
// Number fields of a rendered entry. The renderers write a sense number as a field with the
// text "%d. " and a translation number as "%d.%d. "; whoever needs to know what a field is
// reads its text and asks ClassifyNumberField.
//
// A text is a sense number when it is digits, '.', and at most one blank after; a
// translation number when it is digits, '.', digits, '.', and at most one blank after.
// Anything else, also a translation text such as "3.5 inch", is no number field. Sense
// numbers of any size count (a test of the first three characters alone would miss 10 and
// up, and would take "3.5 inch" for a translation number).

namespace editing {

enum class NumberField { None, Sense, Translation };

NumberField ClassifyNumberField(const char* text);  // null is no number field

inline bool IsSenseNumber(const char* text) {
  return ClassifyNumberField(text) == NumberField::Sense;
}
inline bool IsTranslationNumber(const char* text) {
  return ClassifyNumberField(text) == NumberField::Translation;
}

}  // namespace editing
