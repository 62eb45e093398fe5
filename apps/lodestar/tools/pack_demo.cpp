// Build-time packer of lodestar's demo course: the demo course program becomes a program
// file (header, native program, appended archive with its greeting, checksum), which goes
// as "COURSE.exe" into a ZIP archive, which goes as "COURSE.ZIP" into the demo baggage
// archive. Usage: lodestar_pack_demo <course program> <output .bag>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "framework/archives/bag_writer.h"
#include "framework/launch/course_pack.h"
#include "framework/launch/program_file.h"

namespace {

constexpr const char* kGreeting =
    "Welcome to the demo course! This text comes from the archive appended to my own "
    "program file.";

std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lodestar_pack_demo <course program> <output .bag>\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::string native{std::istreambuf_iterator<char>(in), {}};
    if (native.empty()) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string appended = bagwrite::BuildArchive({{"WELCOME.TXT", kGreeting}}, {},
                                                        ProgramArchiveStart(native.size()));
    const std::vector<uint8_t> program = BuildProgramFile(Bytes(native), Bytes(appended));
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::string zip =
        BuildZipArchive({{"COURSE.exe", std::string(program.begin(), program.end()), now}});
    const std::string bag = bagwrite::BuildArchive({{"COURSE.ZIP", zip}}, {});
    // Written beside and renamed, so a failed run leaves no half-written archive.
    const std::string part = std::string(argv[2]) + ".part";
    WriteBytes(part, bag);
    if (std::rename(part.c_str(), argv[2]) != 0) throw std::runtime_error("cannot rename " + part);
  } catch (const std::exception& e) {
    std::cerr << "lodestar_pack_demo: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
