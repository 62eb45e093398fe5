#pragma once
// Runs one style sheet of the library's folder over a parsed document.

#include <string>

class DOMDocument;

// The native path of a Windows-form path in Windows-1252.
std::string NativePath(const std::string& windowsPath);

// Loads the sheet at windowsPath and transforms input into output. On any failure output is
// empty and false is returned; a sheet that does not compile or a processor that cannot be
// made is also reported on standard output.
bool TransformWithSheet(const std::string& windowsPath, const DOMDocument& input,
                        std::string& output);
