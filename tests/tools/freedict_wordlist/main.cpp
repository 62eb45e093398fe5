// freedict_wordlist INDEX DICT OUT [--every N] [--tagged] [--separator S] [--first-forms]
// [--swap]: writes the word list of a FreeDict dictionary (see freedict.h) and prints the
// counts. --first-forms reads the forms as the Spanish-German dictionary gives them, --swap
// writes the reverse pair (source and target exchanged).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <utility>

#include "tests/tools/freedict_wordlist/freedict.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: freedict_wordlist INDEX DICT OUT [--every N] [--tagged] "
                 "[--separator S] [--first-forms] [--swap]\n");
    return 2;
  }
  int every = 1;
  freedict::Layout layout = freedict::Layout::Separated;
  std::string separator = "@@@";
  freedict::Forms forms = freedict::Forms::AsWritten;
  bool swap = false;
  for (int i = 4; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--every" && i + 1 < argc)
      every = std::atoi(argv[++i]);
    else if (arg == "--tagged")
      layout = freedict::Layout::Tagged;
    else if (arg == "--separator" && i + 1 < argc)
      separator = argv[++i];
    else if (arg == "--first-forms")
      forms = freedict::Forms::First;
    else if (arg == "--swap")
      swap = true;
    else {
      std::fprintf(stderr, "freedict_wordlist: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  try {
    freedict::Counts counts;
    auto lines = freedict::Convert(freedict::ReadIndex(argv[1]), freedict::ReadDict(argv[2]), every,
                                   counts, freedict::Glosses::None, forms);
    if (swap) lines = freedict::Swapped(std::move(lines));
    std::ofstream out(argv[3], std::ios::binary);
    for (const auto& t : lines) out << freedict::FormatLine(t, layout, separator) << "\r\n";
    out.close();
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    std::printf("entries %ld, lines %ld, other parts of speech %ld, unmappable %ld\n",
                counts.entries, counts.translations, counts.otherPos, counts.unmappable);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "freedict_wordlist: %s\n", error.what());
    return 1;
  }
}
