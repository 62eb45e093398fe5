#pragma once
// The highest transfer number that a stored translation of one dictionary carries (the
// number in front of '#' in each record's tenth field), as one connection sees the file.
// Finding it reads every transfer text, so it is found once and then kept up to date by
// this connection's own writes. A transaction's writes count only for it until it commits:
// a rolled-back one leaves the value of the last commit, or none, so that it is read again.
// Another connection's commit may store any number (a counter set back hands out numbers
// below the kept value's), so the value is kept with the file's data version it was found
// under, which moves with every commit but this connection's own, and forgotten when the
// version moved.

#include <optional>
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

// The transfer numbers the stored records carry, per source part, as one connection found
// them by reading every text once and then kept by its own writes. Another connection's
// commit moves the file's data version and the numbers are forgotten; so are they when a
// transaction of this connection rolls back.
class TransferNumberCounts {
 public:
  // Whether the file keeps the numbers' table and its triggers (below), as found under
  // dataVersion; empty when not found under it.
  std::optional<bool> TableKept(long long dataVersion) const;
  void FoundTable(bool kept, long long dataVersion);

  // Whether the numbers are known under dataVersion; a value found under another data
  // version is forgotten.
  bool Known(long long dataVersion);
  // How many records carry number (known only).
  int Count(int number) const;
  void Found(std::unordered_map<int, std::vector<int>> bySourcePart, long long dataVersion);
  // This connection stored the text of a source part (as stored), or deleted it.
  void Stored(int sourcePart, std::string_view storedParts);
  void Deleted(int sourcePart) { Stored(sourcePart, {}); }
  void Forget();

 private:
  bool known_ = false;
  long long version_ = 0;
  std::optional<bool> tableKept_;
  long long tableVersion_ = 0;
  std::unordered_map<int, std::vector<int>> bySourcePart_;
  std::unordered_map<int, int> counts_;
};

// The file keeps, beside the transfer texts, which source part's text carries which
// number (tnum: number, source part, how many of its records carry it), so that a reader
// asks for the numbers of the one text it read instead of reading every text. Only this
// engine's writers keep it, in the same transaction as the text. A text changed by any
// other hand (a plain SQL shell, an older build of this engine) is noted by triggers on
// the transfer table: its source part goes into tnumstale, whose rows the readers take
// from the texts themselves, and which this engine's next store of that text takes out.
// Triggers are part of the file, so no writer of it passes them by.
extern const char* const kTransferNumberSchema;

// Adds the table, its triggers, and the numbers of every stored text to a file from before
// them, in a write transaction of its own; SQLite code. A file that has them is left as it
// is.
int AddTransferNumberTable(sqlite3* db);

// Keeps the table after this connection stored a source part's transfer text (as stored)
// or deleted it (empty): inside the write of the text, after it. LEX_OK when the file keeps
// no table. A failure leaves the part noted in tnumstale by the trigger, which readers take
// exactly: only a failure that ended the write transaction is returned.
int KeepTransferNumbers(Database& db, int sourcePart, std::string_view storedParts);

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
