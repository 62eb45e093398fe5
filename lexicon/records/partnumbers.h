#pragma once
// Part numbers come from the dictionary's system record: int 2 is the next free source-part
// number, int 3 the next free transfer-part number. A block of n numbers is reserved by
// reading the record, advancing the counter and writing the record back. Whether a number
// is in use already is looked up only where the engine does not know that no stored row
// uses any number from there on (LexNumbersUnusedFrom): an import's lines, one after the
// other, look their numbers up once.

#include <optional>
#include <vector>

// The first number of a block of n source-part (transfer-part) numbers of dictionary; -1
// when the engine refuses to read or write the system record, and when the counter is
// damaged: below the first valid number, about to wrap, or gone back onto numbers in use (a
// source-part number that files transfer parts; a transfer number that a stored translation
// carries or that files a description).
int AllocSourcePartNumbers(int dictionary, int n);
int AllocTransferPartNumbers(int dictionary, int n);

// Whether a counter of the system record is damaged as above, so that no new part can be
// numbered until the record is mended (false when the engine cannot read the record: that
// is the engine's failure, not damage).
bool PartNumbersDamaged(int dictionary);

// While one lives, this thread's allocations of dictionary's part numbers are drawn from a
// copy of its system record's counters, and nothing is written or checked against the
// stored parts: for records filled only to be measured, never stored. The numbers are those
// a store would draw next, so the records come out the same size. Nests: the innermost one
// of the dictionary draws.
class ScratchPartNumbers {
 public:
  explicit ScratchPartNumbers(int dictionary);
  ~ScratchPartNumbers();
  ScratchPartNumbers(const ScratchPartNumbers&) = delete;
  ScratchPartNumbers& operator=(const ScratchPartNumbers&) = delete;

  // False when the system record could not be read or a counter is damaged (as
  // PartNumbersDamaged): every allocation of the dictionary then answers -1.
  bool Drawable() const { return drawable_; }

  int Dictionary() const { return dictionary_; }
  // The one that lived on this thread when this one began.
  ScratchPartNumbers* Outer() const { return outer_; }
  // The first of a block of n numbers of counter (kSystemNextSourcePart or
  // kSystemNextTransferPart), -1 when not drawable.
  int Draw(int counter, int n);

 private:
  int dictionary_;
  ScratchPartNumbers* outer_;
  bool drawable_ = false;
  long long nextSource_ = 0;
  long long nextTransfer_ = 0;
};

// While one lives, this thread's allocations of single transfer numbers of dictionary look
// up whether the numbers are in use once for the block of size numbers that the first of
// them starts, not once a number: for a caller about to draw that many (a sense numbering
// its translations). Every other check, the counter's moving and the result codes stay as
// without it; a block that cannot be handed out whole is checked number by number again,
// so a damaged counter refuses at the same number. Nests: the innermost one of the
// dictionary checks.
class TransferNumberBlock {
 public:
  TransferNumberBlock(int dictionary, int size);
  ~TransferNumberBlock();
  TransferNumberBlock(const TransferNumberBlock&) = delete;
  TransferNumberBlock& operator=(const TransferNumberBlock&) = delete;

  int Dictionary() const { return dictionary_; }
  TransferNumberBlock* Outer() const { return outer_; }
  // Whether number was found free with the block.
  bool Checked(int number) const { return number >= checkedFrom_ && number < checkedEnd_; }
  // How many numbers the block looks up at its first draw (0 once it did).
  int Planned() const { return looked_ ? 0 : size_; }
  // Notes the block's numbers from first on as free; a block looks its numbers up once.
  void NoteFree(int first) {
    checkedFrom_ = first;
    checkedEnd_ = static_cast<long long>(first) + size_;
  }
  void NoteLooked() { looked_ = true; }

 private:
  int dictionary_;
  int size_;
  bool looked_ = false;
  long long checkedFrom_ = 0;
  long long checkedEnd_ = 0;
  TransferNumberBlock* outer_;
};

// While one lives, a number that a scratch of this thread found free is not looked up again
// by the first allocation that hands it out (once): for a caller that measures records and
// then stores them inside one write transaction, where nothing else can take the number.
// A later scratch that reads the same counters takes the first one's verdict instead of
// checking them again: only this transaction's own allocations move them, and until one
// does, the stored parts can hold no number the counters would hand out next.
// Nests: the innermost one notes and answers.
class CheckedPartNumbers {
 public:
  CheckedPartNumbers();
  ~CheckedPartNumbers();
  CheckedPartNumbers(const CheckedPartNumbers&) = delete;
  CheckedPartNumbers& operator=(const CheckedPartNumbers&) = delete;

  // Notes number of counter as found free in dictionary.
  void Note(int dictionary, int counter, int number);
  // True (and forgets it) when number of counter was noted for dictionary.
  bool Take(int dictionary, int counter, int number);
  // Whether a scratch found dictionary's counters drawable when they stood at next source
  // and next transfer.
  void NoteVerdict(int dictionary, int nextSource, int nextTransfer, bool drawable);
  // The verdict noted for the counters standing so; empty when none was.
  std::optional<bool> Verdict(int dictionary, int nextSource, int nextTransfer) const;

 private:
  struct Counters {
    int dictionary;
    int nextSource;
    int nextTransfer;
    bool drawable;
  };
  struct Free {
    int dictionary;
    int counter;
    int number;
  };
  std::vector<Free> free_;
  std::vector<Counters> verdicts_;
  CheckedPartNumbers* outer_;
};
