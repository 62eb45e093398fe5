// tablegen: turns table data files (UTF-8, format in tableparse.h) into a C++ source of
// constant tables with Windows-1252 texts.
//   tablegen --out FILE.cpp data.tsv
// A malformed data file stops the build with "file:line: what" on standard error. The
// output is only replaced when its text changes, so an unchanged file rebuilds nothing.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "resources/generated_file.h"
#include "resources/tablegen/tableemit.h"
#include "resources/tablegen/tableparse.h"

int main(int argc, char** argv) {
  std::string outPath, input;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc)
      outPath = argv[++i];
    else
      input = a;
  }
  if (outPath.empty() || input.empty()) {
    std::cerr << "usage: tablegen --out FILE.cpp data.tsv\n";
    return 2;
  }
  try {
    std::ifstream in(input, std::ios::binary);
    if (!in) throw tablegen::TableError(input + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const tablegen::DataFile file = tablegen::ParseDataFile(text.str(), input);
    const std::size_t slash = input.find_last_of('/');
    const std::string code =
        tablegen::EmitTables(file, slash == std::string::npos ? input : input.substr(slash + 1));
    const std::string failed = buildtools::WriteGeneratedFile(outPath, code);
    if (!failed.empty()) throw tablegen::TableError(failed + ": cannot be written");
  } catch (const tablegen::TableError& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
