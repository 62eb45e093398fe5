// Hostile texts and subject-area lists against the engine: parts texts stored and read
// back must fit the callers' buffers, and list functions must stay inside the records.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

// A dictionary in a folder of its own, removed when the run ends.
struct Scratch {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("lexstore-fuzz-" + std::to_string(::getpid()));
  long handle = 0;
  Scratch() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "user.lxd").string();
    LexCreateSession(&handle);
    DictCreateDB(handle, path.c_str(), GetWhichDB());
    LexAttachDictionary(handle, 0, path.c_str(), LEX_OPEN_WRITE);
  }
  // The session has the dictionary open, so it is closed before the folder is removed.
  ~Scratch() {
    LexCloseSession(handle);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// One dictionary serves the whole process, so what an input stores is still there for the inputs
// after it.
long Session() {
  static Scratch scratch;
  return scratch.handle;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

// The same text is tried as source parts, transfer parts and lemma index. Each is read back only
// if the engine accepted it.
void Parts(long h, const std::string& text) {
  std::vector<char> out(LEX_MAX_SOURCE_PARTS + 16, '\x7f');
  if (DictUpdateSourcePartsChar(h, 0, text.c_str()) == 0) {
    // The key is what stands before the first tab: "Haus\t100" is looked up as "Haus".
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) {
      const std::string key = text.substr(0, tab);
      if (DictGetSourcePartsChar(h, 0, 3, key.c_str(), out.data(), 0) == 0)
        Check(std::strlen(out.data()) < LEX_MAX_SOURCE_PARTS);
    }
  }
  if (DictUpdateTransferPartsChar(h, 0, text.c_str()) == 0) {
    const int number = std::atoi(text.c_str());
    // The source read may have left a terminator in the buffer, so it is filled afresh.
    std::fill(out.begin(), out.end(), '\x7f');
    if (DictGetTransferPartsChar(h, 0, number, out.data()) == 0)
      Check(std::strlen(out.data()) < LEX_MAX_TRANSFER_PARTS);
  }
  char hw[LEX_MAX_HEADWORD];
  char index[LEX_MAX_INDEX];
  if (DictUpdateLemmaIndexes(h, 0, text.c_str(), text.c_str()) == 0)
    Check(DictGetLemmaIndexes(h, 0, text.c_str(), LEX_MODE_EXACT, index, hw) == 0);
}

void Lists(long h, const uint8_t* data, size_t size) {
  // Bytes that do not fill a whole record are ignored, and a short input gives an empty list.
  const int count = static_cast<int>(size / sizeof(SGRecord));
  SGList* list = CreateSGList(count);
  std::memcpy(list->records, data, static_cast<size_t>(count) * sizeof(SGRecord));
  SGList* copy = CreateSGList(count);
  CopySGList(copy, list, 13, size > 0 ? data[0] % 8 : 0);
  TransferSelectionsSG(copy, list);
  // It is passed by address and may be replaced by a call, so the pointer freed at the end is the
  // one the last call left.
  SGList* grown = CreateSGList(0);
  for (int i = 0; i < count; ++i) {
    AddSGHierarchy2List(list, &grown, h, 0, list->records[i]);
    // The 65th byte stays zero, so a field with no terminator in its 64 bytes still ends here.
    char a[65] = {};
    char b[65] = {};
    std::memcpy(a, list->records[i].key, 64);
    std::memcpy(b, list->records[i].parent, 64);
    IsSubEntrySG(list, a, b);
    // The loop steps past each hit, or it would find the same child forever.
    int at = 0;
    while (FindChildSG(list, a, &at)) ++at;
    char key[64] = {};
    if (MakeInternFromExternSG(list, key, a, b)) Check(std::strlen(key) < 64);
    // Entries are removed from the copy, so the list the loop indexes keeps its count records.
    RemoveEntrySG(copy, a);
  }
  FreeSGList(grown);
  FreeSGList(copy);
  FreeSGList(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const long h = Session();
  if (data[0] & 1) {
    Lists(h, data + 1, size - 1);
  } else {
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The text is cut at its first NUL, so the string's own searches and the engine's C strings
    // see the same text.
    Parts(h, text.substr(0, std::strlen(text.c_str())));
  }
  return 0;
}
