/*
 * Holds a list of lemma-index reads to be answered with a set result instead, matched by dict and
 * headword. Setting a fault replaces the one for the same pair, and a null headword clears the
 * list. Both functions change the list under one mutex and then refresh the flag from it, so the
 * flag falls once the last fault is spent.
 */
#include "platform/hostlibs/lexstore/readfaults.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {
namespace {

struct ReadFault {
  int dict = -1;
  std::string headword;
  int result = 0;
  int count = 0;
};

// The seam's state; the flag keeps every read without a fault set off the mutex.
std::atomic<bool> g_armed{false};
std::mutex g_mutex;
std::vector<ReadFault> g_faults;

}  // namespace

void FailLemmaReadsForTesting(int dict, const char* headword, int result, int count) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (headword == nullptr) {
    g_faults.clear();
  } else {
    std::erase_if(g_faults,
                  [&](const ReadFault& f) { return f.dict == dict && f.headword == headword; });
    if (count > 0 && result != 0) g_faults.push_back({dict, headword, result, count});
  }
  g_armed = !g_faults.empty();
}

int InjectedLemmaReadFault(int dict, std::string_view headword) {
  if (!g_armed.load(std::memory_order_relaxed)) return 0;
  const std::lock_guard<std::mutex> lock(g_mutex);
  const auto fault = std::find_if(g_faults.begin(), g_faults.end(), [&](const ReadFault& f) {
    return f.dict == dict && f.headword == headword;
  });
  if (fault == g_faults.end()) return 0;
  const int result = fault->result;
  // A count of 2 answers two reads: the second brings it to 0 and erases the entry, hence the copy
  // of result above.
  if (--fault->count == 0) g_faults.erase(fault);
  g_armed = !g_faults.empty();
  return result;
}

}  // namespace lexstore
