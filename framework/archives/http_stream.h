#pragma once
// THttpStream: the source of an item stream whose file lies on a web server, in one of two
// modes:
// - range mode ("http://", "https://"): GET requests for byte ranges of the file;
// - server mode ("httpbag://"): POST requests to "/hvwebbag" of the host whose body names
//   the file and the range (webbag_protocol.h), answered by an archive server.
// Each Read is one request on the stream's connection. Replies are checked before their
// bytes are used: a range must come back as 206 with the length asked for, an archive
// server's reply as 200 with that length, and a body that ends early fails the read.

#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/archives/remote_connection.h"
#include "framework/archives/remote_source.h"
#include "platform/rtl/threads.h"
#include "platform/rtl/types.h"
#include "platform/wininet/wininet.h"

class THttpStream : public TRemoteSource {
 public:
  // Connects and learns the file's size. Url is "http(s)://..." or, with ServerMode,
  // "httpbag://host[:port]/path". For the item of a remote archive whose location read its
  // directory: Shared, that location's connection to the same server, is used instead of a
  // new one, and in range mode a KnownSize of 0 or more is taken as the file's size without
  // asking the server again.
  THttpStream(TBaggageStream& Owner, bool ServerMode, const AnsiString& ItemName,
              const AnsiString& Url, int64_t KnownSize = -1,
              std::shared_ptr<TRemoteConnection> Shared = nullptr);
  ~THttpStream() override;

  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;  // writes nothing
  // Origins other than the three leave the position; no clamping.
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return size_; }

  // The item name when the owner opened a file directly, else "item@file".
  AnsiString DisplayName() const;
  bool ScrambledTransfer() const { return scrambled_; }
  int32_t Reads() const { return reads_; }
  // The connection the stream's requests go on, for the location to keep.
  const std::shared_ptr<TRemoteConnection>& Connection() const override { return connection_; }
  int64_t Bytes() const { return bytes_; }

  // Called on the main thread only (elsewhere nothing happens): the owner's OnProgress.
  void DoProgress(int32_t Total, int32_t Done, bool& Abort);

 private:
  friend class THttpReadThread;

  // A request of Verb, or of the mode's own verb (GET or POST) when nullptr.
  wininet::HINTERNET OpenRequest(const char* Trace, const char* Verb = nullptr);
  // Sends (again after the host's error dialog or a Retry) until the request is through.
  void SendLoop(wininet::HINTERNET Request, const std::string& Headers, const std::string& Body,
                bool Creating);
  void LogHeaders(wininet::HINTERNET Request, const char* What);
  // Receives up to Total bytes into Buffer; false when a read failed.
  bool ReceiveData(wininet::HINTERNET Request, uint8_t* Buffer, int32_t Total,
                   std::atomic<int32_t>& Received, TThread* ReadThread);
  bool ReadInThread(wininet::HINTERNET Request, uint8_t* Buffer, int32_t Total,
                    std::atomic<int32_t>& Received);
  AnsiString FlagsText() const;

  TBaggageStream& owner_;
  int64_t size_ = 0;
  int64_t position_ = 0;
  AnsiString url_;
  AnsiString itemName_;
  wininet::INTERNET_PORT port_ = 0;
  AnsiString host_;
  AnsiString path_;
  wininet::DWORD requestFlags_ = 0;
  std::shared_ptr<TRemoteConnection> connection_;
  bool serverMode_;
  bool scrambled_ = false;
  int32_t reads_ = 0;
  int64_t bytes_ = 0;
  int64_t milliseconds_ = 0;
};
