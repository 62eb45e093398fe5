#include "apps/parlora/outputfile.h"

#include <string>
#include <system_error>

#include "apps/parlora/usageerror.h"

namespace parlora {
namespace {

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

OutputStream::OutputStream(std::filesystem::path target) : m_target(std::move(target)) {
  if (m_target.empty() || m_target.filename().empty())
    throw CommandError("no file name given for the output");
  m_temporary = m_target;
  m_temporary += ".part";
  m_file = std::fopen(m_temporary.c_str(), "wb");
  if (m_file == nullptr) throw CommandError("cannot write " + Quoted(m_target));
}

OutputStream::~OutputStream() {
  if (m_file == nullptr) return;
  std::fclose(m_file);
  std::error_code ignored;
  std::filesystem::remove(m_temporary, ignored);
}

void OutputStream::Commit() {
  FILE* file = m_file;
  m_file = nullptr;
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  std::error_code error;
  if (written && closed) std::filesystem::rename(m_temporary, m_target, error);
  if (!written || !closed || error) {
    std::error_code ignored;
    std::filesystem::remove(m_temporary, ignored);
    throw CommandError("cannot write " + Quoted(m_target));
  }
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  OutputStream out(path);
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.Get()) != bytes.size())
    throw CommandError("cannot write " + Quoted(path));
  out.Commit();
}

}  // namespace parlora
