/*
 * Builds a ZIP archive wholly in memory: libzip writes into a growable buffer source, which is
 * read back into a string once the archive is closed. Each failure path releases the libzip
 * objects it still holds before it throws.
 */
#include "framework/launch/course_pack.h"

#include <zip.h>

#include <stdexcept>

namespace {

// The symbolic link file type (0120000) with permissions 0777; Unix modes sit in the upper 16 bits
// of the external attributes, hence the shift below.
constexpr uint32_t kUnixSymbolicLinkMode = 0120777;

std::runtime_error ZipFailure(const char* what, zip_error_t* error) {
  return std::runtime_error(std::string(what) + ": " + zip_error_strerror(error));
}

}  // namespace

std::string BuildZipArchive(const std::vector<TPackItem>& Items) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (buffer == nullptr) throw ZipFailure("zip_source_buffer_create", &error);
  zip_source_keep(buffer);  // read back after zip_close
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (zip == nullptr) {
    zip_source_free(buffer);
    throw ZipFailure("zip_open_from_source", &error);
  }
  for (const TPackItem& item : Items) {
    // The final 0 leaves the bytes with the caller and libzip reads them only in zip_close, so
    // Items must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(zip, item.Data.data(), item.Data.size(), 0);
    const zip_int64_t index =
        data == nullptr ? -1 : zip_file_add(zip, item.Name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // zip_file_add takes over the source only when it succeeds.
      if (data != nullptr) zip_source_free(data);
      // Copied first, because zip_discard frees the text along with the archive.
      const std::string reason = zip_strerror(zip);
      zip_discard(zip);
      zip_source_free(buffer);
      throw std::runtime_error("cannot add " + item.Name + ": " + reason);
    }
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), static_cast<time_t>(item.TimeStamp),
                       0);
    if (item.SymbolicLink) {
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       kUnixSymbolicLinkMode << 16);
    }
  }
  if (zip_close(zip) != 0) {
    const std::string reason = zip_strerror(zip);
    zip_discard(zip);
    zip_source_free(buffer);
    throw std::runtime_error("zip_close: " + reason);
  }
  std::string bytes;
  zip_stat_t st;
  if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(st.size);
    const zip_int64_t n = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    // A failed read leaves the string empty, which the check below turns into an exception.
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
  }
  zip_source_free(buffer);
  if (bytes.empty()) throw std::runtime_error("the ZIP archive could not be read back");
  return bytes;
}
