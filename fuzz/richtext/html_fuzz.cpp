// Loads the fuzzed bytes as HTML into a document, then walks what came out: every field
// must lie inside the text, in order and without overlap, every picture inside the text,
// and the dumps and the field texts must be readable. Any bytes are allowed in, as a page
// from outside may hold them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/richtext/document.h"
#include "platform/richtext/dump.h"
#include "platform/richtext/htmlload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  richtext::Document doc;
  const std::string_view html(reinterpret_cast<const char*>(data), size);
  if (!richtext::LoadHtml(doc, html)) return 0;
  int lastEnd = 0;
  for (const richtext::Field& f : doc.Fields()) {
    if (f.start < lastEnd || f.end < f.start || f.end > doc.Length()) std::abort();
    lastEnd = f.end;
    (void)doc.FieldText(f.id);
  }
  for (const richtext::Picture& p : doc.Pictures())
    if (p.position < 0 || p.position > doc.Length()) std::abort();
  if (doc.ParagraphCount() < 1) std::abort();
  (void)richtext::DumpText(doc);
  (void)richtext::DumpHtml(doc);
  return 0;
}
