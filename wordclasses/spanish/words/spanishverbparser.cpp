// The Spanish verb's target text read back (the French reading without article contraction)
// and its target-structure items.
#include "wordclasses/languages/shared/structureitems.h"
#include "wordclasses/languages/shared/verbtargettext.h"
#include "wordclasses/spanish/words/spanishverb.h"

void CSpanishVerb::ParseTargetText(const char* text, const char* features, const char*) {
  verbtargettext::ParseRomance(*this, m_TargetSide, text, features,
                               structureitems::ItemLanguage::Spanish, nullptr);
}

void CSpanishVerb::RenderStructureItem(const char* item, CString& phrase, CString& notation) {
  structureitems::RenderItem(structureitems::ItemLanguage::Spanish, item, phrase, notation);
}
