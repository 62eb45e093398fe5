#include "platform/msxml/cp1252encoding.h"

#include <libxml/encoding.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win/codepage.h"

namespace msxml_detail {

namespace {

// The conversions follow libxml2's contract: on return *inlen holds the bytes consumed and
// *outlen the bytes written. A conversion that runs out of room stops before the character
// that does not fit and reports what it did (libxml2 calls again with more room); -2 stops
// at a byte or character the other side cannot hold.

// The length of the run of ASCII bytes the text starts with (at most `length`): the same
// bytes on both sides, copied as they are. Eight bytes are looked at a time.
int AsciiRun(const unsigned char* in, int length) {
  int n = 0;
  for (; length - n >= 8; n += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, in + n, sizeof word);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  while (n < length && in[n] < 0x80) ++n;
  return n;
}

// Copies the ASCII run at in + read into out + written, as far as both sides reach; false
// when there was none (the next byte is not ASCII, or there is no room).
bool CopyAsciiRun(unsigned char* out, int& written, int outlen, const unsigned char* in, int& read,
                  int inlen) {
  const int run = AsciiRun(in + read, std::min(inlen - read, outlen - written));
  if (run == 0) return false;
  std::memcpy(out + written, in + read, static_cast<std::size_t>(run));
  read += run;
  written += run;
  return true;
}

int Cp1252ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (out == nullptr || outlen == nullptr || inlen == nullptr) return -1;
  if (in == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  int read = 0;
  int written = 0;
  int result = 0;
  while (read < *inlen) {
    // Style sheets are mostly ASCII, which is the same in both.
    if (CopyAsciiRun(out, written, *outlen, in, read, *inlen)) continue;
    const unsigned char byte = in[read];
    if (byte < 0x80) break;  // no room left for it
    if (!win::Cp1252Defines(byte)) {
      result = -2;
      break;
    }
    const char32_t code = win::Cp1252ToUnicode(byte);
    const int size = code < 0x800 ? 2 : 3;
    if (*outlen - written < size) break;
    if (size == 2) {
      out[written] = static_cast<unsigned char>(0xC0 | (code >> 6));
      out[written + 1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    } else {
      out[written] = static_cast<unsigned char>(0xE0 | (code >> 12));
      out[written + 1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
      out[written + 2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
    written += size;
    ++read;
  }
  *inlen = read;
  *outlen = written;
  return result < 0 ? result : written;
}

int Utf8ToCp1252(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  if (out == nullptr || outlen == nullptr || inlen == nullptr) return -1;
  if (in == nullptr) {
    *outlen = 0;
    *inlen = 0;
    return 0;
  }
  int read = 0;
  int written = 0;
  int result = 0;
  while (read < *inlen && written < *outlen) {
    // With room left, a run that copied nothing stopped at a byte beyond ASCII.
    if (CopyAsciiRun(out, written, *outlen, in, read, *inlen)) continue;
    const unsigned char lead = in[read];
    int size = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
      size = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      size = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      size = 4;
      code = lead & 0x07;
    } else {
      result = -2;
      break;
    }
    // A character cut at the end of this piece waits for the next call.
    if (*inlen - read < size) break;
    bool wellFormed = true;
    for (int i = 1; i < size; ++i) {
      const unsigned char next = in[read + i];
      wellFormed = wellFormed && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    const int byte = wellFormed ? win::UnicodeToCp1252(code) : -1;
    if (byte < 0 || !win::Cp1252Defines(static_cast<unsigned char>(byte))) {
      result = -2;
      break;
    }
    out[written++] = static_cast<unsigned char>(byte);
    read += size;
  }
  *inlen = read;
  *outlen = written;
  return result < 0 ? result : written;
}

}  // namespace

void RegisterCp1252Encoding() {
  // libxml2 keeps the handler in its table of registered encodings, found by name before it
  // asks the system's converter.
  xmlNewCharEncodingHandler("windows-1252", Cp1252ToUtf8, Utf8ToCp1252);
}

}  // namespace msxml_detail
