// rcgen: compiles resource scripts into one C++ source of constant tables.
//   rcgen --module NAME --symbol FUNCTION --out FILE.cpp [--depfile FILE.d]
//         [--string-fallback F] script.rc...
// The depfile names the scripts and the bitmap files they read, so the build redoes the
// output when one of them changes.
// A malformed script stops the build with "file:line: what" on standard error. The output
// is only replaced when its text changes, so an unchanged script rebuilds nothing.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "resources/generated_file.h"
#include "resources/rcgen/rcemit.h"
#include "resources/rcgen/rcparse.h"

int main(int argc, char** argv) {
  std::string moduleName, symbol, outPath, depPath, fallback;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--string-fallback" && i + 1 < argc) {
      fallback = argv[++i];
    } else if ((a == "--module" || a == "--symbol" || a == "--out" || a == "--depfile") &&
               i + 1 < argc) {
      (a == "--module"   ? moduleName
       : a == "--symbol" ? symbol
       : a == "--out"    ? outPath
                         : depPath) = argv[++i];
    } else {
      inputs.push_back(a);
    }
  }
  if (moduleName.empty() || symbol.empty() || outPath.empty()) {
    std::cerr << "usage: rcgen --module NAME --symbol FUNCTION --out FILE.cpp [--depfile FILE.d] "
                 "script.rc...\n";
    return 2;
  }
  try {
    rc::Script script;
    for (const std::string& path : inputs) {
      std::ifstream in(path, std::ios::binary);
      if (!in) throw rc::ParseError(path + ": cannot be read");
      std::ostringstream text;
      text << in.rdbuf();
      rc::ParseScript(text.str(), path, script);
    }
    rc::SortAndCheck(script);
    const std::string code = rc::EmitModule(script, moduleName, symbol, fallback);
    const std::string failed = buildtools::WriteGeneratedFile(outPath, code);
    if (!failed.empty()) throw rc::ParseError(failed + ": cannot be written");
    if (!depPath.empty()) {
      const auto escaped = [](const std::string& path) {
        std::string e;
        for (const char c : path) e += c == ' ' ? std::string("\\ ") : std::string(1, c);
        return e;
      };
      // The scripts too: a depfile that names nothing counts as missing.
      std::string deps = escaped(outPath) + ":";
      for (const std::string& f : inputs) deps += " " + escaped(f);
      for (const std::string& f : script.filesRead) deps += " " + escaped(f);
      const std::string depFailed = buildtools::WriteGeneratedFile(depPath, deps + "\n");
      if (!depFailed.empty()) throw rc::ParseError(depFailed + ": cannot be written");
    }
  } catch (const rc::ParseError& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
