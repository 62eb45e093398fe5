/*
 * Keeps one text and a table of memory blocks for the whole process, guarded by one mutex. A
 * caller fills a block from GlobalAlloc through GlobalLock and passes it to SetClipboardData,
 * which copies the text out and drops the block; GetClipboardData builds a fresh block from the
 * text. The short forms read and write the text directly, without the open flag.
 */
#include "platform/classlib/clipboard.h"

#include <atomic>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

struct Block {
  std::vector<char> bytes;
};

struct State {
  std::mutex lock;
  std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
  std::optional<std::string> text;
  HGLOBAL textBlock = nullptr;  // the block GetClipboardData handed out
  bool open = false;
};

State& Clip() {
  static State state;
  return state;
}

// Takes no lock itself: std::mutex isn't recursive, so callers must already hold Clip().lock. The
// same goes for NewBlock.
Block* FindBlock(HGLOBAL h) {
  auto it = Clip().blocks.find(h);
  return it == Clip().blocks.end() ? nullptr : it->second.get();
}

// The handle is the Block's own address, which stays put when the unique_ptr moves into the map. A
// request for 0 bytes gets 1, so GlobalSize then answers 1.
HGLOBAL NewBlock(std::size_t bytes) {
  auto block = std::make_unique<Block>();
  block->bytes.assign(bytes ? bytes : 1, '\0');
  const HGLOBAL h = reinterpret_cast<HGLOBAL>(block.get());
  Clip().blocks.emplace(h, std::move(block));
  return h;
}

}  // namespace

namespace {
std::atomic<bool>& FailNextAllocation() {
  static std::atomic<bool> fail{false};
  return fail;
}
}  // namespace

void FailNextGlobalAllocForTesting() { FailNextAllocation() = true; }

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  // exchange clears the flag as it reads it, so one request makes one allocation fail.
  if (FailNextAllocation().exchange(false)) return nullptr;
  std::lock_guard g(Clip().lock);
  return NewBlock(bytes);
}

void* GlobalLock(HGLOBAL h) {
  std::lock_guard g(Clip().lock);
  Block* b = FindBlock(h);
  return b ? b->bytes.data() : nullptr;
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard g(Clip().lock);
  return FindBlock(h) ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  std::lock_guard g(Clip().lock);
  return Clip().blocks.erase(h) ? nullptr : h;
}

std::size_t GlobalSize(HGLOBAL h) {
  std::lock_guard g(Clip().lock);
  Block* b = FindBlock(h);
  return b ? b->bytes.size() : 0;
}

BOOL OpenClipboard(HWND) {
  std::lock_guard g(Clip().lock);
  if (Clip().open) return FALSE;
  Clip().open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  std::lock_guard g(Clip().lock);
  const bool was = Clip().open;
  Clip().open = false;
  return was ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
  std::lock_guard g(Clip().lock);
  if (!Clip().open) return FALSE;
  Clip().text.reset();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  std::lock_guard g(Clip().lock);
  State& c = Clip();
  Block* b = FindBlock(static_cast<HGLOBAL>(data));
  if (!c.open || format != CF_TEXT || !b) return nullptr;
  const char* bytes = b->bytes.data();
  // strnlen stops at the block's end if there is no NUL. The copy must precede the erase, which
  // frees bytes.
  c.text = std::string(bytes, strnlen(bytes, b->bytes.size()));
  c.blocks.erase(static_cast<HGLOBAL>(data));  // the clipboard owns it now
  return data;
}

HANDLE GetClipboardData(UINT format) {
  std::lock_guard g(Clip().lock);
  State& c = Clip();
  if (format != CF_TEXT || !c.text) return nullptr;
  // Each fetch frees the block of the fetch before, so the older handle stops working.
  if (c.textBlock) c.blocks.erase(c.textBlock);
  c.textBlock = NewBlock(c.text->size() + 1);
  std::memcpy(FindBlock(c.textBlock)->bytes.data(), c.text->c_str(), c.text->size() + 1);
  return c.textBlock;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::lock_guard g(Clip().lock);
  return format == CF_TEXT && Clip().text ? TRUE : FALSE;
}

void SetClipboardText(const std::string& text) {
  std::lock_guard g(Clip().lock);
  Clip().text = text.substr(0, text.find('\0'));
}

bool GetClipboardText(std::string& text) {
  std::lock_guard g(Clip().lock);
  if (!Clip().text) return false;
  text = *Clip().text;
  return true;
}
