#include "editing/xmltext.h"

#include <string>
#include <string_view>

#include "editing/xmlappend.h"
#include "platform/markup/escape.h"

FILE* XmlCopyFile = nullptr;

namespace {

struct Entity {
  char character;
  std::string_view text;
};

// The order in which Xml2Ansi looks for the entities: the five named ones, and the
// references Char2Xml writes for the bytes Windows-1252 leaves undefined.
constexpr Entity kEntities[] = {
    {'<', "&lt;"},      {'>', "&gt;"},      {'"', "&quot;"},    {'\'', "&apos;"},
    {'\x81', "&#129;"}, {'\x8D', "&#141;"}, {'\x8F', "&#143;"}, {'\x90', "&#144;"},
    {'\x9D', "&#157;"}, {'&', "&amp;"},
};

}  // namespace

int Char2Xml(CString& text) {
  if (HasXmlMarkup(text.view())) text = CString(markup::XmlEscaped(text.view()));
  return 1;
}

void Xml2Ansi(CString& text) {
  std::string s = text.str();
  for (;;) {
    bool replaced = false;
    for (const Entity& entity : kEntities) {
      const std::size_t at = s.find(entity.text);
      if (at == std::string::npos) continue;
      s.replace(at, entity.text.size(), 1, entity.character);
      replaced = true;
      break;
    }
    if (!replaced) break;
  }
  text = CString(s);
}
