#pragma once
// Engine sessions: a handle names one session, which holds the 64-slot dictionary list
// and the databases it opened. Internal to the engine.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/hostlibs/lexstore/lexdatabase.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {

struct SGListDeleter {
  void operator()(SGList* list) const { FreeSGList(list); }
};
using SGListPtr = std::unique_ptr<SGList, SGListDeleter>;

struct Session {
  std::array<int, LEX_DICT_COUNT> slotId{};  // database id per slot, 0 when empty
  std::map<int, std::unique_ptr<Database>> databases;
  std::map<int, DictListEntry> entries;  // list entry of each open database
  std::set<int> sideIds;                 // opened by DictOpenDBEx
  int nextId = 1;
  int readDepth = 0;  // open LexBeginReads pairs
  // The dictionary list as DictGetDictList hands it out, made for the slots in listedIds;
  // an entry of an open database never changes, so the list is current while the slots are.
  // listStamp moves whenever the list is made anew.
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  std::array<int, LEX_DICT_COUNT> listedIds{};
  unsigned long long listStamp = 1;
  // The global subject-area list handed out by GetGlobalSGList. Changes only mark it
  // stale: callers may still hold it, so it is replaced only by GetGlobalSGList and
  // ReloadGlobalSGList.
  SGListPtr global;
  bool globalStale = false;
  // What the global list was built from: each slot's database id and the data version it
  // was read at. Another connection's commit to any of them makes the list stale too.
  std::array<std::pair<int, long long>, LEX_DICT_COUNT> globalRead{};
  // The list handed out before the last rebuild: a caller that asked twice in one step may
  // still read the first answer.
  SGListPtr retiredGlobal;

  Database* AtSlot(int dict) const {
    // Asked for every slot in turn by the calls that search all dictionaries: the answer
    // for an empty slot or the database seen last costs no call.
    if (dict < 0 || dict >= LEX_DICT_COUNT || slotId[dict] == 0) return nullptr;
    const std::pair<int, Database*>& seen = slotSeen[dict];
    return seen.first == slotId[dict] ? seen.second : FindAtSlot(dict);
  }
  // The database each slot named when last asked, by id: every engine call asks, and ids
  // are never reused while a closed database leaves no slot naming its id, so a slot that
  // still names the id seen names that database.
  mutable std::array<std::pair<int, Database*>, LEX_DICT_COUNT> slotSeen{};
  // AtSlot for a slot whose database was not seen yet: looks it up and notes it.
  Database* FindAtSlot(int dict) const;
  // The current dictionary list (made anew when a slot changed since).
  const std::array<DictListEntry, LEX_DICT_COUNT>& List();
  // Opens path and gives it an id; engine code.
  int OpenDatabase(const std::string& path, int kind, int mode, int& id);
  // The same for the file name in folder, held by the caller (Database::OpenAt); listed
  // under shown.
  int OpenDatabaseAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                     const std::string& shown, int kind, int mode, int& id,
                     const LexFileSeen* seen = nullptr);
  void CloseDatabase(int id);
  // Opens a database by open (an engine call that fills its argument) and gives it an id,
  // listed as path; engine code.
  template <typename Opener>
  int Adopt(const std::string& path, int kind, int mode, int& id, const Opener& open);
};

Session* FindSession(long handle);
// The database listed at dict, or null with rc LEX_E_HANDLE / LEX_E_DICT.
Database* SlotDatabase(long handle, int dict, int& rc);
// First and last slot of a dictionary number or set selector (first > last when bad).
std::pair<int, int> SelectorRange(int selector);
// Copies text into a caller buffer with its NUL; the callers checked the size on storing.
void CopyOut(char* out, std::string_view text);
// Whether a stored index text is damaged: its readers end it at a NUL or a line feed, which
// no writer stores, so entries behind one would be lost unseen.
bool DamagedIndex(std::string_view text);

}  // namespace lexstore
