// The word-list reader and the importer's line splitter over fuzzed lists. Input: one byte
// for the reader's block size (1 to 64, so line ends fall on block edges) and the layout
// (bit 7: tab as separator, else "@@@"), then the list. Whatever the bytes:
//  - every byte belongs to exactly one line: the lines' bytes and line ends add up to the
//    input, and no line holds a line end;
//  - a line holds a NUL exactly when its bytes do, and its length is its byte count;
//  - reading again gives the same lines (the import counts them in one pass, reads them in
//    another);
//  - split, a line of separated fields gives a source and inner fields without the
//    separator, and fields only when it holds the separator;
//  - a line turned from UTF-8 into Windows-1252 gains no line end and no byte, and names a
//    character exactly when it put SUB in its place; the list read as UTF-16 in pieces of
//    the block size turns into the same UTF-8 as in one piece.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "shell/import/wordlistencoding.h"
#include "shell/import/wordlistimporter.h"
#include "shell/import/wordlistreader.h"

namespace {

std::vector<WordListLine> ReadAll(std::string_view bytes, std::size_t block) {
  std::size_t at = 0;
  CWordListReader reader([&](char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, block, bytes.size() - at});
    std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    return n;
  });
  std::vector<WordListLine> lines;
  WordListLine line;
  while (reader.ReadLine(line)) lines.push_back(line);
  if (reader.BytesRead() != bytes.size()) std::abort();
  return lines;
}

void CheckLines(std::string_view bytes, const std::vector<WordListLine>& lines) {
  std::size_t at = 0;
  for (const WordListLine& line : lines) {
    const std::string_view content = line.Content();
    if (content.size() != line.length) std::abort();  // the inputs stay below the kept size
    if (content.find_first_of("\r\n") != std::string_view::npos) std::abort();
    if (line.holdsNul != (content.find('\0') != std::string_view::npos)) std::abort();
    if (bytes.substr(at, content.size()) != content) std::abort();
    at += content.size();
    if (!line.ended) {
      if (at != bytes.size() || content.empty()) std::abort();
      continue;
    }
    // The line end as the bytes have it: LF, CR LF or CR.
    if (bytes.substr(at, 2) == "\r\n")
      at += 2;
    else if (at < bytes.size() && (bytes[at] == '\n' || bytes[at] == '\r'))
      ++at;
    else
      std::abort();
  }
  if (at != bytes.size()) std::abort();
}

void CheckConversion(const WordListLine& line) {
  const std::string_view content = line.Content();
  const wordlistencoding::Line converted = wordlistencoding::ToWindows1252(content, false);
  if (converted.text.size() > content.size()) std::abort();
  if (converted.text.find_first_of("\r\n") != std::string::npos) std::abort();
  const bool substituted = converted.text.find('\x1A') != std::string::npos;
  const bool hadSub = content.find('\x1A') != std::string_view::npos;
  if (!hadSub && substituted != !converted.unmapped.empty()) std::abort();
}

std::string Utf16InPieces(std::string_view bytes, std::size_t block) {
  std::size_t at = 0;
  wordlistencoding::Utf16Source source(
      [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, block, bytes.size() - at});
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return n;
      },
      true);
  std::string out;
  char buffer[7];
  for (std::size_t got = 0; (got = source(buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  return out;
}

void CheckSplit(CWordListImporter& importer, const WordListLine& line, std::string_view separator) {
  std::string buffer(line.Content());
  importer.SplitLine(buffer.data());
  if (importer.m_Tagged) return;
  const std::string_view text(buffer.c_str());  // the splitter reads up to a NUL
  if (importer.m_FieldsFound != (text.find(separator) != std::string_view::npos)) std::abort();
  const CString* inner[] = {&importer.m_Source, &importer.m_Target, &importer.m_PosText,
                            &importer.m_SubjectAreasText, &importer.m_SourceDescription};
  for (const CString* field : inner)
    if (field->view().find(separator) != std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t block = 1 + (data[0] & 0x3F);
  const char* separator = (data[0] & 0x80) != 0 ? "\t" : "@@@";
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<WordListLine> lines = ReadAll(bytes, block);
  CheckLines(bytes, lines);
  const std::vector<WordListLine> again = ReadAll(bytes, 64);
  if (again.size() != lines.size()) std::abort();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (again[i].text != lines[i].text || again[i].ended != lines[i].ended) std::abort();

  // No list opens: the splitter works without files or a dictionary.
  CCollection areas;
  CWordListImporter importer("", 0, nullptr, separator, 1, &areas, 0, 0, nullptr);
  for (const WordListLine& line : lines) {
    CheckSplit(importer, line, separator);
    CheckConversion(line);
  }
  if (Utf16InPieces(bytes, block) != Utf16InPieces(bytes, bytes.size() + 1)) std::abort();
  return 0;
}
