/*
 * Owns one parentless rich-text control: the constructor registers the control class and then
 * creates the window, and loading and document access both go through the handle it keeps.
 */
#include "apps/parlora/richtextwindow.h"

#include <string>

#include "apps/parlora/usageerror.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/winstyles.h"
#include "platform/classlib/wndclass.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/txmessages.h"

namespace parlora {

RichTextWindow::RichTextWindow() {
  richtext::RegisterControlClass();
  const RECT rect{0, 0, 640, 480};
  m_hwnd = CreateWindowEx(0, richtext::kControlClass, "", WS_VISIBLE, rect, nullptr, 0, nullptr);
  if (m_hwnd == nullptr) throw CommandError("the rich-text control could not be made");
}

RichTextWindow::~RichTextWindow() { ::DestroyWindow(m_hwnd); }

bool RichTextWindow::LoadHtml(std::string_view html) {
  // The descriptor takes a bare char pointer, so the view is copied to gain a terminating null.
  // The copy lasts long enough because SendMessage returns only once the message is handled.
  const std::string text(html);
  richtext::TX_LOADDESC desc;
  desc.version = richtext::kMinVersion;
  desc.html = text.c_str();
  return ::SendMessage(m_hwnd, richtext::TX_LOAD, 0, reinterpret_cast<LPARAM>(&desc)) != 0;
}

const richtext::Document& RichTextWindow::Document() const { return *richtext::DocumentOf(m_hwnd); }

}  // namespace parlora
