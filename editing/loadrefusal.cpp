/*
 * Turns a lexstore failure code into a string number.
 */
#include "editing/loadrefusal.h"

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr UINT kEditedByAnother = 455;
constexpr UINT kEntryDamaged = 745;
constexpr UINT kEntryUnreadable = 746;
constexpr UINT kDictionaryBusy = 747;

}  // namespace

UINT LoadRefusalMessage(int failure) {
  switch (failure) {
    case LEX_LOCKED:
      return kEditedByAnother;
    case LEX_E_FORMAT:
      return kEntryDamaged;
    case LEX_BUSY:
      return kDictionaryBusy;
    // Takes every code not named above, so ask only after a load has failed.
    default:
      return kEntryUnreadable;
  }
}
