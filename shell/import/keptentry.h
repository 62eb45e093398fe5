#pragma once
// The entry the import's last line stored and committed, kept for the next line of the same
// headword: a word list sorted by headword gives most lines the entry the line before has
// just stored, and loading it again costs a third of the import. The kept entry stands in
// for a load only while it is provably what the load would give:
// - the line that kept it changed and stored one sense and committed; that sense is taken
//   from the load that read it back inside the line's transaction, after the store (the
//   store gave it numbers of its own), or the whole entry is that load;
// - every dictionary of the session has the change stamp it had when the entry was read or
//   stored (LexGetChangeStamp): another connection's commit moves its data version, a
//   change this session begins anywhere (outside the import too) moves its own count, and a
//   changed dictionary list moves the list's stamp;
// - the entry is still found under its headword, unlocked (the look-up takes this session's
//   entry lock, as the load would; an entry another session locked is loaded, and answers
//   locked as before).
// Anything else, or anything that cannot be read, drops it and the line loads.
//
// A check, for tests (SetKeptEntryCheckState), loads the entry at each use of a kept one as
// well and compares the two (entrysnapshot.h); the kept one is still the one used.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"

class CEditLemma;

// The change stamps of every dictionary the session lists, and the list's own.
struct SessionStamps {
  unsigned long long list = 0;
  std::vector<std::pair<int, LexChangeStamp>> dictionaries;
  bool operator==(const SessionStamps&) const = default;

  // None when a stamp cannot be read.
  static std::optional<SessionStamps> Now(long handle);
};

class KeptEntry {
 public:
  // entry: stored by the line just ended, which changed one sense of it, of dictionary 0
  // (loaded with mode 0); changedSense: that sense alone, loaded after the store inside the
  // line's transaction (the store gave it numbers of its own; the sense moves from there
  // into the kept entry); stamps: read before the entry was loaded or taken, with
  // dictionary 0's as it was just before the commit. Call once the line committed. False
  // (nothing kept) when the model is not as a load would give it.
  bool Keep(std::unique_ptr<CEditLemma> entry, CEditLemma& changedSense, std::string headword,
            SessionStamps stamps);
  // entry: the whole entry loaded after the store inside the line's transaction; stamps as
  // for Keep.
  void KeepLoaded(std::unique_ptr<CEditLemma> entry, std::string headword, SessionStamps stamps);
  // The kept entry when it is of headword and nothing changed since (stamps read now, in the
  // line's snapshot); otherwise none, and nothing stays kept.
  std::unique_ptr<CEditLemma> Take(long handle, const std::string& headword,
                                   const SessionStamps& now);
  void Drop();

 private:
  std::unique_ptr<CEditLemma> entry_;
  std::string headword_;
  SessionStamps stamps_;
};

// The check of kept entries: called at each use of one with the line's number and where it
// parts from a fresh load (empty when it does not).
using KeptEntryCheck = void (*)(void* context, long line, const std::string& difference);
void SetKeptEntryCheckState(KeptEntryCheck check, void* context);
KeptEntryCheck GetKeptEntryCheckState(void** context);
