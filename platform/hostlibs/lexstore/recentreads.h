#pragma once
// The answers of the last few reads of one kind, found by the text they asked for. The
// owner keeps them only while the reads would answer the same (one snapshot, no change of
// their table in between) and forgets them all at once.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lexstore {

class RecentReads {
 public:
  struct Answer {
    std::string key;
    bool found = false;  // false: nothing matches the key
    std::string first;   // what was found
    std::string second;
  };

  // Null when the key was not asked for since the last Forget.
  const Answer* Find(std::string_view key) const;
  // first null: nothing found. The oldest answer makes room.
  void Note(std::string_view key, const std::string_view* first, std::string_view second = {});
  void Forget() { count_ = next_ = 0; }

 private:
  std::array<Answer, 4> answers_;
  std::size_t count_ = 0;  // how many of answers_ hold an answer
  std::size_t next_ = 0;
};

}  // namespace lexstore
