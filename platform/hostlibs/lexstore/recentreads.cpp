#include "platform/hostlibs/lexstore/recentreads.h"

#include <algorithm>

namespace lexstore {

const RecentReads::Answer* RecentReads::Find(std::string_view key) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (answers_[i].key == key) return &answers_[i];
  return nullptr;
}

void RecentReads::Note(std::string_view key, const std::string_view* first,
                       std::string_view second) {
  Answer* answer = nullptr;
  for (std::size_t i = 0; i < count_ && answer == nullptr; ++i)
    if (answers_[i].key == key) answer = &answers_[i];
  if (answer == nullptr) {
    answer = &answers_[next_];
    next_ = (next_ + 1) % answers_.size();
    count_ = std::min(count_ + 1, answers_.size());
    answer->key.assign(key);
  }
  answer->found = first != nullptr;
  if (first != nullptr) answer->first.assign(*first);
  answer->second.assign(second);
}

}  // namespace lexstore
