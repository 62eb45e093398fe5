#include "lexicon/entries/tstruct.h"

#include <array>

namespace {

// Under AddressSanitizer every block goes back to the heap, so that a use after free is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

// The freed blocks a thread keeps: about what the largest entries load at once. Plain
// storage, so it stays valid while the thread's other objects are destroyed; the keeper
// frees the blocks when the thread ends, and a block freed after that goes to the heap.
struct KeptBlocks {
  static constexpr std::size_t kMost = 64;
  std::array<void*, kMost> blocks;
  std::size_t count;
  bool keeperGone;
};

KeptBlocks& Kept() {
  thread_local KeptBlocks kept{};
  return kept;
}

struct Keeper {
  Keeper() = default;
  ~Keeper() {
    KeptBlocks& kept = Kept();
    while (kept.count > 0) ::operator delete(kept.blocks[--kept.count]);
    kept.keeperGone = true;
  }
  Keeper(const Keeper&) = delete;
  Keeper& operator=(const Keeper&) = delete;
};

void* TakeKept() {
  KeptBlocks& kept = Kept();
  return kept.count > 0 ? kept.blocks[--kept.count] : nullptr;
}

// False when the block is not kept (under the sanitizer, with every place taken, or when the
// thread is ending): the caller frees it.
bool Keep(void* block) {
  KeptBlocks& kept = Kept();
  if (!kKeepBlocks || kept.keeperGone || kept.count == KeptBlocks::kMost) return false;
  thread_local Keeper keeper;  // made at the first block kept
  kept.blocks[kept.count++] = block;
  return true;
}

}  // namespace

void* CTStruct::operator new(std::size_t size) {
  if (size == sizeof(CTStruct)) {
    if (void* block = TakeKept()) return block;
  }
  return ::operator new(size);
}

void* CTStruct::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size == sizeof(CTStruct)) {
    if (void* block = TakeKept()) return block;
  }
  return ::operator new(size, std::nothrow);
}

void CTStruct::operator delete(void* block, const std::nothrow_t&) noexcept {
  operator delete(block, sizeof(CTStruct));
}

void CTStruct::operator delete(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size == sizeof(CTStruct) && Keep(block)) return;
  ::operator delete(block);
}

CTStruct::CTStruct() { InitTransferPart(m_TransferPart); }

CTStruct::CTStruct(const transpart& record) : m_TransferPart(record) {}

CTStruct::~CTStruct() { delete m_pWord; }

int CTStruct::FillRecord(long sourcePartNumber, const char* sourceFrame, int dictionary,
                         int sourceLanguage) {
  if (m_pWord == nullptr) return -1;
  return m_pWord->FillTransferPart(&m_TransferPart, sourcePartNumber, sourceFrame, dictionary,
                                   sourceLanguage);
}

void CTStruct::FillWord(int language, int dictionary) {
  if (m_pWord == nullptr) return;
  m_pWord->m_Language = language;
  m_pWord->FillTransfer(&m_TransferPart, dictionary);
}
