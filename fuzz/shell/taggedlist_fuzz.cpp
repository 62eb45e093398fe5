// CTaggedListWriter over fuzzed export texts. Whatever the bytes, each line it writes is one
// the import reads back field by field:
//  - at most 1999 bytes, no carriage return, no control character but tab;
//  - it opens with "<SourceTerm>" and holds the source, target, part-of-speech and
//    subject-area tags once each and either description tag at most once, in that order, so
//    no field holds a tag;
//  - its part of speech is one of the import's codes;
// and a text it refuses adds no line. The input is the stored headwords, one a line, a
// zero byte, and the export; without a zero byte, all of it is the export of no headwords.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/import/taggedlistwriter.h"

namespace {

constexpr std::string_view kTags[] = {"<SourceTerm>",   "<TargetTerm>",  "<PartOfSpeech>",
                                      "<SubjectAreas>", "<SourceDescr>", "<TargetDescr>"};

std::size_t Count(std::string_view line, std::string_view tag) {
  std::size_t n = 0;
  for (std::size_t at = line.find(tag); at != std::string_view::npos; at = line.find(tag, at + 1))
    ++n;
  return n;
}

void CheckLine(std::string_view line) {
  if (line.size() > 1999 || line.find('\r') != std::string_view::npos) std::abort();
  for (const char c : line)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') std::abort();
  if (line.rfind(kTags[0], 0) != 0) std::abort();
  std::size_t last = 0;
  for (std::size_t i = 0; i < std::size(kTags); ++i) {
    const std::size_t n = Count(line, kTags[i]);
    if (n > 1 || (i < 4 && n != 1)) std::abort();
    if (n == 0) continue;
    const std::size_t at = line.find(kTags[i]);
    if (at < last) std::abort();
    last = at;
  }
  const std::size_t pos = line.find(kTags[2]) + kTags[2].size();
  const std::string_view code = line.substr(pos, line.find(kTags[3]) - pos);
  if (code != "n" && code != "propn" && code != "v" && code != "adj" && code != "adv") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<CString> stored;
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
    const std::string_view words = text.substr(0, zero);
    text.remove_prefix(zero + 1);
    for (std::size_t from = 0; from <= words.size();) {
      std::size_t end = words.find('\n', from);
      if (end == std::string_view::npos) end = words.size();
      stored.emplace_back(std::string(words.substr(from, end - from)));
      from = end + 1;
    }
  }
  CTaggedListWriter writer;
  if (writer.AddExport(text, stored) != CTaggedListWriter::Outcome::kAdded) {
    if (!writer.Lines().empty() || writer.LineCount() != 0 || !writer.Headwords().empty())
      std::abort();
    return 0;
  }
  if (writer.Headwords() != stored) std::abort();
  const std::string& lines = writer.Lines();
  long count = 0;
  std::size_t start = 0;
  for (std::size_t end = lines.find('\n'); end != std::string::npos;
       end = lines.find('\n', start)) {
    CheckLine(std::string_view(lines).substr(start, end - start));
    start = end + 1;
    ++count;
  }
  if (start != lines.size() || count != writer.LineCount()) std::abort();
  return 0;
}
