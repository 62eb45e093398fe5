#include "editing/numberfield.h"

namespace editing {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips one number and the point after it; null when they are not there.
const char* NumberAndPoint(const char* p) {
  if (!IsDigit(*p)) return nullptr;
  while (IsDigit(*p)) ++p;
  return *p == '.' ? p + 1 : nullptr;
}

bool EndsHere(const char* p) { return *p == '\0' || (*p == ' ' && p[1] == '\0'); }

}  // namespace

NumberField ClassifyNumberField(const char* text) {
  if (!text) return NumberField::None;
  const char* p = NumberAndPoint(text);
  if (!p) return NumberField::None;
  if (EndsHere(p)) return NumberField::Sense;
  p = NumberAndPoint(p);
  return p && EndsHere(p) ? NumberField::Translation : NumberField::None;
}

}  // namespace editing
