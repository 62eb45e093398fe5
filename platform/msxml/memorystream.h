#pragma once
// A growing in-memory byte stream: the output of a style-sheet processor.

#include <cstddef>
#include <string>
#include <string_view>

class MemoryStream {
 public:
  void Write(std::string_view bytes) { bytes_.append(bytes); }
  const std::string& Bytes() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }
  void Clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};
