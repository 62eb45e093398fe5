/*
 * Decides whether an entry counts as damaged and words the messages about it. The Line functions
 * wrap the matching Text functions, so wording is changed in the latter.
 */
#include "apps/parlora/damagedentry.h"

#include "apps/parlora/damagedindex.h"
#include "apps/parlora/entryview.h"
#include "apps/parlora/headwordlist.h"
#include "apps/parlora/hostsession.h"
#include "apps/parlora/terminaltext.h"
#include "editing/entrydamage.h"

namespace parlora {

bool EntryReadsDamaged(const HostSession& session, const std::string& headword) {
  // The leading :: selects the global function; the plain name would find this one.
  return ::EntryReadsDamaged(session.LanguagePair(), session.Value(), headword.c_str());
}

bool ListedEntryDamaged(const HostSession& session, const ListedHeadword& listed) {
  // Short-circuits: only an undamaged but empty row costs a read of the entry's records.
  return listed.indexDamaged || (listed.indexEmpty && EntryReadsDamaged(session, listed.headword));
}

std::string DamagedEntryText(std::string_view headword) {
  return "the entry of \"" + ForTerminal(headword) + "\" is damaged: part of it could not be read";
}

std::string DamagedEntryLine(std::string_view headword) {
  return "parlora: " + DamagedEntryText(headword) + "\n";
}

std::string DamagedEntryText(long handle, std::string_view headword) {
  // A damaged index explains more than one entry, so it takes precedence.
  if (const std::optional<std::string> index = DamagedFileText(handle)) return *index;
  return DamagedEntryText(headword);
}

std::string DamagedEntryLine(long handle, std::string_view headword) {
  return "parlora: " + DamagedEntryText(handle, headword) + "\n";
}

std::string LeftOutEntryText(const HostSession& session, const std::string& headword,
                             std::string_view reason) {
  // Tested first, so an entry held elsewhere is reported as edited without judging its records.
  if (IsBeingEdited(session, headword)) return BeingEditedText(headword);
  if (EntryReadsDamaged(session, headword)) return DamagedEntryText(headword);
  return ForTerminal(headword) + ": " + std::string(reason);
}

}  // namespace parlora
