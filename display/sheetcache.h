#pragma once
// The library's style sheets, each compiled once per process and shared by every
// transformation that uses it. A sheet whose file has changed since it was compiled is
// compiled again; one that does not load or compile is not kept, so a mended file is
// picked up by the next call. (A sheet's imports are read when it compiles: a changed
// import alone is seen once the importing sheet changes or the process starts again.)

#include <memory>
#include <string>

class XSLTemplate;

// The compiled sheet at the Windows-form path (Windows-1252), or nullptr when it does not
// load or compile; then why holds the compiler's reason, or is empty when the file could
// not be read.
std::shared_ptr<const XSLTemplate> CompiledSheet(const std::string& windowsPath, std::string& why);
