#pragma once
// What the remote archive tests share: a test server, an archive set, a URL cache folder of
// their own, and the hooks of the remote reader captured into lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive_server.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/http_settings.h"
#include "platform/rtl/types.h"
#include "platform/wininet/urlcache.h"
#include "test_folder.h"

// The texts the hooks received (hooks are plain functions, so the lists are shared).
struct HookLines {
  static std::vector<std::string>& Trace() {
    static std::vector<std::string> lines;
    return lines;
  }
  static std::vector<std::string>& Http() {
    static std::vector<std::string> lines;
    return lines;
  }
  static std::vector<std::string>& Timing() {
    static std::vector<std::string> lines;
    return lines;
  }
};

// The message of the exception an action raises ("" plus a failure when none).
template <class Action>
std::string ErrorOf(Action&& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  ADD_FAILURE() << "no exception";
  return "";
}

inline std::string ReadWhole(TStream& stream, int32_t chunk = 4096) {
  std::string out;
  std::string buffer(chunk, '\0');
  for (;;) {
    const int32_t got = stream.Read(buffer.data(), chunk);
    if (got <= 0) break;
    out.append(buffer.data(), got);
  }
  return out;
}

inline std::string Bytes(std::size_t size, int seed) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    data[i] = static_cast<char>((i * 131 + seed + (i >> 9)) & 0xFF);
  return data;
}

class RemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wininet::SetUrlCacheFolder(cacheFolder_.Native("urlcache"));
    HookLines::Trace().clear();
    HookLines::Http().clear();
    HookLines::Timing().clear();
  }
  void TearDown() override {
    BaggageTrace = nullptr;
    BaggageHttpLog = nullptr;
    BaggageTimingLog = nullptr;
    HttpReadInThread = false;
    HttpChunkSize = 0;
    HttpNoCache = false;
    wininet::SetUrlCacheFolder(std::nullopt);
  }
  void CaptureHooks() {
    BaggageTrace = [](const AnsiString& t) { HookLines::Trace().push_back(t); };
    BaggageHttpLog = [](const AnsiString& t) { HookLines::Http().push_back(t); };
    BaggageTimingLog = [](const AnsiString& t) { HookLines::Timing().push_back(t); };
  }
  std::unique_ptr<TBaggageStream> OpenUrl(const std::string& url, TBaggageStreamFlags flags = 0) {
    return std::make_unique<TBaggageStream>(Utf8ToWide(url), flags | bagflags::External, &set_);
  }
  bool Cached(const std::string& key) {
    WideString local;
    return set_.GetCachedFile(Utf8ToWide(key), local);
  }

  TestFolder cacheFolder_;
  ArchiveServer server_;
  TBaggage set_;
};
