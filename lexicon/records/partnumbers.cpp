#include "lexicon/records/partnumbers.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lexicon/records/enginetexts.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

enum class Block { kFree, kEngineRefused, kDamaged };

// InUse for the transfer numbers from first on, their descriptions read together; the
// first number found decides, as when they are read one by one.
Block DescriptionsInUse(int dictionary, int first, int n) {
  std::vector<int> numbers(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) numbers[static_cast<std::size_t>(i)] = first + i;
  std::vector<int> found(numbers.size(), LEX_NOT_FOUND);
  const auto note = [](void* context, int index, int result, const char*) {
    (*static_cast<std::vector<int>*>(context))[static_cast<std::size_t>(index)] = result;
  };
  if (DictGetTransferDescriptions(GetTransHandle(), dictionary, numbers.data(), n, note, &found) !=
      LEX_OK)
    return Block::kEngineRefused;
  for (const int result : found) {
    if (result == LEX_OK || result == LEX_E_FORMAT) return Block::kDamaged;  // damaged text too
    if (result != LEX_NOT_FOUND) return Block::kEngineRefused;
  }
  return Block::kFree;
}

// Whether a number of the block is in use already: a source-part number that files
// transfer parts or a sense description, a transfer number that files a description. A damaged
// system record whose counter went back would hand it out again, and the new parts would overwrite
// another entry's translations or take over their descriptions.
Block InUse(int dictionary, int first, int n, int counter, int checkedBefore = 0) {
  // Where the engine knows that no stored row uses a number from there on (nothing could
  // have stored one since it read where they begin), none need be looked up.
  int unused = 0;
  if (checkedBefore < n &&
      LexNumbersUnusedFrom(GetTransHandle(), dictionary, counter, first + checkedBefore, &unused) ==
          LEX_OK &&
      unused != 0)
    return Block::kFree;
  if (counter == kSystemNextTransferPart && n - checkedBefore > 1)
    return DescriptionsInUse(dictionary, first + checkedBefore, n - checkedBefore);
  std::string text;
  for (int number = first + checkedBefore; number < first + n; ++number) {
    const int found =
        counter == kSystemNextSourcePart
            ? enginetexts::TransferParts(GetTransHandle(), dictionary, number, text)
            : enginetexts::TransferDescription(GetTransHandle(), dictionary, number, text);
    if (found == LEX_OK || found == LEX_E_FORMAT) return Block::kDamaged;  // damaged text too
    if (found != LEX_NOT_FOUND) return Block::kEngineRefused;
    // A sense description left under the number would be shown as the new sense's.
    int described = 0;
    if (counter == kSystemNextSourcePart &&
        DictSourceDescriptionsUse(GetTransHandle(), dictionary, number, &described) != LEX_OK)
      return Block::kEngineRefused;
    if (described != 0) return Block::kDamaged;
  }
  return Block::kFree;
}

// Whether the block of n numbers from the counter of record can be handed out; the first
// checkedBefore of them are known not to be in use.
Block CheckBlock(int dictionary, const SystemStruct& record, int n, int counter,
                 int checkedBefore = 0) {
  const int first = record.ints[counter];
  // Below the first valid number (a damaged record): a transfer number of 0 or 1 reads back
  // as "no number", and a source part needs one above 0.
  if (first < (counter == kSystemNextTransferPart ? 2 : 1)) return Block::kDamaged;
  const long long next = static_cast<long long>(first) + n;
  if (next > INT32_MAX) return Block::kDamaged;  // the counter would wrap
  if (counter == kSystemNextTransferPart) {
    // A translation keeps its number in its record, with or without a description: one the
    // counter went back below is taken for the new translation's by both. The kept highest
    // number may still count translations deleted since; only a fresh reading refuses.
    int highest = 0;
    for (const int fresh : {0, 1}) {
      if (LexGetHighestTransferNumber(GetTransHandle(), dictionary, fresh, &highest) != LEX_OK)
        return Block::kEngineRefused;
      if (first > highest) break;
      if (fresh == 1) return Block::kDamaged;
    }
  }
  return InUse(dictionary, first, n, counter, std::min(checkedBefore, n));
}

ScratchPartNumbers*& CurrentScratch() {
  thread_local ScratchPartNumbers* current = nullptr;
  return current;
}

CheckedPartNumbers*& CurrentChecked() {
  thread_local CheckedPartNumbers* current = nullptr;
  return current;
}

TransferNumberBlock*& CurrentBlock() {
  thread_local TransferNumberBlock* current = nullptr;
  return current;
}

TransferNumberBlock* BlockOf(int dictionary) {
  for (TransferNumberBlock* block = CurrentBlock(); block != nullptr; block = block->Outer())
    if (block->Dictionary() == dictionary) return block;
  return nullptr;
}

// CheckBlock for a draw of n numbers; a single transfer number drawn inside a block is looked
// up with the block's numbers at the block's first draw, and every other check is made for
// it as for itself.
bool Drawable(int dictionary, const SystemStruct& record, int n, int counter, int checkedBefore) {
  TransferNumberBlock* block =
      counter == kSystemNextTransferPart && n == 1 ? BlockOf(dictionary) : nullptr;
  if (block == nullptr)
    return CheckBlock(dictionary, record, n, counter, checkedBefore) == Block::kFree;
  const int first = record.ints[counter];
  if (block->Checked(first)) return CheckBlock(dictionary, record, 1, counter, 1) == Block::kFree;
  const int planned = block->Planned();
  block->NoteLooked();
  if (planned > 1 &&
      CheckBlock(dictionary, record, planned, counter, checkedBefore) == Block::kFree) {
    block->NoteFree(first);
    return true;
  }
  // A block that cannot be handed out whole: its first number decides by itself.
  return CheckBlock(dictionary, record, 1, counter, checkedBefore) == Block::kFree;
}

int AllocNumbers(int dictionary, int n, int counter) {
  for (ScratchPartNumbers* scratch = CurrentScratch(); scratch != nullptr;
       scratch = scratch->Outer())
    if (scratch->Dictionary() == dictionary) return scratch->Draw(counter, n);
  SystemStruct record{};
  if (DictGetSystemStructEx(GetTransHandle(), dictionary, record.ints) != 0) return -1;
  CheckedPartNumbers* checked = CurrentChecked();
  const int checkedBefore =
      checked != nullptr && checked->Take(dictionary, counter, record.ints[counter]) ? 1 : 0;
  if (!Drawable(dictionary, record, n, counter, checkedBefore)) return -1;
  const int first = record.ints[counter];
  record.ints[counter] = first + n;
  if (DictUpdateSystemStructEx(GetTransHandle(), dictionary, record.ints) != 0) return -1;
  return first;
}

}  // namespace

int AllocSourcePartNumbers(int dictionary, int n) {
  return AllocNumbers(dictionary, n, kSystemNextSourcePart);
}

int AllocTransferPartNumbers(int dictionary, int n) {
  return AllocNumbers(dictionary, n, kSystemNextTransferPart);
}

bool PartNumbersDamaged(int dictionary) {
  SystemStruct record{};
  if (DictGetSystemStructEx(GetTransHandle(), dictionary, record.ints) != 0) return false;
  return CheckBlock(dictionary, record, 1, kSystemNextSourcePart) == Block::kDamaged ||
         CheckBlock(dictionary, record, 1, kSystemNextTransferPart) == Block::kDamaged;
}

ScratchPartNumbers::ScratchPartNumbers(int dictionary)
    : dictionary_(dictionary), outer_(CurrentScratch()) {
  SystemStruct record{};
  if (DictGetSystemStructEx(GetTransHandle(), dictionary, record.ints) == 0) {
    const int source = record.ints[kSystemNextSourcePart];
    const int transfer = record.ints[kSystemNextTransferPart];
    CheckedPartNumbers* checked = CurrentChecked();
    const std::optional<bool> known =
        checked != nullptr ? checked->Verdict(dictionary, source, transfer) : std::nullopt;
    drawable_ =
        known.has_value()
            ? *known
            : CheckBlock(dictionary, record, 1, kSystemNextSourcePart) == Block::kFree &&
                  CheckBlock(dictionary, record, 1, kSystemNextTransferPart) == Block::kFree;
    nextSource_ = source;
    nextTransfer_ = transfer;
    if (checked != nullptr) {
      if (!known.has_value()) checked->NoteVerdict(dictionary, source, transfer, drawable_);
      if (drawable_) {
        checked->Note(dictionary, kSystemNextSourcePart, source);
        checked->Note(dictionary, kSystemNextTransferPart, transfer);
      }
    }
  }
  CurrentScratch() = this;
}

ScratchPartNumbers::~ScratchPartNumbers() { CurrentScratch() = outer_; }

int ScratchPartNumbers::Draw(int counter, int n) {
  long long& next = counter == kSystemNextSourcePart ? nextSource_ : nextTransfer_;
  // A block past the counter's range would wrap, as AllocNumbers refuses it.
  if (!drawable_ || n < 0 || next + n > INT32_MAX) return -1;
  const long long first = next;
  next += n;
  return static_cast<int>(first);
}

TransferNumberBlock::TransferNumberBlock(int dictionary, int size)
    : dictionary_(dictionary), size_(size), outer_(CurrentBlock()) {
  CurrentBlock() = this;
}

TransferNumberBlock::~TransferNumberBlock() { CurrentBlock() = outer_; }

CheckedPartNumbers::CheckedPartNumbers() : outer_(CurrentChecked()) { CurrentChecked() = this; }

CheckedPartNumbers::~CheckedPartNumbers() { CurrentChecked() = outer_; }

void CheckedPartNumbers::Note(int dictionary, int counter, int number) {
  free_.push_back({dictionary, counter, number});
}

bool CheckedPartNumbers::Take(int dictionary, int counter, int number) {
  const auto at = std::find_if(free_.begin(), free_.end(), [&](const Free& f) {
    return f.dictionary == dictionary && f.counter == counter && f.number == number;
  });
  if (at == free_.end()) return false;
  free_.erase(at);
  return true;
}

void CheckedPartNumbers::NoteVerdict(int dictionary, int nextSource, int nextTransfer,
                                     bool drawable) {
  verdicts_.push_back({dictionary, nextSource, nextTransfer, drawable});
}

std::optional<bool> CheckedPartNumbers::Verdict(int dictionary, int nextSource,
                                                int nextTransfer) const {
  for (const Counters& c : verdicts_)
    if (c.dictionary == dictionary && c.nextSource == nextSource && c.nextTransfer == nextTransfer)
      return c.drawable;
  return std::nullopt;
}
