/*
 * Picks the concrete value or list class for a language number, so that callers can work with the
 * base types alone. The four functions accept the same numbers, 0, 1, 2 and 4; 3 is a gap that
 * falls to the default with every other number, and nothing is built. A new language needs a case
 * in each of the four switches, or callers get null from the one left out.
 */
#include "wordclasses/complements/languagevalues.h"

#include "wordclasses/complements/englishvalues.h"
#include "wordclasses/complements/frenchvalues.h"
#include "wordclasses/complements/germanvalues.h"
#include "wordclasses/complements/spanishvalues.h"

CPartValueList* NewFillerValueList(int language) {
  switch (language) {
    case 0:
      return new CGermanFillerValueList;
    case 1:
      return new CEnglishFillerValueList;
    case 2:
      return new CSpanishFillerValueList;
    case 4:
      return new CFrenchFillerValueList;
    default:
      return nullptr;
  }
}

CPartValueList* NewPartTypeValueList(int language) {
  switch (language) {
    case 0:
      return new CGermanPartTypeValueList;
    case 1:
      return new CEnglishPartTypeValueList;
    case 2:
      return new CSpanishPartTypeValueList;
    case 4:
      return new CFrenchPartTypeValueList;
    default:
      return nullptr;
  }
}

std::unique_ptr<CPartTypeValue> NewPartTypeValue(int language, int code, const CString& text) {
  switch (language) {
    case 0:
      return std::make_unique<CGermanPartTypeValue>(code, text);
    case 1:
      return std::make_unique<CEnglishPartTypeValue>(code, text);
    case 2:
      return std::make_unique<CSpanishPartTypeValue>(code, text);
    case 4:
      return std::make_unique<CFrenchPartTypeValue>(code, text);
    default:
      return nullptr;
  }
}

// The conversion happens inside the two-argument constructor, so the value comes back already
// transferred. Both pointers go through as given, with no null test here.
std::unique_ptr<CFillerValue> NewTransferredValue(int language, CFillerValue* source,
                                                  CPartValue* type) {
  switch (language) {
    case 0:
      return std::make_unique<CGermanFillerValue>(source, type);
    case 1:
      return std::make_unique<CEnglishFillerValue>(source, type);
    case 2:
      return std::make_unique<CSpanishFillerValue>(source, type);
    case 4:
      return std::make_unique<CFrenchFillerValue>(source, type);
    default:
      return nullptr;
  }
}
