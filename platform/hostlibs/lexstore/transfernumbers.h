#pragma once
// The highest transfer number that a stored translation of one dictionary carries (the
// number in front of '#' in each record's tenth field), as one connection sees the file.
// Finding it reads the last rows of the file's table of numbers (below) and the texts read
// as they stand, or every transfer text where the table cannot answer, so it is found once
// and then kept up to date by this connection's own writes. A transaction's writes count only for
// it until it commits: a rolled-back one leaves the value of the last commit, or none, so that it
// is read again. Another connection's commit may store any number (a counter set back hands out
// numbers below the kept value's), so the value is kept with the file's data version it was found
// under, which moves with every commit but this connection's own, and forgotten when the
// version moved.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace lexstore {

class Database;

// The highest number the records of a stored transfer text carry (0 when none does);
// numbers read as the C run time's atoi reads them, saturating at the int range.
int HighestTransferNumberIn(std::string_view storedParts);
// The number one record's tenth field carries, read as above up to its '#'.
int TransferNumberIn(std::string_view tenthField);

// The transfer numbers of a text's records, one per record that has a tenth field, in
// order; split as HighestTransferNumberIn splits them.
void TransferNumbersIn(std::string_view storedParts, std::vector<int>& numbers);

// How many stored records carry each transfer number, as one connection found them by
// reading every text once and then kept by its own writes. Another connection's commit
// moves the file's data version and the counts are forgotten; so are they when a
// transaction of this connection rolls back.
//
// They are kept for every number of the dictionary for as long as the connection lives,
// so they are held compactly: numbers are handed out counting up from 1, so each is a byte
// in an array, and only a count past a byte's range, or a number far beyond as many as are
// held, goes to a hash map. A store says what the text it replaced held (read before it for
// the file's table anyway), so no source part's numbers are kept: a dictionary of a million
// translations keeps about a megabyte.
class TransferNumberCounts {
 public:
  // Whether the file keeps the numbers' table and its triggers (below) as the engine makes
  // them, as found under the file's schema version; empty when not found under it.
  std::optional<bool> TableKept(long long schemaVersion) const;
  void FoundTable(bool kept, long long schemaVersion);

  // Whether the numbers are known under dataVersion; a value found under another data
  // version is forgotten.
  bool Known(long long dataVersion);
  // Counts a question they did not answer, asked under dataVersion: how many were asked
  // since the data version moved (a rollback or a forgotten reading leaves the count). A reader
  // that asks many (a merge, an export) reads every text once and answers the rest from here.
  long long Asked(long long dataVersion);
  // How many records carry number (known only).
  int Count(int number) const;
  // The first reading: Forget, then Add for each source part's text, then Found.
  void Add(const std::vector<int>& numbers);
  // pending: read inside a write transaction that had changed the file already, so that its
  // rollback leaves numbers no text carries.
  void Found(long long dataVersion, bool pending);
  // This connection stored the text of a source part (as stored) in place of before (as
  // the file held it), or deleted it; pending: inside a write transaction, which may still
  // roll back.
  void Stored(int sourcePart, std::string_view before, std::string_view storedParts, bool pending);
  void Deleted(int sourcePart, std::string_view before, bool pending) {
    Stored(sourcePart, before, {}, pending);
  }
  // The write transaction ended: its stores stand, or each part is put back as it was
  // before it (forgotten where what was before is not known).
  void Committed();
  void RolledBack();
  void Forget();

 private:
  // Whether key may take a place in an array of size `size` holding `held` values (growing
  // it when needed): an array stays within a small multiple of what it holds.
  template <class T>
  static bool Place(std::vector<T>& places, int key, std::size_t held);
  void CountNumbers(const std::vector<int>& numbers, int by);
  void CountNumber(int number, int by);

  bool known_ = false;
  long long version_ = 0;
  long long asked_ = 0;
  long long askedVersion_ = 0;
  std::optional<bool> tableKept_;
  long long tableVersion_ = 0;
  std::vector<unsigned char> dense_;     // records per number, up to kDenseMost
  std::unordered_map<int, int> sparse_;  // the rest, beside dense_
  std::size_t records_ = 0;              // numbers counted
  static constexpr unsigned char kDenseMost = 255;
  // The open write transaction's stored parts: the numbers of each before its first store in
  // it, and after its last; foundPending_: the numbers were read with changes of it in the
  // file.
  struct Undo {
    int sourcePart;
    std::vector<int> before;
    std::vector<int> after;
  };
  std::vector<Undo> undo_;
  bool foundPending_ = false;
};

// The file keeps, beside the transfer texts, which source part's text carries which
// number (tnum: number, source part, how many of its records carry it), so that a reader
// asks for the numbers of the one text it read instead of reading every text. Only this
// engine's writers keep it, in the same transaction as the text. A text changed by any
// other hand (a plain SQL shell, an older build of this engine) is noted by triggers on
// the transfer table: its source part goes into tnumstale, whose rows the readers take
// from the texts themselves, and which this engine's next store of that text takes out.
// Triggers are part of the file, so no other writer that runs them passes them by; one that
// runs none leaves the table lying, which the readers find by confirming its answers against
// the texts. This engine's own connections run no trigger: they keep the table themselves.
// The table is ordered by number only: a store finds the part's rows by the numbers of the
// text it replaces, and writes only those that changed, so that it costs a store about one
// page of the log (the last of the table, where a new number goes), not one per index.
//
// The newest texts are the exception (the tail): the texts of every source part from a first
// one on are read as they stand, like those noted stale, and written into the table once
// there are kTransferTailTexts of them, by the store that makes them that many. An import
// makes a new source part every line or two, and a row of the table for each would cost
// each of its commits a page of the log more than the texts themselves. The first part of
// the tail is kept in a row no text can carry (number kTransferTailMark, part 0, the part in
// times); a file without that row has no tail. Whatever the row says, readers answer as the
// texts do: a tail that starts too late leaves texts without rows (read every text), one
// that starts too early makes them read more texts one by one.
extern const char* const kTransferNumberSchema;
constexpr long long kTransferTailMark = -(1LL << 62);
constexpr int kTransferTailTexts = 32;
// The row of the tail's first part in a new file, whose every text is in the tail.
extern const char* const kTransferTailOfANewFile;
// The index by part a former build kept beside the table: a file it wrote is the engine's
// own all the same, and its first writable opening drops the index.
extern const char* const kFormerTransferNumberIndex;

// Adds the table, its triggers, and the numbers of every stored text to a file from before
// them, in a write transaction of its own; SQLite code. A file that has them is left as it
// is, but for the former index by part, which goes (in that transaction too), and for the
// row of the tail, which a file from before it gets (with no text in the tail).
int AddTransferNumberTable(sqlite3* db);

// The transfer text the file holds for a source part (empty when none), read before a store
// replaces it: its numbers are the table's rows for the part.
int StoredTransferText(Database& db, int sourcePart, std::string& text);

// Keeps the table after this connection stored a source part's transfer text (as stored)
// or deleted it (empty) in place of before (as StoredTransferText read it): inside the write
// of the text, after it. Only rows that changed are written; a part in the tail writes none
// until the tail is long enough to be written whole. A failure notes the part in
// tnumstale, which readers take exactly: only a failure that ended the write transaction, or
// one of that note too, is returned.
int KeepTransferNumbers(Database& db, int sourcePart, std::string_view before,
                        std::string_view storedParts);

class HighestTransferNumber {
 public:
  // The value, when known under dataVersion; empty when the texts must be read to find it.
  // A value found under another data version is forgotten.
  std::optional<int> Known(long long dataVersion);
  // What reading every text found, read after the data version was dataVersion; pending:
  // inside a transaction that may still roll back.
  void Found(int highest, bool pending, long long dataVersion);
  // A text this connection stored.
  void Stored(int highest, bool pending);
  void Committed() { committed_ = current_; }
  void RolledBack() { current_ = committed_; }

 private:
  std::optional<int> committed_;
  std::optional<int> current_;
  std::optional<long long> version_;
};

}  // namespace lexstore
