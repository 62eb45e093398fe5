#pragma once
// The visual globals: the font list, the text clipboard format and the Unicode character
// message, with the visual cursors. They exist from VisualGlobalsStartup to
// VisualGlobalsShutdown (startup.h runs them in order).

#include "framework/interfaces/vyr_classes.h"

TFontList* FontList();
unsigned TextClipboardFormat();  // "Halvern Text"
unsigned UnicodeCharMessage();   // "VyrUnicodeChar"
void VisualGlobalsStartup();
void VisualGlobalsShutdown();
