#include "shell/import/keyrecorder.h"

#include <algorithm>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/files/wholefile.h"
#include "shell/import/recheckscope.h"

std::uint64_t RecordedKeyHash(int table, std::string_view key) {
  // FNV-1a: the same hash in every run and process.
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  add(static_cast<unsigned char>(table));
  for (const char c : recheckscope::Folded(key)) add(static_cast<unsigned char>(c));
  return hash;
}

namespace {

void Seal(std::vector<std::uint64_t>& hashes) {
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
}

bool PutHashes(std::FILE* file, const std::vector<std::uint64_t>& hashes) {
  const std::uint64_t count = hashes.size();
  // An empty vector may have no storage at all: the C library's calls take no null pointer.
  return std::fwrite(&count, sizeof count, 1, file) == 1 &&
         (hashes.empty() ||
          std::fwrite(hashes.data(), sizeof(std::uint64_t), hashes.size(), file) == hashes.size());
}

bool GetHashes(std::FILE* file, std::vector<std::uint64_t>& hashes) {
  std::uint64_t count = 0;
  if (std::fread(&count, sizeof count, 1, file) != 1 || count > (1u << 26)) return false;
  hashes.resize(count);
  return count == 0 || std::fread(hashes.data(), sizeof(std::uint64_t), count, file) == count;
}

}  // namespace

KeyRecorder::KeyRecorder(long handle, int dict, KeyRecording& recording,
                         const std::string& scratchBeside)
    : m_handle(handle),
      m_dict(dict),
      m_recording(recording),
      m_scratch(scratchBeside.empty() ? std::tmpfile()
                                      : win::OpenUnnamedScratchBeside(scratchBeside, ".keys.part"),
                &std::fclose) {
  std::size_t line = 0;
  for (const std::size_t lines : recording.linesPerEntry) {
    m_firstLine.push_back(line);
    line += lines;
  }
  if (m_scratch == nullptr) m_recording.failed = true;
  LexObserveKeys(m_handle, m_dict, &KeyRecorder::Observe, this);
}

KeyRecorder::~KeyRecorder() { LexObserveKeys(m_handle, m_dict, nullptr, nullptr); }

void KeyRecorder::Observe(void* context, int access, int table, const char* key, int keyLength,
                          const char* text, int textLength) {
  static_cast<KeyRecorder*>(context)->Take(
      access, table, std::string_view(key, static_cast<std::size_t>(keyLength)),
      std::string_view(text == nullptr ? "" : text, static_cast<std::size_t>(textLength)));
}

void KeyRecorder::Take(int access, int table, std::string_view key, std::string_view text) {
  if (access == LEX_KEY_WRITE && (table == LEX_KEYS_HEADWORDS || table == LEX_KEYS_TARGET_LEMMAS))
    NoteIndexText(text);
  if (m_current == kNone) return;  // before the first line: the dictionary is empty
  switch (access) {
    case LEX_KEY_READ:
      m_keys.reads.push_back(RecordedKeyHash(table, key));
      break;
    case LEX_KEY_WRITE:
      m_keys.writes.push_back(RecordedKeyHash(table, key));
      break;
    default:
      // A seek or a step from a key: the import and the build seek only to walk the
      // headwords equal to a word but for case and accents, and stop at the first other
      // one, so what they read is that key folded. A walk from nowhere reads anything.
      if (key.empty())
        m_keys.readsAnything = true;
      else
        m_keys.reads.push_back(RecordedKeyHash(table, key));
      break;
  }
}

void KeyRecorder::NoteIndexText(std::string_view text) {
  // The numbers in an index text are part numbers, which the scratch dictionary of a round
  // hands out from 1: importing the whole list gives the same records larger ones.
  std::size_t digits = 0;
  std::size_t numbers = 0;
  std::size_t run = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
      if (run++ == 0) ++numbers;
      m_recording.widestNumber = std::max(m_recording.widestNumber, static_cast<int>(run));
    } else {
      run = 0;
    }
  }
  const std::size_t widest =
      text.size() - digits + numbers * static_cast<std::size_t>(m_recording.numberDigits);
  if (m_recording.numberDigits > 0 && widest >= static_cast<std::size_t>(LEX_MAX_INDEX))
    m_recording.indexMayOverflow = true;
}

void KeyRecorder::ImportingLine(long line) {
  if (m_firstLine.empty() || line < 0) return;
  // The entry holding the line; past the last line, the last entry.
  const auto after =
      std::upper_bound(m_firstLine.begin(), m_firstLine.end(), static_cast<std::size_t>(line));
  const std::size_t entry = static_cast<std::size_t>(after - m_firstLine.begin()) - 1;
  if (m_current != kNone && entry <= m_current) return;
  SpillUpTo(entry);
}

void KeyRecorder::SpillUpTo(std::size_t entry) {
  if (m_current != kNone) {
    if (!Spill()) m_recording.failed = true;
    m_spilled = m_current + 1;
  }
  Clear();
  while (m_spilled < entry) {
    if (!Spill()) m_recording.failed = true;
    ++m_spilled;
  }
  m_current = entry;
}

void KeyRecorder::ImportEnded() {
  SpillUpTo(m_firstLine.size());
  m_current = kNone;
  if (m_scratch != nullptr && std::fseek(m_scratch.get(), 0, SEEK_SET) != 0)
    m_recording.failed = true;
}

void KeyRecorder::Building(std::size_t index) {
  Clear();
  // The keys of the entry's import, spilled in order.
  if (index < m_spilled && !Unspill()) {
    m_recording.failed = true;
    Clear();
  }
  m_current = index;
}

void KeyRecorder::Built(std::size_t index) {
  Seal(m_keys.reads);
  Seal(m_keys.writes);
  if (!m_recording.failed && m_recording.keysOf) m_recording.keysOf(index, m_keys);
  Clear();
  m_current = kNone;
}

bool KeyRecorder::Spill() {
  if (m_scratch == nullptr) return false;
  Seal(m_keys.reads);
  Seal(m_keys.writes);
  const char anything = m_keys.readsAnything ? 1 : 0;
  const bool put = std::fwrite(&anything, 1, 1, m_scratch.get()) == 1 &&
                   PutHashes(m_scratch.get(), m_keys.reads) &&
                   PutHashes(m_scratch.get(), m_keys.writes);
  Clear();
  return put;
}

bool KeyRecorder::Unspill() {
  if (m_scratch == nullptr) return false;
  char anything = 0;
  if (std::fread(&anything, 1, 1, m_scratch.get()) != 1 ||
      !GetHashes(m_scratch.get(), m_keys.reads) || !GetHashes(m_scratch.get(), m_keys.writes))
    return false;
  m_keys.readsAnything = anything != 0;
  return true;
}

void KeyRecorder::Clear() {
  m_keys.reads.clear();
  m_keys.writes.clear();
  m_keys.readsAnything = false;
}
