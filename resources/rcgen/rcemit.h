#pragma once
// Writes a parsed resource script as C++ source: constant tables (platform/classlib/
// restemplate.h) and one function `const ResourceModule& <symbol>()` that returns them.
// stringFallback, when not empty, names a function `unsigned F(unsigned id)` defined
// elsewhere that the module asks where a string it lacks is found instead.

#include <string>

#include "resources/rcgen/rcparse.h"

namespace rc {

std::string EmitModule(const Script& script, const std::string& moduleName,
                       const std::string& symbol, const std::string& stringFallback = "");

}  // namespace rc
