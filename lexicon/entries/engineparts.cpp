#include "lexicon/entries/engineparts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "lexicon/records/decimal.h"
#include "lexicon/records/enginetexts.h"
#include "lexicon/records/partstext.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/partsseparators.h"

namespace engineparts {
namespace {

constexpr char kFieldSep = lexstore::kPartsFieldSeparator;
constexpr char kRecordSep = lexstore::kPartsRecordSeparator;
constexpr char kKeySep = lexstore::kPartsKeySeparator;
constexpr int kTransferFields = 10;

struct FreeDeleter {
  void operator()(sourcepart* p) const { std::free(p); }
};

// The parts reader's array, reused: it grows it when needed and frees it only when it
// answers null. Its parts are copied out before anything else runs.
struct PartsArray {
  std::unique_ptr<sourcepart, FreeDeleter> records;
  int capacity = 0;
};

// Record texts of an engine text: up to its NUL or line feed, split at 0x02; views into
// text.
std::vector<std::string_view> RecordViews(const char* text) {
  std::vector<std::string_view> records;
  if (text == nullptr) return records;
  const std::string_view all(text, std::strcspn(text, "\n"));
  if (all.empty()) return records;
  std::size_t start = 0;
  while (true) {
    const std::size_t sep = all.find(kRecordSep, start);
    records.push_back(
        all.substr(start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
    if (sep == std::string_view::npos) break;
    start = sep + 1;
  }
  if (!records.empty() && records.back().empty()) records.pop_back();  // trailing separator
  return records;
}

std::vector<std::string> SplitRecords(const char* text) {
  const std::vector<std::string_view> views = RecordViews(text);
  return std::vector<std::string>(views.begin(), views.end());
}

std::vector<std::string_view> Fields(std::string_view record) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= record.size(); ++i) {
    if (i == record.size() || lexstore::SeparatesPartsFields(record[i])) {
      fields.push_back(record.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

// Reads the key's text and hands each record to each as parsed: the parts (none when the
// reader drops the record) and the record's text. The parts live until the next record.
// tabs, when given, tells whether the text holds a tab.
template <typename Each>
int ForEachKeyRecord(long handle, int dictionary, const char* key, Each each,
                     bool* tabs = nullptr) {
  std::string text;
  const int r = enginetexts::SourceParts(handle, dictionary, key, text);
  if (r != 0) return r;
  if (tabs != nullptr) *tabs = text.find(kKeySep) != std::string::npos;
  // The reader's array (128 records of 976 bytes at first) is kept by each thread: made
  // and freed for every record it went back to the system and was taken again each time.
  thread_local PartsArray array;
  std::string record;  // one record, ended for the reader
  for (const std::string_view view : RecordViews(text.c_str())) {
    record.assign(view);
    int count = 0;
    bool incomplete = false;
    bool damaged = false;
    sourcepart* parsed = ReadSourceParts(array.records.release(), array.capacity, count,
                                         record.c_str(), 0, &incomplete, &damaged);
    array.records.reset(parsed);
    if (parsed == nullptr) array.capacity = 0;
    if (parsed == nullptr || incomplete) return kPartsTooManyFields;
    // Written back, the record would be cut or renumbered.
    if (damaged) return LEX_E_FORMAT;
    each(parsed, count, record);
  }
  return 0;
}

// Whether the key's stored text is the one to write but for a tab in place of a field
// separator, which the readers take for one: the text is left as it was stored, so that a
// store of the same parts writes nothing another tool would see changed.
bool StoredWithTabs(long handle, int dictionary, const char* key, std::string_view text) {
  const std::size_t body = text.find(kKeySep);
  if (body == std::string_view::npos) return false;
  text.remove_prefix(body + 1);
  std::string stored(LEX_MAX_SOURCE_PARTS, '\0');
  if (DictGetSourcePartsChar(handle, dictionary, LEX_MODE_EXACT, key, stored.data(), 0) != 0)
    return false;
  stored.resize(std::strlen(stored.c_str()));
  if (stored.size() != text.size() || stored.find(kKeySep) == std::string::npos) return false;
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (stored[i] != text[i] && !(stored[i] == kKeySep && text[i] == kFieldSep)) return false;
  return true;
}

}  // namespace

int ReadKeyParts(long handle, int dictionary, const char* key, KeyParts& out) {
  out = KeyParts{};
  const int r = ForEachKeyRecord(
      handle, dictionary, key,
      [&](sourcepart* parsed, int count, const std::string& record) {
        if (count == 0) {
          out.unseen.push_back(record);
          return;
        }
        SetWordAndLex(parsed, key, dictionary, count);
        out.parts.insert(out.parts.end(), parsed, parsed + count);
      },
      &out.storedWithTabs);
  if (r != 0) return r;
  if (RepeatsPartNumber(out.parts.data(), static_cast<int>(out.parts.size()))) {
    out = KeyParts{};
    return LEX_E_FORMAT;
  }
  return 0;
}

int ReadKeyPartNumbers(long handle, int dictionary, const char* key, std::vector<int>& numbers) {
  numbers.clear();
  const int r = ForEachKeyRecord(handle, dictionary, key,
                                 [&](const sourcepart* parsed, int count, const std::string&) {
                                   for (int i = 0; i < count; ++i)
                                     numbers.push_back(parsed[i].number);
                                 });
  if (r != 0) return r;
  return RepeatsPartNumber(numbers.data(), static_cast<int>(numbers.size())) ? LEX_E_FORMAT : 0;
}

int WriteKeyParts(long handle, int dictionary, const char* key, const KeyParts& parts) {
  if (parts.parts.empty() && parts.unseen.empty()) {
    return DictDeleteSourceParts(handle, dictionary, key);
  }
  std::string text;
  if (!parts.parts.empty()) {
    const int r = enginetexts::Written(text, [&](char* buffer, int& length) {
      return WriteSourceParts(parts.parts.data(), static_cast<int>(parts.parts.size()), buffer,
                              length, 0);
    });
    if (r != 0) return r;
  } else {
    text = std::string(key) + kKeySep;
  }
  bool first = parts.parts.empty();
  for (const std::string& record : parts.unseen) {
    if (!first) text += kRecordSep;
    text += record;
    first = false;
  }
  if (text.size() >= static_cast<std::size_t>(LEX_MAX_SOURCE_PARTS)) return kPartsTextFull;
  if (parts.storedWithTabs && StoredWithTabs(handle, dictionary, key, text)) return 0;
  return DictUpdateSourcePartsChar(handle, dictionary, text.c_str());
}

std::string WritableTransfer(std::string_view returned) {
  std::vector<std::string_view> fields = Fields(returned);
  if (fields.size() > kTransferFields) fields.resize(kTransferFields);
  if (fields.size() == kTransferFields) {
    // The number holds no '#', the lemma after it may.
    const std::size_t hash = fields.back().find('#');
    if (hash != std::string_view::npos) fields.back() = fields.back().substr(0, hash);
  }
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) out += kFieldSep;
    out += fields[i];
  }
  return out;
}

int TransferNumber(std::string_view returned) {
  const std::vector<std::string_view> fields = Fields(returned);
  if (fields.size() < kTransferFields) return 0;
  std::string_view number = fields[kTransferFields - 1];
  const std::size_t hash = number.find('#');
  if (hash != std::string_view::npos) number = number.substr(0, hash);
  return ReadDecimal(number);
}

StoredTransfer ReadStoredTransfer(std::string_view returned) {
  // The separators are looked for with memchr; a tab separates fields as 0x01 does, so a
  // record holding one is searched for both.
  const char* const begin = returned.data();
  const char* const end = begin + returned.size();
  const bool tabs = std::memchr(begin, kKeySep, returned.size()) != nullptr;
  const auto next = [&](const char* from) -> const char* {
    if (!tabs) {
      const void* at = std::memchr(from, kFieldSep, static_cast<std::size_t>(end - from));
      return at != nullptr ? static_cast<const char*>(at) : end;
    }
    while (from != end && !lexstore::SeparatesPartsFields(*from)) ++from;
    return from;
  };
  const char* tenth = nullptr;  // where the tenth field starts
  const char* stop = end;       // where the tenth field ends (the rest is not written)
  const char* at = begin;
  for (int separators = 0; separators < kTransferFields; ++separators) {
    at = next(at);
    if (at == end) break;
    if (separators == kTransferFields - 2) tenth = at + 1;
    if (separators == kTransferFields - 1) stop = at;
    ++at;
  }
  StoredTransfer out;
  std::size_t length = static_cast<std::size_t>(stop - begin);
  if (tenth != nullptr) {
    // The lemma after the number is not written.
    const std::string_view field(tenth, static_cast<std::size_t>(stop - tenth));
    const std::string_view number = field.substr(0, field.find('#'));
    out.number = ReadDecimal(number);
    length = static_cast<std::size_t>(tenth - begin) + number.size();
  }
  out.writable.assign(begin, length);
  if (tabs) std::replace(out.writable.begin(), out.writable.end(), kKeySep, kFieldSep);
  return out;
}

bool IsUnseenTransfer(std::string_view returned, int targetLanguage) {
  const std::string record(returned);
  transpart parsed[2];
  int count = 0;
  ReadTransferParts(parsed, count, record.c_str(), 0);
  if (count == 0) return true;  // dropped by the reader ("mt")
  const std::string target = parsed[0].targetText;
  return target == "'do1'" || (targetLanguage == 0 && (target == "prog" || target == "d"));
}

std::vector<std::string> TransferRecords(const char* text) { return SplitRecords(text); }

int JoinTransfers(int sourcePartNumber, const std::vector<std::string>& records, std::string& out) {
  out = std::to_string(sourcePartNumber);
  out += kKeySep;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i != 0) out += kRecordSep;
    out += records[i];
  }
  return out.size() >= static_cast<std::size_t>(LEX_MAX_TRANSFER_PARTS) ? kPartsTextFull : 0;
}

}  // namespace engineparts
