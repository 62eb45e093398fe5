#include "lexicon/records/lemmaindex.h"

#include <algorithm>
#include <cstring>

#include "lexicon/records/decimal.h"
#include "lexicon/records/partstext.h"

namespace {

constexpr char kFieldSep = 0x01;
constexpr char kEntrySep = 0x02;

// A key ends at any separator: one that is not followed by its number ends the parse, so
// a stray 0x02 never joins two texts into one key.
bool EndsKey(char c) { return c == kFieldSep || c == kEntrySep || c == '\n' || c == '\0'; }
bool EndsNumber(char c) { return c == kFieldSep || c == kEntrySep || c == '\n' || c == '\0'; }

// Position of entry as a whole entry of text, or npos.
std::size_t FindWholeEntry(std::string_view text, std::string_view entry) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(kEntrySep, start);
    if (end == std::string_view::npos) end = text.size();
    if (text.substr(start, end - start) == entry) return start;
    start = end + 1;
  }
  return std::string_view::npos;
}

}  // namespace

CLemmaIndex::CLemmaIndex() : lemmaindex{} {}

namespace {

// Reads an index text entry by entry, handing each key (cut to a record's key field) and
// number to take; whether the text holds what no writer writes. The one rule behind both
// the parse and the judgement alone.
template <class Take>
bool ScanLemmaIndex(const char* text, Take take) {
  bool damaged = false;
  const char* cursor = text == nullptr ? "" : text;
  while (*cursor != '\0' && *cursor != '\n') {
    const char* keyStart = cursor;
    while (!EndsKey(*cursor)) ++cursor;
    if (*cursor != kFieldSep) {
      // A key without its number, or a stray separator, ends the text; no writer leaves one.
      damaged = true;
      break;
    }
    const std::string_view key(keyStart,
                               std::min<std::size_t>(static_cast<std::size_t>(cursor - keyStart),
                                                     sizeof(lemmaindex::key) - 1));
    ++cursor;
    const char* numberStart = cursor;
    while (!EndsNumber(*cursor)) ++cursor;
    const std::string_view digits(numberStart, static_cast<std::size_t>(cursor - numberStart));
    const int number = ReadDecimal(digits);
    // A number no writer writes names no part: the part it stood for would be hidden, and
    // an index written back over it would lose it.
    if (number <= 0 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      damaged = true;
    take(key, number);
    if (*cursor == kFieldSep || *cursor == kEntrySep) ++cursor;
  }
  return damaged;
}

}  // namespace

LemmaIndexKeys::LemmaIndexKeys(const char* text) {
  m_damaged = ScanLemmaIndex(text, [this](std::string_view key, int number) {
    // The last key first: a key's entries mostly stand together.
    auto record = std::find_if(m_keys.rbegin(), m_keys.rend(),
                               [&](const Entry& candidate) { return candidate.key == key; });
    std::vector<int>& numbers = record != m_keys.rend()
                                    ? record->numbers
                                    : m_keys.emplace_back(Entry{std::string(key), {}}).numbers;
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end() &&
        numbers.size() < static_cast<std::size_t>(kLemmaIndexMaxNumbers))
      numbers.push_back(number);
  });
}

bool LemmaIndexDamaged(const char* text) {
  return ScanLemmaIndex(text, [](std::string_view, int) {});
}

std::unique_ptr<CLemmaIndexList> ParseLemmaIndex(const char* text) {
  auto list = std::make_unique<CLemmaIndexList>();
  const LemmaIndexKeys keys(text);
  for (int i = 0; i < keys.Count(); ++i) {
    auto record = std::make_unique<CLemmaIndex>();
    const std::string_view key = keys.Key(i);
    std::memcpy(record->key, key.data(), key.size());
    const std::span<const int> numbers = keys.Numbers(i);
    std::copy(numbers.begin(), numbers.end(), record->numbers);
    record->count = static_cast<std::int32_t>(numbers.size());
    list->Add(record.get());
    record.release();
  }
  return list;
}

bool IsIndexKey(std::string_view key) {
  return key.find_first_of(std::string_view("\x01\x02\n", 3)) == std::string_view::npos;
}

std::string LemmaIndexEntry(std::string_view key, int number) {
  std::string entry(key);
  entry += kFieldSep;
  entry += std::to_string(number);
  return entry;
}

std::string TargetLemmaIndexEntry(unsigned number) { return std::to_string(number); }

bool TargetLemmaIndexDamaged(std::string_view text, int nextSourcePart) {
  if (text.size() >= static_cast<std::size_t>(kIndexTextSize)) return true;
  // An index without items hides nothing: an entry appended to it loses nothing.
  if (text.empty()) return false;
  std::vector<int> seen;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(kEntrySep, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(start, end - start);
    const int number = ReadDecimal(item);
    // Only the spelling a writer gives matches its entry again: "0012" or "12 " would stay.
    if (number <= 0 || number >= nextSourcePart || item != TargetLemmaIndexEntry(number) ||
        std::find(seen.begin(), seen.end(), number) != seen.end())
      return true;
    seen.push_back(number);
    if (end == text.size()) return false;
    start = end + 1;
  }
}

bool HasIndexEntry(std::string_view text, std::string_view entry) {
  return FindWholeEntry(text, entry) != std::string_view::npos;
}

std::size_t IndexEntryPosition(std::string_view text, std::string_view entry) {
  return FindWholeEntry(text, entry);
}

void AppendIndexEntry(std::string& text, std::string_view entry) {
  if (!text.empty()) text += kEntrySep;
  text += entry;
}

bool RemoveIndexEntry(std::string& text, std::string_view entry) {
  const std::size_t at = FindWholeEntry(text, entry);
  if (at == std::string_view::npos) return false;
  if (at > 0) {
    text.erase(at - 1, entry.size() + 1);  // with the separator before it
  } else if (entry.size() < text.size()) {
    text.erase(0, entry.size() + 1);  // first entry: with the separator after it
  } else {
    text.clear();
  }
  return true;
}
