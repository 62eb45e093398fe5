#pragma once
// A stock nginx for the HTTP tests: started as a child on a free loopback port with a
// configuration of its own in a given folder (pid file, logs and temporary paths there, so
// no root is needed), serving the folder's "www" subfolder, and stopped with the object.

#include <string>

#include "child_process.h"

class NginxServer {
 public:
  ~NginxServer() { Stop(); }
  // Starts nginx over Folder (a port taken between choosing and binding it gets another
  // try); false with the reason in Why where it cannot start here.
  bool Start(const std::string& folder, std::string* why);
  void Stop() { nginx_.Stop(); }
  int port() const { return port_; }

 private:
  bool StartOnce(const std::string& folder, std::string* why);

  ChildProcess nginx_;
  int port_ = -1;
};
