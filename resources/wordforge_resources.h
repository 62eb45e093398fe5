#pragma once
// The compiled resources of Wordforge: dialogs, menus and strings of every interface
// language (German at the base numbers, English at base + 10000, French where it has its
// own numbers).

#include "platform/classlib/restemplate.h"

const ResourceModule& WordforgeResources();

// Where a string the tables lack is found instead: English for another language, German
// for English (wordforge_module.cpp).
unsigned WordforgeStringFallback(unsigned id);
