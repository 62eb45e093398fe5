#include "apps/parlora/outputfile.h"

#include <string>

#include "apps/parlora/filepaths.h"
#include "apps/parlora/usageerror.h"

namespace parlora {
namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

OutputStream::OutputStream(std::string target) : m_target(std::move(target)) {
  if (m_target.empty() || NameOf(m_target).empty())
    throw CommandError("no file name given for the output");
  m_temporary = m_target + ".part";
  m_file = std::fopen(m_temporary.c_str(), "wb");
  if (m_file == nullptr) throw CommandError("cannot write " + Quoted(m_target));
}

OutputStream::~OutputStream() {
  if (m_file == nullptr) return;
  std::fclose(m_file);
  RemoveFile(m_temporary);
}

void OutputStream::Commit() {
  FILE* file = m_file;
  m_file = nullptr;
  const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed || !RenameReplacing(m_temporary, m_target)) {
    RemoveFile(m_temporary);
    throw CommandError("cannot write " + Quoted(m_target));
  }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputStream out(path);
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.Get()) != bytes.size())
    throw CommandError("cannot write " + Quoted(path));
  out.Commit();
}

}  // namespace parlora
