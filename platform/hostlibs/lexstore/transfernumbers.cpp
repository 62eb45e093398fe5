// The highest transfer number of a dictionary: found by reading every transfer text once,
// then kept by the writes.
#include "platform/hostlibs/lexstore/transfernumbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/partsseparators.h"

namespace lexstore {

namespace {

constexpr char kRecord = kPartsRecordSeparator;
constexpr int kNumberField = 9;  // the tenth field, counted from 0

int ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL + INT_MAX);
  }
  if (negative) return value > INT_MAX ? INT_MIN : static_cast<int>(-value);
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

}  // namespace

int HighestTransferNumberIn(std::string_view storedParts) {
  // Every transfer text is read once per open: the separators are found with memchr, not
  // a byte at a time, unless the text holds the other field separator, which is rare.
  int highest = 0;
  if (storedParts.empty()) return highest;
  const char* const end = storedParts.data() + storedParts.size();
  const auto find = [](const char* from, const char* to, char c) {
    const void* at = std::memchr(from, c, static_cast<size_t>(to - from));
    return at != nullptr ? static_cast<const char*>(at) : to;
  };
  const bool keySeparators =
      std::memchr(storedParts.data(), kPartsKeySeparator, storedParts.size()) != nullptr;
  const auto findField = [&](const char* from, const char* to) {
    if (!keySeparators) return find(from, to, kPartsFieldSeparator);
    return std::find_if(from, to, SeparatesPartsFields);
  };
  for (const char* record = storedParts.data();;) {
    const char* const recordEnd = find(record, end, kRecord);
    const char* field = record;
    int index = 0;
    for (; index < kNumberField; ++index) {
      const char* const next = findField(field, recordEnd);
      if (next == recordEnd) break;
      field = next + 1;
    }
    if (index == kNumberField) {
      const char* const fieldEnd = findField(field, recordEnd);
      highest = std::max(highest, TransferNumberIn(std::string_view(
                                      field, static_cast<size_t>(fieldEnd - field))));
    }
    if (recordEnd == end) break;
    record = recordEnd + 1;
  }
  return highest;
}

int TransferNumberIn(std::string_view tenthField) {
  return ReadNumber(tenthField.substr(0, tenthField.find('#')));
}

std::optional<int> HighestTransferNumber::Known(long long dataVersion) {
  if (version_ != dataVersion) {
    current_.reset();
    committed_.reset();
    version_.reset();
  }
  return current_;
}

void HighestTransferNumber::Found(int highest, bool pending, long long dataVersion) {
  if (version_ != dataVersion) committed_.reset();
  version_ = dataVersion;
  current_ = highest;
  if (!pending) committed_ = current_;
}

void HighestTransferNumber::Stored(int highest, bool pending) {
  if (!current_) return;  // not known yet: the first reading finds it
  current_ = std::max(*current_, highest);
  if (!pending) committed_ = current_;
}

}  // namespace lexstore

using namespace lexstore;

extern "C" int LexGetHighestTransferNumber(long handle, int dict, int fresh, int* highest) {
  int rc = LEX_OK;
  Database* db = SlotDatabase(handle, dict, rc);
  if (db == nullptr) return rc;
  if (highest == nullptr) return LEX_E_ARGUMENT;
  // Another connection's commit moves the file's data version: what is kept from before it
  // is read again. In one snapshot the version is read once for all kept reads.
  long long version = 0;
  if (const LastingReads* lasting = db->Lasting(); lasting != nullptr && lasting->Version()) {
    version = *lasting->Version();
  } else {
    unsigned long long ownChanges = 0;
    if (!db->ChangeStamp(version, ownChanges)) return db->LastError();
  }
  HighestTransferNumber& known = db->highestTransfer();
  if (const std::optional<int> value = known.Known(version); value && fresh == 0) {
    *highest = *value;
    return LEX_OK;
  }
  auto st = db->Prepare("SELECT parts FROM transfer");
  if (!st) return db->LastError();
  int found = 0;
  while ((rc = st->Step()) == SQLITE_ROW) {
    const auto* data = static_cast<const char*>(st->ColumnBlob(0));
    const int bytes = st->ColumnBytes(0);
    if (data != nullptr && bytes > 0)
      found = std::max(found, HighestTransferNumberIn(std::string_view(data, bytes)));
  }
  if (rc != SQLITE_DONE) return db->LastError();
  known.Found(found, db->InTransaction(), version);
  *highest = found;
  return LEX_OK;
}
