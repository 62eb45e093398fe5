// Opens the fuzzed bytes as a table file with a memo file beside it, reads every field of
// every record through every accessor, searches by key, and in writable mode changes,
// deletes and writes the table back. A damaged table must end in an exception of the run
// time, never in a crash or a read outside its files.
//
// Input: one mode byte (bit 0: writable, bit 1: memo kept on disk), the memo file's length
// (16 bits, little-endian), the memo file's bytes, then the main file's bytes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/tables/field_memo.h"
#include "framework/tables/table.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

namespace {

// A folder of this process's own; kept alive to the very end, as the exit handler
// removes it.
const std::string& ScratchFolder() {
  static const std::string* const folder = [] {
    auto* path = new std::string("/tmp/tables_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(*path);
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return path;
  }();
  return *folder;
}

void WriteFile(const std::string& path, const uint8_t* data, std::size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

template <class Action>
void Try(Action&& action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

void ReadEveryField(TATable& table) {
  for (int f = 0; f < table.FieldCount(); ++f) {
    TAField* field = table.Fields(f);
    Try([&] { field->GetAsBoolean(); });
    Try([&] { field->GetAsDateTime(); });
    Try([&] { field->GetAsFloat(); });
    Try([&] { field->GetAsInteger(); });
    Try([&] { field->GetAsString(); });
    Try([&] { field->GetAsWideString(); });
    Try([&] { field->GetAsBlobStream(); });
    Try([&] { field->GetDefaultText(); });
    uint8_t raw[65536];
    field->GetData(raw);
    field->SetData(raw);  // a read-only table copies the record it shows before the write
  }
}

void SearchKeys(TATable& table) {
  if (table.KeyFieldCount() == 0 || table.RecordCount() == 0) return;
  table.MoveTo(table.RecordCount() / 2);
  std::vector<TKeyValue> values;
  for (int f = 0; f < table.KeyFieldCount() && f < table.FieldCount(); ++f) {
    TAField* field = table.Fields(f);
    switch (field->FieldType()) {
      case ftString:
        values.push_back(TKeyValue::Text(field->GetAsString()));
        break;
      case ftSmallInt:
      case ftInteger:
      case ftWord:
        values.push_back(TKeyValue::Integer(field->GetAsInteger()));
        break;
      case ftDate:
      case ftTime:
        values.push_back(TKeyValue::DateTime(field->GetAsDateTime()));
        break;
      default:
        return;
    }
  }
  Try([&] { table.GotoKey(values); });
  Try([&] { table.FindKey({TKeyValue::Wide(u"\u03B1")}); });
}

void Exercise(const std::string& folder, bool writable, bool memoOnDisk) {
  TATable table;
  table.SetDatabaseName(Utf8ToWide(folder + "/"));
  table.SetTableName(u"FUZZ.ADB");
  if (writable) {
    table.SetReadOnly(false);
    table.MemoOnDisk = memoOnDisk;
  } else {
    table.SetExternalTable(true);
  }
  table.Open();
  if (!table.Active()) return;
  for (table.First(); !table.Eof(); table.Next()) ReadEveryField(table);
  Try([&] { SearchKeys(table); });
  if (writable && table.RecordCount() > 0) {
    table.First();
    Try([&] {
      table.Edit();
      for (int f = 0; f < table.FieldCount(); ++f) {
        if (auto* memo = dynamic_cast<TAMBField*>(table.Fields(f))) {
          Try([&] { memo->LoadMemo(); });
          memo->SetMemoData(nullptr, "x", 1);
        }
      }
      table.Post();
    });
    table.MoveTo(table.RecordCount() - 1);
    Try([&] { table.Delete(); });
    Try([&] { table.Flush(true); });
    for (table.First(); !table.Eof(); table.Next()) ReadEveryField(table);
  }
  Try([&] { table.Close(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const uint8_t mode = data[0];
  std::size_t memoSize = data[1] | (data[2] << 8);
  data += 3;
  size -= 3;
  if (memoSize > size) memoSize = size;
  const std::string& folder = ScratchFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/FUZZ.AMB", data, memoSize);
  WriteFile(folder + "/FUZZ.ADB", data + memoSize, size - memoSize);
  try {
    Exercise(folder, (mode & 1) != 0, (mode & 2) != 0);
  } catch (const Exception&) {
  }
  return 0;
}
