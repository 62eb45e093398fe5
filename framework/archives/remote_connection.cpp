/*
 * Closes the connection's handle on destruction; a null handle is skipped.
 */
#include "framework/archives/remote_connection.h"

TRemoteConnection::~TRemoteConnection() {
  if (handle_ != nullptr) wininet::InternetCloseHandle(handle_);
}
