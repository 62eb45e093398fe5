// Preloaded (LD_PRELOAD) into a parlora of a stop test: installs the engine's write hook,
// which holds the first write to the table that PARLORA_STALL_TABLE names inside a
// statement that runs until a stop signal ends it. Just before, it prints
// "lexstore: a write held" on standard output, so that the test sends its signal once the
// write is under way and waits for no time.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

struct HeldWrite {
  std::string table;
  bool held = false;
};

int Hook(void* context, int phase, const char* table, const char*, const char*) {
  auto* write = static_cast<HeldWrite*>(context);
  if (phase != 0 || write->held || write->table != table) return 0;
  write->held = true;
  static constexpr char kSaid[] = "lexstore: a write held\n";
  if (::write(STDOUT_FILENO, kSaid, sizeof kSaid - 1) < 0) return 0;
  return LEX_HOOK_STALL;
}

__attribute__((constructor)) void Install() {
  const char* table = std::getenv("PARLORA_STALL_TABLE");
  if (table == nullptr || *table == '\0') return;
  // Lives as long as the process: the hook may be called until its last write.
  static HeldWrite write;
  write.table = table;
  LexSetWriteHook(&Hook, &write);
}

}  // namespace
