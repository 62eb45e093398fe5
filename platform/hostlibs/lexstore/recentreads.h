#pragma once
// Answers of reads kept for repeated asking, found by the text they asked for.
//
// RecentReads: the last few answers of one kind. The owner keeps them only while the reads
// would answer the same (one snapshot, no change of their table in between) and forgets
// them all at once.
//
// LastingReads: the first headword at or after a text, and the first word form at or after
// a form, kept across snapshots and transactions. An answer says that no row lies between
// the text asked and the row found (none after the text when none was found), so it answers
// every text in between too; it stays true until
//   - this session writes or deletes a row in that range (Written forgets exactly those,
//     Inserted puts the written row in where it is known);
//   - a change of this session is undone (the owner forgets them all: Forget);
//   - another connection commits: each snapshot that asks confirms the answers against the
//     file's data version first, which moves with every commit but this connection's own,
//     and answers read under another version are forgotten.
// They are bounded: a kind that holds kMostAnswers, or kMostBytes, is emptied before the
// next is noted.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lexstore {

class RecentReads {
 public:
  struct Answer {
    std::string key;
    bool found = false;  // false: nothing matches the key
    std::string first;   // what was found
    std::string second;
  };

  // Null when the key was not asked for since the last Forget.
  const Answer* Find(std::string_view key) const;
  // first null: nothing found. The oldest answer makes room.
  void Note(std::string_view key, const std::string_view* first, std::string_view second = {});
  void Forget() { count_ = next_ = 0; }

 private:
  std::array<Answer, 4> answers_;
  std::size_t count_ = 0;  // how many of answers_ hold an answer
  std::size_t next_ = 0;
};

// The first rows at or after keys of one table, in the byte order of the keys (the
// caller turns texts into keys that sort as the table does).
class GapReads {
 public:
  // The bound: answers, and the bytes of their texts (headwords and index texts may be long).
  static constexpr std::size_t kMostAnswers = 4096;
  static constexpr std::size_t kMostBytes = std::size_t{1} << 20;

  struct Answer {
    bool found = false;  // false: no row at or after the key
    std::string key;     // the row's key
    std::string first;   // what the row holds
    std::string second;
  };

  // Null when not known.
  const Answer* Find(std::string_view key) const;
  void Note(std::string_view key, Answer answer);
  // A row was written or deleted: the answers it changes are forgotten.
  void Written(std::string_view key);
  // A row was written, holding row (found, its key): the answers it changes find it now,
  // and what they found after it is kept for the keys after it.
  void Inserted(const Answer& row);
  void Forget() {
    answers_.clear();
    bytes_ = 0;
  }

 private:
  using Answers = std::map<std::string, Answer, std::less<>>;
  // What an answer holds, near enough.
  static std::size_t BytesOf(const Answers::value_type& answer);

  Answers answers_;
  std::size_t bytes_ = 0;  // BytesOf every answer
};

class LastingReads {
 public:
  // Whether the answers were confirmed in the snapshot reading now.
  bool Confirmed() const { return confirmed_; }
  // The file's data version as the snapshot reading now sees it: answers read under
  // another are forgotten.
  void Confirm(long long dataVersion);
  // The data version confirmed in the snapshot reading now; empty when not confirmed.
  std::optional<long long> Version() const {
    return confirmed_ ? version_ : std::optional<long long>();
  }
  // The snapshot ended: the next must confirm again.
  void Unconfirm() { confirmed_ = false; }
  void Forget();

  // Keys: CollationKey of the headwords.
  GapReads& following() { return following_; }
  // Keys: the forms' bytes.
  GapReads& forms() { return forms_; }

  // Where the numbers no stored row uses begin: the transfer texts' source-part numbers
  // (kind 0) and the descriptions' transfer numbers (kind 1). Every number at or above the
  // bound is unused; empty when not known.
  enum NumberKind { kTransferTexts, kDescriptions };
  std::optional<long long> UnusedFrom(NumberKind kind) const { return unusedFrom_[kind]; }
  void NoteUnusedFrom(NumberKind kind, long long bound) { unusedFrom_[kind] = bound; }
  // This session stored a row under number: the numbers above it stay unused.
  void NumberWritten(NumberKind kind, long long number) {
    if (unusedFrom_[kind] && number >= *unusedFrom_[kind]) unusedFrom_[kind] = number + 1;
  }

 private:
  GapReads following_;
  GapReads forms_;
  std::optional<long long> unusedFrom_[2];
  std::optional<long long> version_;
  bool confirmed_ = false;
};

}  // namespace lexstore
