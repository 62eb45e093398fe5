#pragma once
// Locks on single entries of one dictionary, shared between sessions and processes.
// Each entry maps to one byte of the companion file "<dictionary>-locks"; a session
// holds an open-file-description write lock on that byte while it edits the entry. The
// lock belongs to the session's own descriptor (so sessions of one process exclude each
// other) and the kernel drops it when the descriptor closes or the process dies.
//
// A session that may write needs working locks: without them a second session would
// overwrite an entry the first is editing. So opening for writing fails (LEX_E_LOCKS)
// when the companion cannot be opened for writing or does not take locks, and every
// failure of a lock call other than "held by another" is LEX_E_LOCKS, never "free". A
// session that only reads cannot change an entry: it takes no locks when the companion
// cannot be opened for writing, and sees other sessions' locks whenever it can read it.
//
// The kernel keeps a file's locks in one list and walks all of it on every lock call, so
// each lock costs as much as the locks already held. A session that holds kEscalateAt
// entries of the dictionary while it holds the dictionary's write transaction therefore
// takes the lock of every entry at once, provided no other session holds an entry: a
// second description of the companion locks every byte around its single locks, which
// stay as they were. Until it ends every other session finds every entry locked (24);
// their changes had to wait for its end anyway. A reader still tells the entries taken one
// by one (being edited) from the rest (locks of more than one byte, which say nothing of
// one entry); the entries the session reads after that are covered by the rest. While
// another session holds an entry, it goes on with single locks and tries again after each
// further kEscalateAt.
//
// Changes take no lock of their own but ask whether another session holds the entry, one
// kernel call each. A write transaction that asks for kEscalateAt entries (a bulk load)
// likewise locks every entry at once, provided no other session holds one: its further
// changes need no call, and no other session can take an entry until it ends, which their
// changes had to wait for anyway.
//
// A session that holds its entry locks for one store at a time (a bulk load: an import, a
// merge, SetBrief) marks each of them so (a byte of its own beyond every entry's), taken
// before the entry's and let go with it, so that nobody finds the entry locked without it.
// Such a session takes its locks only inside its write (Database::LockEntry), so it never
// waits for the write while it holds one. Another session that meets such a lock while it
// holds none itself, or while it holds the write (the store then has ended its write and is
// letting go), waits for it, a bounded wait a stop ends, instead of finding the entry being
// edited: neither waiter holds anything the store could wait for in turn. An entry locked
// without the mark is being edited: refused at once. A plain read passes a store's lock.
//
// The locks live in the kernel only: whoever may write the companion (and so shorten it)
// cannot make them lie to a change or an edit, nor stop a process that uses them. Its
// first eight bytes hold the stamp (lockstamp.h) that spares plain reads their lock call
// while no other session holds a lock; nothing but such a read relies on it.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/hostlibs/lexstore/lockstamp.h"

namespace lexstore {

class EntryLocks {
 public:
  static constexpr std::size_t kEscalateAt = 256;

  EntryLocks() = default;
  ~EntryLocks();
  EntryLocks(const EntryLocks&) = delete;
  EntryLocks& operator=(const EntryLocks&) = delete;

  // Opens the companion beside the dictionary, creating it with the dictionary file's
  // permissions (and owner, where allowed) so that whoever may write the dictionary may
  // lock its entries. 0, or LEX_E_LOCKS when writable and the locks cannot work, or
  // LEX_E_PLACE when the companion is a link or not the caller's (or root's) plain file of
  // one name (lexplace.h). shown: the dictionary's path as its caller named it.
  int Open(const std::string& dictionaryPath, bool writable, const std::string& shown = {});
  // 0 when this session now holds the entry's lock (or held it), 24 when another does,
  // LEX_E_LOCKS when the lock call failed. A session without a writable companion takes
  // no lock and answers as Probe. writing: the session holds the write transaction, so it
  // may lock every entry at once.
  int Acquire(char kind, std::string_view key, bool writing);
  // True when this session holds the entry's lock already (alone or among every entry).
  bool Holds(char kind, std::string_view key) const;
  // 0 when no other session holds the entry's lock, 24 when one does, LEX_E_LOCKS when
  // the lock call failed. An entry this session holds answers 0 from held_ alone, and
  // while the stamp shows that no other session holds any lock, every entry answers 0.
  int Probe(char kind, std::string_view key);
  // As Probe, before a change. writing: the session holds the write transaction, so that
  // after kEscalateAt such checks it may lock every entry at once.
  int CheckChange(char kind, std::string_view key, bool writing);
  // As Probe, for a plain read outside a transaction: the lock over every entry that a
  // session with many locks takes (the only lock that covers the whole companion) is no
  // sign that this entry is being changed, so it does not count here; nor does a lock held
  // for one store (below), which no read sees before its commit.
  int ProbeRead(char kind, std::string_view key);
  // Gives up every lock of this session.
  void ReleaseAll();
  // brief: this session's locks from now on are held for one store each (marked so).
  void SetBrief(bool brief) { brief_ = brief; }
  bool Brief() const { return brief_; }

 private:
  enum class Taking { Taken, ForOneStore, Edited, Failed };
  // One try at the lock of the entry at offset (and its mark, for a store): taken, held by
  // another for one store, held by a session that edits it, or the lock call failed.
  Taking TakeEntry(off_t offset);
  // The bounded wait for another's store: Pause sleeps a little (growing), false once the
  // wait is over or a stop was asked.
  class StoreWait {
   public:
    StoreWait();
    bool Pause();

   private:
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds pause_{1};
  };
  // Locks every entry at once: the bytes around the single locks, on a description of its
  // own; false when another session holds an entry or a call failed (nothing changed).
  bool LockEvery();
  // Probe; passEvery: the lock over every entry and locks held for one store do not count;
  // read: a plain read, which may go by the stamp (a change must not: a lock taken before
  // the stamp moved counts).
  int Test(char kind, std::string_view key, bool passEvery, bool read);
  // True when no other session held any lock as the stamp last moved, and it has not
  // moved since: one kernel call over the whole companion per move of the stamp.
  bool NoOtherLocks();
  // Whether another session holds the entry at offset for one store (its mark is taken).
  bool HeldForOneStore(off_t offset) const;
  // After this session's first lock: the stamp moves before the call returns, so that
  // readers going by the stamp see the lock. false: it could not (the lock is let go).
  bool Announce();

  int fd_ = -1;
  bool canLock_ = false;  // fd_ is open for writing: this session may lock
  // Offsets this session locked: repeats and probes of them need no kernel call (the
  // kernel keeps a file's locks in one list and walks all of them on every call).
  std::unordered_set<off_t> held_;
  bool holdsEvery_ = false;  // LockEvery succeeded: new entries are covered by everyFd_
  int everyFd_ = -1;         // the description holding every byte around held_
  std::size_t nextEscalation_ = kEscalateAt;       // size of held_ that tries LockEvery next
  std::size_t checked_ = 0;                        // CheckChange calls of the write transaction
  std::size_t nextCheckEscalation_ = kEscalateAt;  // checked_ that tries LockEvery next
  LockStamp stamp_;
  bool announced_ = false;  // this session moved the stamp after its first lock
  bool brief_ = false;      // locks held for one store each, marked so
  // The stamp when NoOtherLocks last asked the kernel, and whether it found no lock then.
  std::optional<std::uint64_t> askedAt_;
  bool noneAtAsk_ = false;
};

}  // namespace lexstore
