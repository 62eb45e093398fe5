#pragma once
// Test-only writer of table files. The engine only writes back tables it opened; tests,
// the fuzz target and the benchmark build their tables with this writer and damage them
// with the patch helpers where a case needs a broken file.
//
// Layout written: the 19-byte header, the descriptor area (46 bytes a field, then
// `areaTail` bytes that the engine must keep unread), the records. Fields are laid out one
// after another in the order given unless a field names its offset. Values of memo types
// (12-16) go into the memo file one after another, and the record holds their reference.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tabletest {

struct Field {
  std::uint8_t type;
  std::uint16_t size;
  std::string name;
  int offset = -1;  // -1: right after the field before
};

// One value of a record: an integer, a float (also date-time doubles), a Boolean or bytes
// (text for text fields, the value for memo fields, raw bytes for the raw kinds).
using Value = std::variant<std::int64_t, double, bool, std::string>;
inline Value I(std::int64_t v) { return v; }
inline Value D(double v) { return v; }
inline Value B(bool v) { return v; }
inline Value S(std::string v) { return v; }

// Offsets of the header's fields.
constexpr std::size_t kFieldCountAt = 6, kRecordCountAt = 8, kRecordSizeAt = 12, kHasMemoAt = 14,
                      kKeyFieldCountAt = 15, kAreaSizeAt = 17, kFirstDescriptorAt = 19;

inline void PutLE16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<char>(value & 0xFF);
  bytes.at(at + 1) = static_cast<char>(value >> 8);
}

inline void PutLE32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

template <class T>
void PutRaw(std::string& bytes, std::size_t at, T value) {
  std::memcpy(&bytes.at(at), &value, sizeof value);
}

struct Table {
  std::vector<Field> fields;
  std::uint16_t keyFields = 0;
  std::vector<std::vector<Value>> rows;
  std::string areaTail;  // bytes after the last descriptor
  int hasMemo = -1;      // -1: set when a field has a memo type

  std::uint16_t RecordSize() const {
    int end = 0, running = 0;
    for (const Field& f : fields) {
      const int at = f.offset >= 0 ? f.offset : running;
      running = at + f.size;
      end = std::max(end, running);
    }
    return static_cast<std::uint16_t>(end);
  }

  bool HasMemo() const {
    if (hasMemo >= 0) return hasMemo != 0;
    for (const Field& f : fields) {
      if (f.type >= 12 && f.type <= 16) return true;
    }
    return false;
  }

  // Builds both files; Memo is empty for a table without memo fields.
  void Build(std::string& main, std::string& memo) const {
    const std::uint16_t recordSize = RecordSize();
    main.assign(19, '\0');
    main.replace(0, 6, "\x05HVADB");
    PutLE16(main, kFieldCountAt, static_cast<std::uint16_t>(fields.size()));
    PutLE32(main, kRecordCountAt, static_cast<std::uint32_t>(rows.size()));
    PutLE16(main, kRecordSizeAt, recordSize);
    main[kHasMemoAt] = HasMemo() ? 1 : 0;
    PutLE16(main, kKeyFieldCountAt, keyFields);
    PutLE16(main, kAreaSizeAt, static_cast<std::uint16_t>(46 * fields.size() + areaTail.size()));
    std::vector<int> offsets;
    int running = 0;
    for (const Field& f : fields) {
      const int at = f.offset >= 0 ? f.offset : running;
      offsets.push_back(at);
      running = at + f.size;
      std::string d(46, '\0');
      d[0] = static_cast<char>(f.type);
      PutLE16(d, 1, f.size);
      PutLE16(d, 3, static_cast<std::uint16_t>(at));
      d[5] = static_cast<char>(f.name.size());
      d.replace(6, f.name.size(), f.name);
      main += d;
    }
    main += areaTail;
    memo.clear();
    for (const auto& row : rows) {
      std::string record(recordSize, '\0');
      for (std::size_t i = 0; i < fields.size() && i < row.size(); ++i) {
        Put(record, offsets[i], fields[i], row[i], memo);
      }
      main += record;
    }
  }

  std::string Main() const {
    std::string main, memo;
    Build(main, memo);
    return main;
  }
  std::string Memo() const {
    std::string main, memo;
    Build(main, memo);
    return memo;
  }

 private:
  static void Put(std::string& record, int at, const Field& f, const Value& v, std::string& memo) {
    const auto* text = std::get_if<std::string>(&v);
    const std::int64_t integer = std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v)
                                 : std::holds_alternative<bool>(v)       ? std::get<bool>(v)
                                                                         : 0;
    const double real =
        std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(integer);
    switch (f.type) {
      case 1:
        if (text == nullptr || text->size() >= f.size) throw std::invalid_argument(f.name);
        record[at] = static_cast<char>(text->size());
        record.replace(at + 1, text->size(), *text);
        break;
      case 2:
        PutRaw<std::int16_t>(record, at, static_cast<std::int16_t>(integer));
        break;
      case 3:
      case 9:
      case 10:
        PutRaw<std::int32_t>(record, at, static_cast<std::int32_t>(integer));
        break;
      case 4:
        PutRaw<std::uint16_t>(record, at, static_cast<std::uint16_t>(integer));
        break;
      case 5:
        record[at] = static_cast<char>(integer);
        break;
      case 6:
      case 11:
        PutRaw<double>(record, at, real);
        break;
      default:
        if (f.type >= 12 && f.type <= 16) {
          const std::string value = text != nullptr ? *text : std::string();
          PutRaw<std::uint32_t>(record, at, static_cast<std::uint32_t>(memo.size()));
          PutRaw<std::uint32_t>(record, at + 4, static_cast<std::uint32_t>(value.size()));
          memo += value;
        } else if (text != nullptr) {
          record.replace(at, std::min<std::size_t>(text->size(), f.size), *text, 0, f.size);
        }
    }
  }
};

// Field descriptor n's bytes start here.
inline std::size_t DescriptorAt(std::size_t n) { return kFirstDescriptorAt + 46 * n; }

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tabletest
