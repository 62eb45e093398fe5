#pragma once
// A rich-text control window of the host, on its own (the headless desktop needs no
// parent): made by the constructor, destroyed with the object.

#include <string_view>

#include "platform/classlib/wintypes.h"

namespace richtext {
class Document;
}

namespace parlora {

class RichTextWindow {
 public:
  RichTextWindow();  // throws CommandError when the control cannot be made
  ~RichTextWindow();
  RichTextWindow(const RichTextWindow&) = delete;
  RichTextWindow& operator=(const RichTextWindow&) = delete;

  HWND Hwnd() const { return m_hwnd; }
  // Loads an HTML page (Windows-1252) as the host's entry window does (TX_LOAD); false
  // when the control refused it.
  bool LoadHtml(std::string_view html);
  const richtext::Document& Document() const;

 private:
  HWND m_hwnd = nullptr;
};

}  // namespace parlora
