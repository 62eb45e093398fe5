// tablegen: turns table data files (UTF-8, format in tableparse.h) into a C++ source of
// constant tables with Windows-1252 texts.
//   tablegen --out FILE.cpp data.tsv
// A malformed data file stops the build with "file:line: what" on standard error. The
// output is only replaced when its text changes, so an unchanged file rebuilds nothing.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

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
    std::ifstream old(outPath, std::ios::binary);
    std::ostringstream oldText;
    if (old) oldText << old.rdbuf();
    if (!old || oldText.str() != code) {
      const std::string tmp = outPath + ".tmp";
      {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << code;
        if (!out.flush()) throw tablegen::TableError(tmp + ": cannot be written");
      }
      if (std::rename(tmp.c_str(), outPath.c_str()) != 0)
        throw tablegen::TableError(outPath + ": cannot be written");
    }
  } catch (const tablegen::TableError& e) {
    std::cerr << "error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
