/*
 * Passes a stream's output on to C's stdout and remembers the first failure until Finish reports
 * it. No buffer area is set up here, so single characters reach overflow and longer runs xsputn,
 * while stdout does the buffering.
 */
#include "apps/parlora/standardoutput.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace parlora {

StandardOutput::StandardOutput(std::ostream& stream)
    : m_stream(stream), m_previous(stream.rdbuf(this)) {}

StandardOutput::~StandardOutput() {
  sync();
  m_stream.rdbuf(m_previous);
}

void StandardOutput::NoteFailure() {
  // EIO stands in when the library left errno at 0, since a zero m_error would read as success.
  // Callers clear errno before writing so that an old value is not recorded.
  if (m_error == 0) m_error = errno != 0 ? errno : EIO;
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  errno = 0;
  if (std::fputc(traits_type::to_char_type(c), stdout) == EOF) {
    NoteFailure();
    return traits_type::eof();
  }
  return c;
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count) {
  errno = 0;
  const std::size_t written = std::fwrite(text, 1, static_cast<std::size_t>(count), stdout);
  if (written != static_cast<std::size_t>(count)) NoteFailure();
  return static_cast<std::streamsize>(written);
}

int StandardOutput::sync() {
  errno = 0;
  if (std::fflush(stdout) != 0) {
    NoteFailure();
    return -1;
  }
  return 0;
}

std::optional<std::string> StandardOutput::Finish() {
  // A stream already in a failed state may skip its flush, so sync is also called directly.
  m_stream.flush();
  sync();
  // A write the C library buffered may have failed without telling fwrite's caller.
  if (m_error == 0 && std::ferror(stdout) != 0) m_error = EIO;
  if (m_error == 0) return std::nullopt;
  return std::string(std::strerror(m_error));
}

}  // namespace parlora
