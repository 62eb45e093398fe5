// What storing entries with their translations costs the engine: N entries (WF_TRANSFER_WRITES,
// 20,000 unless told), each stored as a word-list import stores a line, in a transaction of
// its own under bulk durability: the headword's index, its source parts, the translations
// text of its part (two translations) and a description of one of them. Printed per entry:
// the CPU time of the storing thread, the bytes the process wrote (log and file, the kernel's
// count), and the file's size once closed. Only calls every build of the engine answers, so
// that the same program measures a build from before a change beside one after it.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long long BytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "wchar:") return value;
  return -1;
}

int Entries() {
  const char* told = std::getenv("WF_TRANSFER_WRITES");
  const int n = told != nullptr ? std::atoi(told) : 0;
  return n > 0 ? n : 20000;
}

std::string Record(const std::string& target, int number) {
  std::string record = "'" + target + "'";
  for (const char* field : {"", "", "", "", "xf(a)", "sg", "nom", "goals"})
    record += std::string("\x01") + field;
  return record + "\x01" + std::to_string(number);
}

void BM_StoreEntries(benchmark::State& state) {
  const int n = Entries();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("transferwrites-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "dict.lxd").string();
  double seconds = 0;
  long long written = 0;
  for (auto _ : state) {
    std::filesystem::remove(path);
    long h = 0;
    LexCreateSession(&h);
    if (DictCreateDB(h, path.c_str(), GetWhichDB()) != 0 ||
        LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_WRITE) != 0 ||
        LexSetBulkDurability(h, 0, 1) != 0)
      state.SkipWithError("open");
    const long long bytesBefore = BytesWritten();
    const double start = ThreadSeconds();
    for (int i = 0; i < n; ++i) {
      const std::string word = "wort" + std::to_string(i);
      const int part = 100 + i;
      const int number = 100 + 2 * i;
      const std::string index = word + "\x01" + std::to_string(part);
      const std::string source = word + "\t" + std::to_string(part) + "\x01'" + word + "'\x01" +
                                 "3\x01\x01\x01\x01\x01\x01\x01"
                                 "1\x01" +
                                 word;
      const std::string transfer = std::to_string(part) + "\t" +
                                   Record("word" + std::to_string(i), number) + "\x02" +
                                   Record("term" + std::to_string(i), number + 1);
      if (DictBeginTransaction(h, 0) != 0 ||
          DictUpdateLemmaIndexes(h, 0, word.c_str(), index.c_str()) != 0 ||
          DictUpdateSourcePartsChar(h, 0, source.c_str()) != 0 ||
          DictUpdateTransferPartsChar(h, 0, transfer.c_str()) != 0 ||
          DictUpdateTransferDescription(h, 0, number, "a description") != 0 ||
          DictEndTransaction(h, 0) != 0) {
        state.SkipWithError("store");
        break;
      }
    }
    seconds += ThreadSeconds() - start;
    LexSetBulkDurability(h, 0, 0);
    written += BytesWritten() - bytesBefore;
    LexCloseSession(h);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cpu_us_per_entry"] = seconds / runs / n * 1e6;
  state.counters["bytes_written_per_entry"] = static_cast<double>(written) / runs / n;
  state.counters["file_bytes_per_entry"] =
      static_cast<double>(std::filesystem::file_size(path)) / n;
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_StoreEntries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
