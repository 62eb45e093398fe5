// The highest transfer number of a dictionary: found by reading every transfer text once,
// then kept by the writes.
#include "platform/hostlibs/lexstore/transfernumbers.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

#include "platform/hostlibs/lexstore/lexsession.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {

namespace {

constexpr char kField = '\x01';
constexpr char kRecord = '\x02';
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
  int highest = 0;
  int field = 0;
  size_t start = 0;
  for (size_t i = 0; i <= storedParts.size(); ++i) {
    const bool end = i == storedParts.size();
    if (!end && storedParts[i] != kField && storedParts[i] != kRecord) continue;
    if (field == kNumberField) {
      highest = std::max(highest, TransferNumberIn(storedParts.substr(start, i - start)));
    }
    field = !end && storedParts[i] == kRecord ? 0 : field + 1;
    start = i + 1;
  }
  return highest;
}

int TransferNumberIn(std::string_view tenthField) {
  return ReadNumber(tenthField.substr(0, tenthField.find('#')));
}

void HighestTransferNumber::Found(int highest, bool pending) {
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
  HighestTransferNumber& known = db->highestTransfer();
  if (const std::optional<int> value = known.Known(); value && fresh == 0) {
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
  known.Found(found, db->InTransaction());
  *highest = found;
  return LEX_OK;
}
