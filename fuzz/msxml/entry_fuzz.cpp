// Loads the fuzzed bytes as entry XML and does with it what the entry display does: runs
// the entry style sheet of the host folder over it, selects senses and translations (the
// sense id bound as a variable), removes repeated translations and writes the document
// back. Whatever the bytes, this must end without a crash, a leak or a read of any file
// beyond the sheets.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/msxml/xsltemplate.h"

namespace {

const XSLTemplate& EntryTemplate() {
  static const XSLTemplate* const compiled = [] {
    auto* xslTemplate = new XSLTemplate;
    DOMDocument sheet;
    if (!sheet.load(std::string(WF_HOST_DATA) + "/Entry.xsl") ||
        !xslTemplate->putref_stylesheet(sheet)) {
      std::abort();  // the fixed sheet must load
    }
    return xslTemplate;
  }();
  return *compiled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DOMDocument entry;
  entry.loadXML(text);

  const auto processor = EntryTemplate().createProcessor();
  MemoryStream stream;
  processor->put_input(entry);
  processor->put_output(stream);
  processor->transform();

  if (const auto root = entry.documentElement()) {
    for (const DOMNode& sense : entry.selectNodes("//dict/entry/sense")) {
      const std::string sid =
          sense.selectSingleNode("@sid") ? sense.selectSingleNode("@sid")->text() : std::string();
      root->selectNodes("//dict/entry/sense[attribute::sid=$sid]/*/targetlemma", {{"sid", sid}});
      std::set<std::string> seen;
      for (const DOMNode& trans : sense.selectNodes("trans")) {
        const auto target = trans.selectSingleNode("targetlemma");
        if (!seen.insert(target ? target.value().text() : std::string()).second) {
          sense.removeChild(trans);
        }
      }
    }
    DOMDocument again;
    again.loadXML(entry.xml());
  }
  return 0;
}
