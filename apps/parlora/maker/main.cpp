// parlora_make_demo: builds the demo dictionary of the host stand-in at build time.
// Usage: parlora_make_demo SOURCE OUTPUT. The source format is described in demosource.h.
// The dictionary is built in a file beside OUTPUT and renamed into place only when every
// entry was stored, so a failed run leaves no half-written dictionary behind.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "apps/parlora/maker/demobuilder.h"
#include "apps/parlora/maker/demosource.h"
#include "editing_german/germaneditwords.h"
#include "editing_other/english/englisheditwords.h"
#include "editing_other/french/frencheditwords.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/french/entrylookup.h"
#include "wordclasses/german/entrylookup.h"
#include "wordclasses/languages/languageword.h"

namespace {

constexpr const char* kUsage =
    "usage: parlora_make_demo SOURCE OUTPUT\n"
    "Builds the demo dictionary OUTPUT (an engine dictionary file) from the UTF-8 entry\n"
    "list SOURCE (one entry per block; the format is described at the top of the source\n"
    "and in apps/parlora/maker/demosource.h). Errors name the source line; on error\n"
    "OUTPUT is left as it was.\n";

// The last path component, as the messages name the source.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The files the engine keeps beside a dictionary file (its journals and its lock file).
void RemoveCompanions(const std::string& path) {
  for (const char* suffix : {"-wal", "-shm", "-journal", "-locks"})
    std::remove((path + suffix).c_str());
}

void RemoveDictionary(const std::string& path) {
  std::remove(path.c_str());
  RemoveCompanions(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc != 3) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string source = argv[1];
  const std::string output = argv[2];
  const std::string part = output + ".part";
  try {
    InstallGenericSlotFactory();
    InstallLanguageWords();
    InstallEnglishEditWords();
    InstallFrenchEditWords();
    InstallGermanEditWords();
    InstallGermanEntryLookup();
    InstallFrenchEntryLookup();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));

    std::ifstream in(source, std::ios::binary);
    if (!in) throw demo::DemoSourceError(source + ": cannot be opened");
    const std::vector<demo::DemoEntry> entries = demo::ParseDemoSource(in, BaseName(source));
    RemoveDictionary(part);  // a leftover of a killed run
    try {
      demo::BuildDemoDictionary(entries, part, BaseName(source));
    } catch (...) {
      RemoveDictionary(part);
      throw;
    }
    // The session is closed, so the file holds everything. The old dictionary's journals
    // must not meet the new file (the engine would replay them into it).
    RemoveCompanions(part);
    RemoveCompanions(output);
    if (std::rename(part.c_str(), output.c_str()) != 0) {
      RemoveDictionary(part);
      throw demo::DemoSourceError(output + ": cannot be written");
    }
    std::cout << "parlora_make_demo: " << entries.size() << " entries into " << output << "\n";
  } catch (const std::exception& e) {
    std::cerr << "parlora_make_demo: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
