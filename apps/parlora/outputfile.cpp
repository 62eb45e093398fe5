#include "apps/parlora/outputfile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "apps/parlora/filepaths.h"
#include "apps/parlora/usageerror.h"

namespace parlora {
namespace {

std::string Reason(int error) {
  return error != 0 ? std::string(": ") + std::strerror(error) : std::string();
}

}  // namespace

OutputStream::OutputStream(std::string target) : m_target(std::move(target)) {
  if (m_target.empty() || NameOf(m_target).empty())
    throw CommandError("no file name given for the output");
  const bool direct = IsSpecialFile(m_target);
  errno = 0;
  // Its own scratch name: two runs writing one target must not write into each other's.
  if (!direct) {
    m_temporary = CreateScratchFile(m_target, ".part");
    if (m_temporary.empty())
      throw CommandError("cannot write \"" + m_target + "\"" + Reason(errno));
  }
  m_file = std::fopen(direct ? m_target.c_str() : m_temporary.c_str(), "wb");
  if (m_file == nullptr) {
    const int error = errno;
    if (!m_temporary.empty()) RemoveFile(m_temporary);
    throw CommandError("cannot write \"" + m_target + "\"" + Reason(error));
  }
}

OutputStream::~OutputStream() {
  if (m_file == nullptr) return;
  std::fclose(m_file);
  if (!m_temporary.empty()) RemoveFile(m_temporary);
}

void OutputStream::Fail(int error) {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  if (!m_temporary.empty()) RemoveFile(m_temporary);
  throw CommandError("cannot write \"" + m_target + "\"" + Reason(error));
}

void OutputStream::Commit() {
  if (m_file == nullptr) throw CommandError("cannot write \"" + m_target + "\"");
  // A write that failed before (the exports write unchecked) left its reason in errno.
  if (std::ferror(m_file) != 0) Fail(errno != 0 ? errno : EIO);
  errno = 0;
  if (std::fflush(m_file) != 0) Fail(errno);
  FILE* file = m_file;
  m_file = nullptr;
  if (std::fclose(file) != 0) {
    const int error = errno;
    if (!m_temporary.empty()) RemoveFile(m_temporary);
    throw CommandError("cannot write \"" + m_target + "\"" + Reason(error));
  }
  if (m_temporary.empty()) return;
  errno = 0;
  if (!RenameReplacing(m_temporary, m_target)) {
    const int error = errno;
    RemoveFile(m_temporary);
    throw CommandError("cannot write \"" + m_target + "\"" + Reason(error));
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputStream out(path);
  errno = 0;
  std::fwrite(bytes.data(), 1, bytes.size(), out.Get());
  out.Commit();
}

}  // namespace parlora
