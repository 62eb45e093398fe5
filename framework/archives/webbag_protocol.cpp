#include "framework/archives/webbag_protocol.h"

#include <algorithm>

#include "framework/archives/baggage_error.h"
#include "platform/rtl/textcase.h"

namespace {

void PutLittleEndian(std::string& Out, uint32_t Value, int Bytes) {
  for (int i = 0; i < Bytes; ++i) Out.push_back(static_cast<char>((Value >> (8 * i)) & 0xFF));
}

// Deletes every block from Open through Close (searched without case) until none is left.
// Text before a deleted block holds no Open, except where the deletion joins its last
// characters with what follows, so the next search starts just before the deletion.
void RemoveBlocks(AnsiString& Text, const AnsiString& Open, const AnsiString& Close) {
  AnsiString lower = LowerCase(Text);
  std::size_t start = 0;
  for (;;) {
    const std::size_t from = lower.find(Open, start);
    if (from == AnsiString::npos) return;
    const std::size_t to = lower.find(Close, from);
    if (to == AnsiString::npos) return;
    const std::size_t length = to - from + Close.size();
    Text.erase(from, length);
    lower.erase(from, length);
    start = from >= Open.size() ? from - (Open.size() - 1) : 0;
  }
}

}  // namespace

std::string BuildWebBagRequest(int Kind, const AnsiString& Path, int32_t Position, int32_t Count) {
  if (Path.size() > webbag::kMaxPath) {
    throw EBaggage("Archive server path too long (" + std::to_string(Path.size()) +
                   " bytes, at most 1024)!");
  }
  static constexpr uint8_t kCodes[] = {webbag::kOpen, webbag::kRead, webbag::kReadScrambled};
  std::string body;
  body.push_back(static_cast<char>(kCodes[std::clamp(Kind, 0, 2)]));
  PutLittleEndian(body, static_cast<uint32_t>(Path.size()), 2);
  body += Path;
  if (Kind != 0) {
    PutLittleEndian(body, static_cast<uint32_t>(Position), 4);
    PutLittleEndian(body, static_cast<uint32_t>(Count), 4);
  }
  return body;
}

AnsiString HtmlToPlainText(const AnsiString& Text) {
  AnsiString text = Text;
  RemoveBlocks(text, "<script>", "</script>");
  RemoveBlocks(text, "<style>", "</style>");
  RemoveBlocks(text, "<", ">");
  // Until no blank line is left; a deletion can form a new one only just before it.
  for (std::size_t at = 0; (at = text.find("\r\n\r\n", at)) != AnsiString::npos;) {
    text.erase(at, 2);
    at = at >= 2 ? at - 2 : 0;
  }
  return text;
}

AnsiString HeadersForLog(const AnsiString& RawHeaders) {
  static const char* const kSecret[] = {"authorization", "proxy-authorization", "cookie",
                                        "set-cookie"};
  AnsiString out;
  std::size_t start = 0;
  while (start < RawHeaders.size()) {
    std::size_t end = RawHeaders.find("\r\n", start);
    if (end == AnsiString::npos) end = RawHeaders.size();
    AnsiString line = RawHeaders.substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon != AnsiString::npos) {
      AnsiString name = LowerCase(line.substr(0, colon));
      while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
      for (const char* secret : kSecret) {
        if (name == secret) line = line.substr(0, colon) + ": (hidden)";
      }
    }
    if (!out.empty()) out += "\r\n";
    out += "> " + line;
  }
  return out;
}
