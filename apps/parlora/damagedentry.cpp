#include "apps/parlora/damagedentry.h"

#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "editing/editlemma.h"
#include "editing/entrydamage.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

bool EntryReadsDamaged(const HostSession& session, const std::string& headword) {
  int result = -1;
  std::string word = headword;  // the entry model takes a writable text
  const CEditLemma entry(session.LanguagePair(), session.Value(), word.data(), &result);
  return result == LEX_E_FORMAT || (result == 0 && UnreadableSenses(entry) > 0);
}

std::string DamagedEntryText(std::string_view headword) {
  return "the entry of \"" + ForTerminal(headword) + "\" is damaged: part of it could not be read";
}

std::string DamagedEntryLine(std::string_view headword) {
  return "parlora: " + DamagedEntryText(headword) + "\n";
}

}  // namespace parlora
