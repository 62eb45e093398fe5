#pragma once
// What the calls on one dictionary of one session read and write, told by key to the
// observer LexObserveKeys set (none by default). Internal to the engine.

#include <string_view>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {

class KeyObserver {
 public:
  void Set(LexKeyObserver observer, void* context) {
    m_observer = observer;
    m_context = observer != nullptr ? context : nullptr;
  }
  // A record looked up by key, found or not.
  void Read(int table, std::string_view key) const { Tell(LEX_KEY_READ, table, key, {}); }
  // A record stored, changed or deleted by key; text: what was offered to be stored.
  void Write(int table, std::string_view key, std::string_view text = {}) const {
    Tell(LEX_KEY_WRITE, table, key, text);
  }
  // A read whose answer hangs on records under other keys than the one given (a step to the
  // next headword, a walk over all of them).
  void ReadRange(int table, std::string_view from) const {
    Tell(LEX_KEY_READ_RANGE, table, from, {});
  }

 private:
  void Tell(int access, int table, std::string_view key, std::string_view text) const {
    if (m_observer == nullptr) return;
    m_observer(m_context, access, table, key.data(), static_cast<int>(key.size()), text.data(),
               static_cast<int>(text.size()));
  }

  LexKeyObserver m_observer = nullptr;
  void* m_context = nullptr;
};

}  // namespace lexstore
