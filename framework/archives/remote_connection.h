#pragma once
// A connection handle of the internet layer shared by the remote streams that read one
// server's file: a remote archive's location keeps the connection its directory was read
// on, and the streams of its items send their requests on it, so the network connection
// stays open from one item to the next instead of being opened again for each. The handle
// is closed with its last holder.

#include "platform/wininet/wininet.h"

class TRemoteConnection {
 public:
  explicit TRemoteConnection(wininet::HINTERNET Handle) : handle_(Handle) {}
  ~TRemoteConnection();
  TRemoteConnection(const TRemoteConnection&) = delete;
  TRemoteConnection& operator=(const TRemoteConnection&) = delete;

  wininet::HINTERNET Handle() const { return handle_; }

 private:
  wininet::HINTERNET handle_;
};
