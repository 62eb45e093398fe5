#pragma once
// Formwell32: the outside library that holds the templates of the subject-area name
// dialogs. Ours holds nothing but those resources (formwell.rc):
//
//   811 / 812   name of a new subject area or group (German / English)
//   814 / 815   name and a second text
//   823 / 824   name of the subject area to move under
//
// each with the edit 1629 (and 1323 in 814 and 815), OK, Cancel and the help button 1665.
//
// Loading registers the resources as a module whose file is "<folder>\Formwell32.dll", as
// the host loads the library beside Wordforge; GetModuleHandle("Formwell32.dll")
// (platform/classlib/resmodule.h) then finds it. Nothing else reaches the module.

#include <string>

#include "platform/classlib/restemplate.h"
#include "platform/classlib/wintypes.h"

inline constexpr const char* kFormwellFileName = "Formwell32.dll";

// The compiled templates.
const ResourceModule& FormwellResources();

// Registers the module with its file in windowsFolder ("C:\\Programme\\Parlora", with or
// without a final backslash; empty: the file name alone) and answers its handle. Loading
// again moves the file and gives the same handle.
HINSTANCE FormwellLoad(const std::string& windowsFolder);
// Forgets the module: GetModuleHandle no longer finds it. Harmless when not loaded.
void FormwellUnload();
