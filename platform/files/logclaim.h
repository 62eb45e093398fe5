#pragma once
// One run's log kept whole beside another's. Two runs that begin a log of one name at once
// (two imports into one dictionary) must not lose either log: a run holds a lock on the new
// file it writes for as long as it writes it, and a run that finds another run's log at the
// name (being written now, or written since its own start) takes a free name of its own
// beside it ("words-2.prt", the first free number) and says so, never replacing that log.
// The looks at the name and the renames that take it go one run at a time (LogNamesTurn).
// Internal to the file layer (begunfile.h).

#include <string>
#include <string_view>

#include "platform/files/heldfolder.h"

namespace win {

// Marks the file held by fd (open for writing) as a log being written, until fd closes.
// Where the file system keeps no locks the mark is missing: nothing fails.
void ClaimLog(int fd);

// Whether another run writes the file at name in folder now (its mark is held).
bool LogInUse(const HeldFolder& folder, std::string_view name);

// "stem-N.ext" for name "stem.ext" (or "name-N" without an extension).
std::string NumberedLogName(std::string_view name, int number);

// Gives the file at scratch in folder the first free numbered name beside name (never
// replacing anything); 0 with taken set, or errno.
int TakeOwnLogName(const HeldFolder& folder, const std::string& scratch, std::string_view name,
                   std::string& taken);

// Held while a run looks at a log's name and takes it: the runs of this program take turns
// (a lock of the folder, waited for a bounded time that a stop ends). A folder that cannot
// be locked is looked at without.
class LogNamesTurn {
 public:
  explicit LogNamesTurn(const HeldFolder& folder);
  ~LogNamesTurn();
  LogNamesTurn(const LogNamesTurn&) = delete;
  LogNamesTurn& operator=(const LogNamesTurn&) = delete;

 private:
  Descriptor m_folder;
  bool m_held = false;
};

}  // namespace win
