#include "platform/hostlibs/lexstore/recentreads.h"

#include <algorithm>
#include <iterator>
#include <utility>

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

const GapReads::Answer* GapReads::Find(std::string_view key) const {
  // The answer of the greatest key at or before this one holds for it when the row it found
  // is not before it: no row lies between the two keys.
  auto at = answers_.upper_bound(key);
  if (at == answers_.begin()) return nullptr;
  --at;
  const Answer& answer = at->second;
  if (answer.found && answer.key < key) return nullptr;
  return &answer;
}

std::size_t GapReads::BytesOf(const Answers::value_type& answer) {
  return sizeof answer + answer.first.size() + answer.second.key.size() +
         answer.second.first.size() + answer.second.second.size();
}

void GapReads::Note(std::string_view key, Answer answer) {
  if (answers_.size() >= kMostAnswers || bytes_ >= kMostBytes) Forget();
  auto at = answers_.lower_bound(key);
  if (at != answers_.end() && at->first == key) {
    bytes_ -= BytesOf(*at);
    at->second = std::move(answer);
  } else {
    at = answers_.emplace_hint(at, std::string(key), std::move(answer));
  }
  bytes_ += BytesOf(*at);
}

void GapReads::Written(std::string_view key) {
  // It changes the answers asked at or before it that found it, a row after it, or none.
  // Answers are true together, so the row found never moves back as the key asked grows:
  // going back from the written key, the first answer that found a row before it ends them.
  auto at = answers_.upper_bound(key);
  while (at != answers_.begin()) {
    --at;
    const Answer& answer = at->second;
    if (answer.found && answer.key < key) break;
    bytes_ -= BytesOf(*at);
    at = answers_.erase(at);
  }
}

void GapReads::Inserted(const Answer& row) {
  // The answers Written would take back all found the same row (or none): no row lies
  // between their keys. The first of them finds the new row now, and the row they found
  // follows it.
  const std::string_view key = row.key;
  const auto end = answers_.upper_bound(key);
  auto first = end;
  while (first != answers_.begin()) {
    const auto before = std::prev(first);
    if (before->second.found && before->second.key < key) break;
    first = before;
  }
  if (first == end) return;
  for (auto at = first; at != end; ++at) bytes_ -= BytesOf(*at);
  Answer following = std::move(std::prev(end)->second);
  answers_.erase(std::next(first), end);
  first->second = row;
  bytes_ += BytesOf(*first);
  if (following.found && following.key == key) return;  // the row was there: written again
  if (answers_.size() >= kMostAnswers || bytes_ >= kMostBytes) return;
  // The least key greater than the row's.
  std::string after(key);
  after += '\0';
  if (end != answers_.end() && end->first == after) return;  // known already
  bytes_ += BytesOf(*answers_.emplace_hint(end, std::move(after), std::move(following)));
}

void LastingReads::Confirm(long long dataVersion) {
  if (version_ != dataVersion) Forget();
  version_ = dataVersion;
  confirmed_ = true;
}

void LastingReads::Forget() {
  following_.Forget();
  forms_.Forget();
  for (std::optional<long long>& bound : unusedFrom_) bound.reset();
}

}  // namespace lexstore
