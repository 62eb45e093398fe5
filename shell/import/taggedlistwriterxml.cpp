// libxml2's text reader over the export's bytes, turned into readable UTF-8 a piece at a
// time: each entry is expanded into a tree of its own, handed out, and freed as the reader
// moves past it.

#include "shell/import/taggedlistwriterxml.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/controlbytes.h"

namespace taggedxml {
namespace {

constexpr char32_t kControlStandIn = 0xE000;
// The text is handed over as UTF-8 whatever its declaration says.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
constexpr std::size_t kPiece = 1 << 16;
// How far the start of an export is looked at for a document type before the parse: the
// prolog of an export is a few lines.
constexpr std::size_t kPrologLook = 1 << 20;

// The reader's input: the export's bytes as readable UTF-8, the start already read.
class Input {
 public:
  explicit Input(const ExportBytes& bytes) : m_bytes(bytes), m_raw(kPiece) {}

  // Reads the start of the export (up to the root's start tag, or as far as kPrologLook);
  // false when it cannot be read.
  bool ReadStart(std::string& start) {
    while (start.size() < kPrologLook && start.find("<dict") == std::string::npos) {
      const int got = m_bytes(m_raw.data(), static_cast<int>(m_raw.size()));
      if (got < 0) return false;
      if (got == 0) break;
      start.append(m_raw.data(), static_cast<std::size_t>(got));
    }
    m_pending = ReadableUtf8(start);
    return true;
  }

  bool Failed() const { return m_failed; }

  static int Read(void* context, char* buffer, int size) {
    return static_cast<Input*>(context)->ReadInto(buffer, size);
  }

 private:
  int ReadInto(char* buffer, int size) {
    while (m_at == m_pending.size()) {
      const int got = m_bytes(m_raw.data(), static_cast<int>(m_raw.size()));
      if (got < 0) {
        m_failed = true;
        return -1;
      }
      if (got == 0) return 0;
      m_pending = ReadableUtf8(std::string_view(m_raw.data(), static_cast<std::size_t>(got)));
      m_at = 0;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(size), m_pending.size() - m_at);
    std::memcpy(buffer, m_pending.data() + m_at, n);
    m_at += n;
    return static_cast<int>(n);
  }

  const ExportBytes& m_bytes;
  std::vector<char> m_raw;
  std::string m_pending;
  std::size_t m_at = 0;
  bool m_failed = false;
};

struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool Named(const xmlChar* name, const char* expected) {
  return name != nullptr && xmlStrcmp(name, BAD_CAST expected) == 0;
}

}  // namespace

std::string ReadableUtf8(std::string_view cp1252) {
  const std::string utf8 = win::Cp1252ToUtf8(cp1252);
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (!win::IsUncarriedControl(byte)) {
      out += c;
      continue;
    }
    win::AppendUtf8(out, kControlStandIn + byte);  // three bytes in UTF-8
  }
  return out;
}

std::string WithControlBytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i]) == 0xEE &&
        static_cast<unsigned char>(utf8[i + 1]) == 0x80) {
      const auto last = static_cast<unsigned char>(utf8[i + 2]);
      if (last >= 0x80 && last < 0xA0) {
        out += static_cast<char>(last - 0x80);
        i += 2;
        continue;
      }
    }
    out += utf8[i];
  }
  return out;
}

bool HasDocumentType(std::string_view text) {
  std::size_t at = 0;
  for (;;) {
    at = text.find_first_not_of(" \t\r\n", at);
    if (at == std::string_view::npos) return false;
    const std::string_view rest = text.substr(at);
    std::string_view start = "<?";
    std::string_view end = "?>";
    if (rest.starts_with("<!--")) {
      start = "<!--";
      end = "-->";
    } else if (!rest.starts_with(start)) {
      return rest.starts_with("<!DOCTYPE");
    }
    const std::size_t close = text.find(end, at + start.size());
    // Unclosed: no document, which the parse finds out.
    if (close == std::string_view::npos) return false;
    at = close + end.size();
  }
}

ReadResult ReadEntries(const ExportBytes& bytes, const EntryNode& entry) {
  Input input(bytes);
  std::string start;
  if (!input.ReadStart(start) || HasDocumentType(start)) return ReadResult::kNoExport;
  start = std::string();
  const std::unique_ptr<xmlTextReader, ReaderFree> reader(
      xmlReaderForIO(&Input::Read, nullptr, &input, nullptr, "UTF-8", kParseOptions));
  if (reader == nullptr) return ReadResult::kNoExport;
  bool rooted = false;
  int step = xmlTextReaderRead(reader.get());
  while (step == 1) {
    const int type = xmlTextReaderNodeType(reader.get());
    if (type == XML_READER_TYPE_DOCUMENT_TYPE) return ReadResult::kNoExport;
    if (type == XML_READER_TYPE_ELEMENT) {
      const int depth = xmlTextReaderDepth(reader.get());
      const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
      if (depth == 0) {
        if (!Named(name, "dict")) return ReadResult::kNoExport;
        rooted = true;
      } else if (depth == 1 && Named(name, "entry")) {
        const xmlNode* node = xmlTextReaderExpand(reader.get());
        if (node == nullptr) return ReadResult::kNoExport;
        if (!entry(node)) return ReadResult::kStopped;
        step = xmlTextReaderNext(reader.get());
        continue;
      }
    }
    step = xmlTextReaderRead(reader.get());
  }
  return step < 0 || input.Failed() || !rooted ? ReadResult::kNoExport : ReadResult::kRead;
}

bool ReadEntry(std::string_view cp1252, const EntryNode& entry) {
  if (HasDocumentType(cp1252)) return false;
  const std::string utf8 = ReadableUtf8(cp1252);
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", kParseOptions));
  if (doc == nullptr || doc->intSubset != nullptr) return false;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || root->type != XML_ELEMENT_NODE || !Named(root->name, "entry"))
    return false;
  entry(root);
  return true;
}

}  // namespace taggedxml
