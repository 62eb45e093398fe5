#pragma once
// The engine's row writes as a test sees them through its write hook: counted by table,
// change and key, and refused where the test says. Installed for the object's life; one at
// a time.

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace testsupport {

class EngineWrites {
 public:
  // Answers whether a write (table, change, key) is refused; none is unless told.
  using Refuse = std::function<bool(const std::string& table, const std::string& change,
                                    const std::string& key)>;

  explicit EngineWrites(Refuse refuse = nullptr) : refuse_(std::move(refuse)) {
    LexSetWriteHook(&EngineWrites::Hook, this);
  }
  ~EngineWrites() { LexSetWriteHook(nullptr, nullptr); }
  EngineWrites(const EngineWrites&) = delete;
  EngineWrites& operator=(const EngineWrites&) = delete;

  // The rows written since made or reset: (table, change, key) -> times.
  using Written = std::map<std::tuple<std::string, std::string, std::string>, int>;
  const Written& written() const { return written_; }
  void Reset() { written_.clear(); }

  // How many writes of this change the table took.
  int Count(const std::string& table, const std::string& change) const {
    int n = 0;
    for (const auto& [row, times] : written_)
      if (std::get<0>(row) == table && std::get<1>(row) == change) n += times;
    return n;
  }

 private:
  static int Hook(void* context, int phase, const char* table, const char* change,
                  const char* key) {
    auto* self = static_cast<EngineWrites*>(context);
    if (phase == 0) return self->refuse_ && self->refuse_(table, change, key) ? 1 : 0;
    ++self->written_[{table, change, key}];
    return 0;
  }

  Refuse refuse_;
  Written written_;
};

}  // namespace testsupport
