#include "shell/export/wholefile.h"

#include <random>

#include "platform/rtl/widefiles.h"
#include "platform/win/codepage.h"
#include "platform/win/process.h"

namespace {

// A file that exists and has no size of a plain file: a pipe, a device.
bool IsSpecial(const std::string& utf8) {
  const std::u16string wide = win::Utf8ToUtf16(utf8);
  return WideFileExists(wide) && WideFileSize(wide) < 0;
}

}  // namespace

WholeFile::WholeFile(const CString& path) : m_target(win::Cp1252ToUtf8(path.str())) {
  if (IsSpecial(m_target)) {
    m_file = std::fopen(m_target.c_str(), "w");
    return;
  }
  std::random_device random;
  for (int attempt = 0; attempt < 16 && m_file == nullptr; ++attempt) {
    char tail[32];
    std::snprintf(tail, sizeof tail, ".%d-%08x.part", win::CurrentProcessId(),
                  static_cast<unsigned>(random()));
    m_scratch = m_target + tail;
    // "x": created new, never one that exists.
    m_file = std::fopen(m_scratch.c_str(), "wx");
  }
  if (m_file == nullptr) m_scratch.clear();
}

WholeFile::~WholeFile() { Discard(); }

bool WholeFile::Write(std::string_view text) {
  if (m_file == nullptr || m_failed) return false;
  m_failed = std::fwrite(text.data(), 1, text.size(), m_file) != text.size();
  return !m_failed;
}

bool WholeFile::Commit() {
  if (m_file == nullptr) return false;
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (m_failed || !closed) {
    Discard();
    return false;
  }
  if (m_scratch.empty()) return true;
  // rename replaces an existing target in one step: a reader sees the old file or the new.
  if (std::rename(m_scratch.c_str(), m_target.c_str()) != 0) {
    Discard();
    return false;
  }
  m_scratch.clear();
  return true;
}

void WholeFile::Discard() {
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  if (!m_scratch.empty()) std::remove(m_scratch.c_str());
  m_scratch.clear();
}
