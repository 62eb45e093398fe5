#pragma once
// Writes a parsed resource script as C++ source: constant tables (platform/classlib/
// restemplate.h) and one function `const ResourceModule& <symbol>()` that returns them.

#include <string>

#include "resources/rcgen/rcparse.h"

namespace rc {

std::string EmitModule(const Script& script, const std::string& moduleName,
                       const std::string& symbol);

}  // namespace rc
