/*
 * Keeps the visual globals in one function-local static record, which startup fills and the
 * getters read. Before VisualGlobalsStartup, FontList gives nullptr and both numbers are 0.
 */
#include "framework/interfaces/visual_globals.h"

#include <memory>

#include "framework/interfaces/cursor_unit.h"
#include "platform/win/registeredatoms.h"

namespace {

struct VisualObjects {
  std::unique_ptr<TFontList> fonts;
  unsigned clipboardFormat = 0;
  unsigned unicodeMessage = 0;
};

VisualObjects& Visuals() {
  static VisualObjects objects;
  return objects;
}

constexpr TCursorRow kVisualCursors[] = {
    {"LineArrow", 22}, {"Fill", 23}, {"TabDel", 24}, {"RefCursor", 25}, {"IDC_HAND", 28}};

}  // namespace

TFontList* FontList() { return Visuals().fonts.get(); }
unsigned TextClipboardFormat() { return Visuals().clipboardFormat; }
unsigned UnicodeCharMessage() { return Visuals().unicodeMessage; }

void VisualGlobalsStartup() {
  VisualObjects& o = Visuals();
  LoadCursors(kVisualCursors);
  o.fonts = std::make_unique<TFontList>();
  o.clipboardFormat = win::RegisterClipboardFormatW(u"Halvern Text");
  o.unicodeMessage = win::RegisterWindowMessageW(u"VyrUnicodeChar");
}

// Frees the list together with the objects it owns, so pointers taken from FontList must not be
// used afterwards. The two registered numbers keep their values.
void VisualGlobalsShutdown() { Visuals().fonts.reset(); }
