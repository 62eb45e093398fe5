#include "lexicon/records/partstext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/records/decimal.h"
#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/lexstore/partsseparators.h"
#include "platform/win/controlbytes.h"
#include "platform/win/oem.h"
#include "resources/wordforge_module.h"

namespace {

constexpr char kFieldSep = lexstore::kPartsFieldSeparator;
constexpr char kRecordSep = lexstore::kPartsRecordSeparator;
constexpr char kKeySep = lexstore::kPartsKeySeparator;

enum class Kind { kText, kInt32, kInt16 };

// One field of a record in text order: where it lives and how it is spelled.
struct Field {
  Kind kind;
  std::size_t offset;
  std::size_t width;  // of a text field
};

#define TEXT_FIELD(record, member) \
  Field { Kind::kText, offsetof(record, member), sizeof(record::member) }

const Field kSourceFields[] = {
    {Kind::kInt32, offsetof(sourcepart, number), 0},
    TEXT_FIELD(sourcepart, wordText),
    {Kind::kInt16, offsetof(sourcepart, type), 0},
    TEXT_FIELD(sourcepart, reference),
    TEXT_FIELD(sourcepart, features),
    TEXT_FIELD(sourcepart, inflection),
    TEXT_FIELD(sourcepart, frame),
    TEXT_FIELD(sourcepart, adjective),
    TEXT_FIELD(sourcepart, kind),
    {Kind::kInt16, offsetof(sourcepart, segmentCount), 0},
    TEXT_FIELD(sourcepart, displayForm),
};
constexpr int kSourceFieldCount = 11;
static_assert(std::size(kSourceFields) == kSourceFieldCount);

// Fields 1-9 of a transfer; field 10 (number) and 11 (sequence) are special.
const Field kTransferFields[] = {
    TEXT_FIELD(transpart, targetText),   TEXT_FIELD(transpart, subjectAreas),
    TEXT_FIELD(transpart, posTag),       TEXT_FIELD(transpart, conditions),
    TEXT_FIELD(transpart, syntaxParts),  TEXT_FIELD(transpart, features),
    TEXT_FIELD(transpart, targetNumber), TEXT_FIELD(transpart, cases),
    TEXT_FIELD(transpart, goals),
};
constexpr int kTransferFieldCount = 11;
constexpr int kTransferNumberField = 10;
// The writer gives a record its ten fields (the engine adds the sequence as an eleventh).
constexpr int kTransferFeaturesField = 6;

#undef TEXT_FIELD

// The bytes that end a field, as a table: a record's scan tests every byte of its text.
constexpr std::array<bool, 256> kEndsField = [] {
  std::array<bool, 256> ends{};
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    ends[byte] = lexstore::SeparatesPartsFields(c) || c == kRecordSep || lexstore::EndsPartsText(c);
  }
  return ends;
}();

bool EndsField(char c) { return kEndsField[static_cast<unsigned char>(c)]; }
// Whether a terminated field holds text anywhere (strstr, without its setup for long texts:
// the fields are short).
bool HoldsText(const char* field, std::string_view text) {
  return std::string_view(field).find(text) != std::string_view::npos;
}

bool EndsText(char c) { return lexstore::EndsPartsText(c); }

void ConvertFromOem(char* text) {
  for (; *text != '\0'; ++text) {
    *text = static_cast<char>(win::OemToAnsiByte(static_cast<unsigned char>(*text)));
  }
}

// Whether a text field's value is one a writer stores: it fits its record field (one that
// does not is cut to fit, and a store of the cut record would lose the rest) and holds no
// control byte (a field of one line; shown or exported, it would be refused or obeyed).
bool Fits(const Field& field, std::string_view value) {
  return field.kind != Kind::kText ||
         (value.size() <= field.width - 1 && std::none_of(value.begin(), value.end(), [](char c) {
            return win::IsControlByte(static_cast<unsigned char>(c));
          }));
}

// Whether a number field is spelt as a writer spells it: decimal digits without a leading
// zero, a minus sign before a negative number, nothing else (no plus sign, no blank), within
// the field's range. Another spelling is read as a number all the same (the C run time's
// reading skips blanks and stops at the first other byte), but a store writes it back as a
// different text: a record so spelt is none that a writer stores.
bool IsWrittenNumber(std::string_view value, long low, long high) {
  std::string_view digits = value;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 10 || (digits.front() == '0' && digits.size() > 1) ||
      (negative && digits == "0") ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  long long number = 0;
  for (const char c : digits) number = number * 10 + (c - '0');
  if (negative) number = -number;
  return number >= low && number <= high;
}

bool IsWrittenNumber(const Field& field, std::string_view value) {
  switch (field.kind) {
    case Kind::kInt32:
      return IsWrittenNumber(value, INT32_MIN, INT32_MAX);
    case Kind::kInt16:
      return IsWrittenNumber(value, INT16_MIN, INT16_MAX);
    case Kind::kText:
      break;
  }
  return true;
}

void StoreField(void* record, const Field& field, std::string_view value, int convert) {
  auto* base = static_cast<unsigned char*>(record) + field.offset;
  switch (field.kind) {
    case Kind::kText: {
      const std::size_t length = std::min(value.size(), field.width - 1);
      char* text = reinterpret_cast<char*>(base);
      std::memcpy(text, value.data(), length);
      text[length] = '\0';
      if (convert != 0) ConvertFromOem(text);
      break;
    }
    case Kind::kInt32: {
      const std::int32_t number = ReadDecimal(value);
      std::memcpy(base, &number, sizeof number);
      break;
    }
    case Kind::kInt16: {
      const std::int16_t number = ReadDecimal16(value);
      std::memcpy(base, &number, sizeof number);
      break;
    }
  }
}

// SplitTidFromLemma on a field: the number, with lemma (when not null) cleared and then
// given the text after the '#'.
int SplitNumberAndLemma(std::string_view text, char* lemma, int convert) {
  constexpr std::size_t kLemmaSize = sizeof(transpart::targetLemma);
  if (lemma != nullptr) std::memset(lemma, 0, kLemmaSize);
  // The number holds no '#', the lemma may ("C# major"): the first one ends the number.
  const std::size_t hash = text.find('#');
  const int number = ReadDecimal(text.substr(0, hash));
  if (hash != std::string_view::npos && lemma != nullptr) {
    const std::string_view after = text.substr(hash + 1);
    if (!after.empty() && after.size() <= kLemmaSize - 1) {
      std::memcpy(lemma, after.data(), after.size());
      if (convert != 0) ConvertFromOem(lemma);
    }
  }
  return number;
}

// Walks the fields of one record from *cursor. visit(position, value) is called for each
// field (positions from 1). Afterwards *cursor stands at the next record.
struct RecordScan {
  bool textEnded = false;   // NUL or line feed ended the record
  bool extraField = false;  // a field followed the last expected one
  int fields = 0;           // fields visited
};
template <class Visit>
RecordScan ScanRecord(const char*& cursor, int fieldCount, Visit visit) {
  RecordScan scan;
  for (int position = 1;; ++position) {
    const char* start = cursor;
    while (!EndsField(*cursor)) ++cursor;
    visit(position, std::string_view(start, static_cast<std::size_t>(cursor - start)));
    scan.fields = position;
    const char end = *cursor;
    if (EndsText(end)) {
      scan.textEnded = true;
      return scan;
    }
    ++cursor;
    if (end == kRecordSep) return scan;
    if (position == fieldCount) {
      scan.extraField = true;
      return scan;
    }
  }
}

// Appends fields to a text of a fixed limit; a record that does not fit is taken back.
class PartsWriter {
 public:
  PartsWriter(char* out, int limit, int convert) : out_(out), limit_(limit), convert_(convert) {}

  void BeginRecord() { recordStart_ = used_; }
  bool Put(std::string_view value, char separator) {
    if (used_ + static_cast<long>(value.size()) + 1 >= limit_) {
      used_ = recordStart_;
      return false;
    }
    char* at = out_ + used_;
    std::memcpy(at, value.data(), value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (convert_ != 0) {
        at[i] = static_cast<char>(win::AnsiToOemByte(static_cast<unsigned char>(at[i])));
      }
      // A separator inside a value would shift every later field of the text; the
      // notation has no escape for it, so it is written as a blank.
      if (EndsField(at[i])) at[i] = ' ';
    }
    at[value.size()] = separator;
    used_ += static_cast<long>(value.size()) + 1;
    return true;
  }
  bool PutText(const char* field, std::size_t width) {
    return Put(std::string_view(field, ::strnlen(field, width)), kFieldSep);
  }
  bool PutNumber(long number) { return Put(std::to_string(number), kFieldSep); }
  void EndRecord() { out_[used_ - 1] = kRecordSep; }
  // Replaces the last record separator by the terminator.
  int Finish() {
    if (used_ == 0) {
      out_[0] = '\0';
      return 0;
    }
    out_[used_ - 1] = '\0';
    return static_cast<int>(used_ - 1);
  }

 private:
  char* out_;
  long limit_;
  int convert_;
  long used_ = 0;
  long recordStart_ = 0;
};

bool PutField(PartsWriter& writer, const void* record, const Field& field) {
  const auto* base = static_cast<const unsigned char*>(record) + field.offset;
  switch (field.kind) {
    case Kind::kText:
      return writer.PutText(reinterpret_cast<const char*>(base), field.width);
    case Kind::kInt32: {
      std::int32_t number;
      std::memcpy(&number, base, sizeof number);
      return writer.PutNumber(number);
    }
    case Kind::kInt16: {
      std::int16_t number;
      std::memcpy(&number, base, sizeof number);
      return writer.PutNumber(number);
    }
  }
  return false;
}

// Writes n records into out (limit bytes): the key and a TAB before the first record, then
// each record's fields through putFields. 0, or 25 when a record did not fit; that record
// and all after it are left out.
template <class Record, class PutFields>
int WriteParts(const Record* records, int n, char* out, int limit, int& length, int convert,
               std::string_view key, PutFields putFields) {
  length = 0;
  if (out == nullptr) return kPartsTextFull;
  PartsWriter writer(out, limit, convert);
  int result = 0;
  for (int i = 0; i < n && records != nullptr; ++i) {
    writer.BeginRecord();
    if (!(i != 0 || writer.Put(key, kKeySep)) || !putFields(writer, records[i])) {
      result = kPartsTextFull;
      break;
    }
    writer.EndRecord();
  }
  length = writer.Finish();
  return result;
}

}  // namespace

namespace partstext_detail {

sourcepart* ReadSourceParts(sourcepart* records, int& capacity, int& count, const char* text,
                            int convert, bool* incomplete, Reallocator reallocate, bool* damaged) {
  if (incomplete != nullptr) *incomplete = false;
  if (damaged != nullptr) *damaged = false;
  count = 0;
  if (records == nullptr || capacity <= 0) {
    void* block = reallocate(records, sizeof(sourcepart) * kSourcePartsGrowth);
    if (block == nullptr) return nullptr;
    records = static_cast<sourcepart*>(block);
    capacity = kSourcePartsGrowth;
  }
  const char* cursor = text == nullptr ? "" : text;
  while (!EndsText(*cursor)) {
    sourcepart& part = records[count];
    ClearSourcePart(part);
    const RecordScan scan =
        ScanRecord(cursor, kSourceFieldCount, [&](int position, std::string_view value) {
          const Field& field = kSourceFields[position - 1];
          if (damaged != nullptr && (!Fits(field, value) || !IsWrittenNumber(field, value)))
            *damaged = true;
          StoreField(&part, field, value, convert);
        });
    // The writer gives every record all its fields: one with fewer or more was cut or joined
    // by a separator inside a field (a quoted word holding 0x01 or 0x02), and every field
    // after the cut stands in the wrong place.
    if (damaged != nullptr && (scan.extraField || scan.fields < kSourceFieldCount)) *damaged = true;
    if (!HoldsText(part.features, "avoid")) ++count;
    const bool more = !scan.textEnded && !scan.extraField && !EndsText(*cursor);
    if (count == capacity) {
      // Grow in place of the old block only when the new one is there: the old block
      // is never lost.
      void* block = nullptr;
      if (capacity <= (INT32_MAX / static_cast<int>(sizeof(sourcepart))) - kSourcePartsGrowth) {
        block = reallocate(records, sizeof(sourcepart) * (capacity + kSourcePartsGrowth));
      }
      if (block == nullptr) {
        // Only records still to come are missing; a text that ended here is whole. A
        // caller that cannot be told about a partial list gets none (null, the array
        // freed), as it would otherwise take the partial list for the whole.
        if (incomplete != nullptr) {
          *incomplete = more;
        } else if (more) {
          std::free(records);
          capacity = 0;
          count = 0;
          return nullptr;
        }
        return records;
      }
      records = static_cast<sourcepart*>(block);
      capacity += kSourcePartsGrowth;
    }
    if (!more) break;
  }
  return records;
}

}  // namespace partstext_detail

sourcepart* ReadSourceParts(sourcepart* records, int& capacity, int& count, const char* text,
                            int convert, bool* incomplete, bool* damaged) {
  return partstext_detail::ReadSourceParts(records, capacity, count, text, convert, incomplete,
                                           &std::realloc, damaged);
}

namespace {

// RepeatsPartNumber over n items whose part numbers number(i) gives.
template <typename Number>
bool RepeatsNumber(int n, Number number) {
  if (n < 2) return false;
  // A key holds a few parts: compared pair by pair, they need no copy.
  constexpr int kFew = 16;
  if (n <= kFew) {
    for (int i = 1; i < n; ++i) {
      const int value = number(i);
      if (value <= 0) continue;
      for (int k = 0; k < i; ++k)
        if (number(k) == value) return true;
    }
    return false;
  }
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (number(i) > 0) numbers.push_back(number(i));
  std::sort(numbers.begin(), numbers.end());
  return std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end();
}

}  // namespace

bool RepeatsPartNumber(const sourcepart* records, int n) {
  if (records == nullptr) return false;
  return RepeatsNumber(n, [&](int i) { return records[i].number; });
}

bool RepeatsPartNumber(const int* numbers, int n) {
  if (numbers == nullptr) return false;
  return RepeatsNumber(n, [&](int i) { return numbers[i]; });
}

int WriteSourceParts(const sourcepart* records, int n, char* out, int& length, int convert) {
  const std::string key =
      records != nullptr && n > 0
          ? std::string(records[0].key, ::strnlen(records[0].key, sizeof records[0].key))
          : std::string();
  return WriteParts(records, n, out, kSourcePartsTextSize, length, convert, key,
                    [](PartsWriter& writer, const sourcepart& record) {
                      for (const Field& field : kSourceFields) {
                        if (!PutField(writer, &record, field)) return false;
                      }
                      return true;
                    });
}

namespace {

// Whether the transfer record's field at position fits its record field. A number of 1 or
// less stands for "no number" however it is spelt (empty, 0, negative): the reader gives the
// record the next free one, so its spelling changes nothing. A number above 1 names the
// record's description and is spelt as written (IsWrittenNumber): one beyond the int range,
// read as the limit, would be written back so, its description left behind under the number
// it had.
bool TransferFieldFits(int position, std::string_view value) {
  if (position == kTransferNumberField) {
    const std::string_view number = value.substr(0, value.find('#'));
    return ReadDecimal(number) <= 1 || IsWrittenNumber(number, 2, INT32_MAX - 1L);
  }
  if (position > kTransferNumberField) return IsWrittenNumber(value, INT16_MIN, INT16_MAX);
  return Fits(kTransferFields[position - 1], value);
}

// Fills part from the transfer record at cursor, every field; cursor moves past it.
RecordScan ReadTransferRecord(transpart& part, const char*& cursor, int convert, bool& damaged) {
  InitTransferPart(part);
  return ScanRecord(cursor, kTransferFieldCount, [&](int position, std::string_view value) {
    if (!TransferFieldFits(position, value)) damaged = true;
    if (position < kTransferNumberField) {
      StoreField(&part, kTransferFields[position - 1], value, convert);
    } else if (position == kTransferNumberField) {
      part.number = SplitNumberAndLemma(value, part.targetLemma, convert);
    } else {
      part.sequence = ReadDecimal16(value);
    }
  });
}

}  // namespace

int ReadTransferParts(transpart* records, int& count, const char* text, int convert, bool* standIns,
                      int onlyNumber) {
  count = 0;
  if (records == nullptr) return 0;
  int result = 0;
  int nextNumber = 10;
  int taken = 0;  // records counted against the limit, whether filled in or passed by
  const char* cursor = text == nullptr ? "" : text;
  while (!EndsText(*cursor)) {
    const char* const start = cursor;
    transpart& part = records[count];
    // An empty record (two separators in a row) is none that a writer stores: read as a
    // translation, it would be saved as a new one.
    bool damaged = *cursor == kRecordSep;
    RecordScan scan;
    if (onlyNumber == 0) {
      scan = ReadTransferRecord(part, cursor, convert, damaged);
    } else {
      // Only what numbers a record and decides whether it counts is read first; the record
      // is filled in whole when it has the number asked for.
      part.features[0] = '\0';
      part.number = 1;
      scan = ScanRecord(cursor, kTransferFieldCount, [&](int position, std::string_view value) {
        if (!TransferFieldFits(position, value)) damaged = true;
        if (position == kTransferFeaturesField) {
          StoreField(&part, kTransferFields[position - 1], value, convert);
        } else if (position == kTransferNumberField) {
          part.number = SplitNumberAndLemma(value, nullptr, convert);
        }
      });
    }
    if (scan.extraField) result = kPartsTooManyFields;
    // A record without its number field is an unnumbered one, as an empty field is: the
    // engine checks its own texts for records a separator cut.
    const bool standIn = part.number <= 1;
    const int number = standIn ? nextNumber++ : part.number;
    const bool counts = !HoldsText(part.features, "mt");
    if (onlyNumber != 0 && number == onlyNumber && counts) {
      const char* again = start;
      ReadTransferRecord(part, again, convert, damaged);
    }
    if (damaged && result == 0) result = kPartsDamagedRecord;
    part.number = number;
    if (counts) ++taken;
    if (counts && (onlyNumber == 0 || number == onlyNumber)) {
      if (standIns != nullptr) standIns[count] = standIn;
      ++count;
    }
    if (taken == kMaxTransferParts) return result != 0 ? result : kPartsTooManyRecords;
    if (scan.textEnded || scan.extraField) break;
  }
  return result;
}

int WriteTransferParts(const transpart* records, int n, char* out, int& length, int convert) {
  const std::string key =
      records != nullptr && n > 0 ? std::to_string(records[0].sourcePartNumber) : std::string();
  return WriteParts(records, n, out, kTransferPartsTextSize, length, convert, key,
                    [](PartsWriter& writer, const transpart& record) {
                      for (const Field& field : kTransferFields) {
                        if (!PutField(writer, &record, field)) return false;
                      }
                      return writer.PutNumber(record.number);
                    });
}

extern "C" void SetWordAndLex(sourcepart* records, const char* word, int dictionary, int n) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  if (records == nullptr) return;
  for (int i = 0; i < n; ++i) {
    CopyField(records[i].key, word);
    records[i].dictionary = dictionary;
  }
}

extern "C" int SplitTidFromLemma(const char* text, int* number, char* lemma, int convert) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  const int read = SplitNumberAndLemma(
      text != nullptr ? std::string_view(text) : std::string_view(), lemma, convert);
  if (number != nullptr) *number = read;
  return 0;
}
