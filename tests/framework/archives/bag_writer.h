#pragma once
// Test helpers over the archive writer (framework/archives/bag_writer.h): its names under
// the tests' namespace, stand-in programs with an archive appended, and writing fixtures
// to disk. Tests damage the bytes with the writer's field offsets where they need a broken
// file.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/archives/bag_writer.h"

namespace bagtest {

using bagwrite::BagItem;
using bagwrite::BagLayout;
using bagwrite::BuildArchive;
using bagwrite::BuildDirectory;
using bagwrite::DeflateBytes;
using bagwrite::EntrySize;
using bagwrite::GetLE32;
using bagwrite::HeaderSize;
using bagwrite::kEntryFlags;
using bagwrite::kEntryNameLength;
using bagwrite::kEntryOffset;
using bagwrite::kEntrySize;
using bagwrite::PutLE16;
using bagwrite::PutLE32;

// A stand-in program: "MZ", padding, and the location word at offset 28.
inline std::string FakeProgram(std::size_t size, std::int32_t locationWord) {
  std::string program(std::max<std::size_t>(size, 64), '\0');
  program[0] = 'M';
  program[1] = 'Z';
  for (std::size_t i = 64; i < program.size(); ++i) program[i] = static_cast<char>(i * 7);
  PutLE32(program, 28, static_cast<std::uint32_t>(locationWord));
  return program;
}

// A program with the archive appended behind it and the location word pointing at it.
inline std::string ProgramWithArchive(std::size_t programSize, const std::vector<BagItem>& items,
                                      const BagLayout& layout) {
  std::string program = FakeProgram(programSize, 0);
  PutLE32(program, 28, static_cast<std::uint32_t>(program.size()));
  return program + BuildArchive(items, layout, program.size());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace bagtest
