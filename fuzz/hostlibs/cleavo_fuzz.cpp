// Arbitrary words against the segmenter: every solution must be a marked form of the word
// (its letters in order, nothing else but marks) and fit the callers' 256-byte nodes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hostlibs/cleavo/cleavo.h"

namespace {

bool Init() {
  const std::string p = std::string(WF_SEGDATA_DIR) + "/Segdata.";
  return MorphInit((p + "mai").c_str(), (p + "mbi").c_str(), (p + "mdi").c_str(),
                   (p + "mgi").c_str(), (p + "mni").c_str(), (p + "mii").c_str()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Init();
  if (!ready) std::abort();
  std::string word(reinterpret_cast<const char*>(data), size);
  word = word.substr(0, word.find('\0'));
  MorphSegment(word.c_str());
  while (MorphMoreSolutions()) {
    const char* s = MorphNextSolution();
    if (!s) std::abort();
    std::string letters;
    for (const char* c = s; *c; ++c)
      if (!std::strchr("+<=()%_~:", *c)) letters += *c;
    if (letters != word || std::strlen(s) > 255) std::abort();
  }
  return 0;
}
