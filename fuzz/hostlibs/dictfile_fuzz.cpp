// Damaged dictionary files against the engine: a real dictionary file with bytes
// overwritten is opened and read through; every call must answer a code, and every text
// handed out must fit the caller's buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

// A folder of its own with a small dictionary of every table kind, kept as bytes.
struct Fixture {
  // The process id keeps fuzzers running side by side out of each other's files.
  fs::path folder =
      fs::temp_directory_path() / ("lexstore-dictfile-fuzz-" + std::to_string(::getpid()));
  // The undamaged bytes of the template. Each input patches a copy, so damage does not add up from
  // one input to the next.
  std::string image;
  long handle = 0;

  // The template is written through a session of its own, which is closed before the bytes are
  // read. The session in handle is opened afterwards and serves all inputs.
  Fixture() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "template.lxd").string();
    long h = 0;
    LexCreateSession(&h);
    DictCreateDB(h, path.c_str(), GetWhichDB());
    LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE);
    for (const char* word : {"Abend", "Haus", "Zug"}) {
      // The digits stand in a literal of their own because a hex escape takes every hex digit
      // after it: "\x01100" would be one character, not a separator and a number.
      const std::string index = std::string(word) + "\x01" + "100";
      DictUpdateLemmaIndexes(h, 0, word, index.c_str());
      const std::string parts = std::string(word) + "\t100\x01['" + word + "']\x01" + "3";
      DictUpdateSourcePartsChar(h, 0, parts.c_str());
      DictUpdateSourceDescription(h, 0, word, 100, "description");
    }
    DictUpdateTransferPartsChar(h, 0,
                                "100\thouse\x01sg\x01\x01\x01\x01\x01\x01\x01\x01"
                                "20");
    DictUpdateTargetLemmaIndexes(h, 0, "house", "100");
    SGList* list = CreateSGList(1);
    std::strcpy(list->records[0].parent, "1root");
    std::strcpy(list->records[0].key, "tech");
    std::strcpy(list->records[0].names[0], "Technik");
    DictUpdateSGList(h, 0, list);
    FreeSGList(list);
    LexCloseSession(h);  // the last connection folds the journal into the file
    std::ifstream in(path, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), {});
    LexCreateSession(&handle);
  }
  // The session is closed before its folder goes. The error_code form of remove_all reports a
  // failed removal without throwing out of the destructor.
  ~Fixture() {
    LexCloseSession(handle);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// The buffers are 16 bytes longer than the limits, so a slightly overlong text still lands inside
// them and is caught by Check. They are filled with 0x7f before a read, or a zero left by an
// earlier text could pass for the end of this one.
void ReadThrough(long h, int dict) {
  std::vector<char> text(LEX_MAX_SOURCE_PARTS + 16);
  char headword[LEX_MAX_HEADWORD + 16];
  char index[LEX_MAX_INDEX + 16];
  int rc = DictGetLemmaIndexes(h, dict, "", LEX_MODE_AT_OR_AFTER, index, headword);
  // Damage can make the index lead in circles, so the walk stops after 200 steps.
  for (int steps = 0; rc == 0 && steps < 200; ++steps) {
    Check(std::strlen(index) < LEX_MAX_INDEX && std::strlen(headword) < LEX_MAX_HEADWORD);
    const std::string word(headword);
    std::memset(text.data(), 0x7f, text.size());
    if (DictGetSourcePartsChar(h, dict, 3, word.c_str(), text.data(), 0) == 0)
      Check(std::strlen(text.data()) < LEX_MAX_SOURCE_PARTS);
    std::memset(text.data(), 0x7f, text.size());
    if (DictGetSourceDescription(h, dict, word.c_str(), 100, text.data()) == 0)
      Check(std::strlen(text.data()) < LEX_MAX_DESCRIPTION);
    DoesLemmaExist(h, dict, word.c_str());
    rc = DictGetNextLemmaIndexes(h, dict, index, headword);
  }
  // Number 100, "house", "tech" and "Technik" are what the fixture stored, so these calls have
  // real records to find where the patches spared them.
  std::memset(text.data(), 0x7f, text.size());
  if (DictGetTransferPartsChar(h, dict, 100, text.data()) == 0)
    Check(std::strlen(text.data()) < LEX_MAX_TRANSFER_PARTS);
  std::memset(text.data(), 0x7f, text.size());
  if (DictGetTargetLemmaIndexes(h, dict, "house", 3, text.data(), 0) == 0)
    Check(std::strlen(text.data()) < LEX_MAX_INDEX);
  int record[LEX_SYSTEM_INTS];
  DictGetSystemStructEx(h, dict, record);
  int count = 0;
  DictGetEntryCount(h, dict, "3", &count);
  // It starts as null so that FreeSGList gets a defined pointer even if the call before it sets
  // none.
  SGList* list = nullptr;
  DictGetSGList(h, dict, &list);
  FreeSGList(list);
  ReloadGlobalSGList(h);
  CanDeleteSG2(h, "tech");
  IsSubEntryDBSG(h, dict, "Technik", "1root");
}

}  // namespace

// The input is a list of patches, three bytes each: a 16-bit offset (modulo the file's
// size) and the byte written there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fixture& f = TheFixture();
  // An empty image would make the modulo below divide by zero.
  if (f.image.empty()) return 0;
  std::string bytes = f.image;
  for (size_t i = 0; i + 3 <= size; i += 3) {
    // The bytes 01 02 FF put 0xFF at offset 258 in a file longer than that. Sixteen bits reach no
    // further than offset 65535, and one or two bytes left at the end of the input are ignored.
    const size_t offset = (static_cast<size_t>(data[i]) << 8 | data[i + 1]) % bytes.size();
    bytes[offset] = static_cast<char>(data[i + 2]);
  }
  const fs::path path = f.folder / "case.lxd";
  std::error_code ec;
  // Side files left from the previous input belong to other bytes and must not be applied to the
  // new file.
  for (const char* suffix : {"-wal", "-shm", "-locks"}) fs::remove(path.string() + suffix, ec);
  {
    // The inner block closes the stream, so the whole file is written out before the engine opens
    // it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Refusing the file is a valid answer. An accepted one is closed again, which frees number 1 for
  // the next input.
  if (LexAttachDictionary(f.handle, 1, path.string().c_str(), LEX_OPEN_READ) == 0) {
    ReadThrough(f.handle, 1);
    DictCloseDBEx(f.handle, 1);
  }
  return 0;
}
