/*
 * Writes an nginx configuration, launches nginx as a child process and polls its port until it
 * accepts connections. Start makes up to three attempts, each with a newly chosen port, and the
 * reason left in why is that of the last failed one.
 */
#include "nginx_server.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

bool NginxServer::Start(const std::string& folder, std::string* why) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (StartOnce(folder, why)) return true;
  }
  return false;
}

bool NginxServer::StartOnce(const std::string& d, std::string* why) {
  port_ = FreeLoopbackPort();
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // nginx reads it. With the daemon and the master process off, the child started below is the
  // server itself, and Running and Stop act on it directly.
  std::ofstream(d + "/nginx.conf")
      << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
      << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
      << "events { worker_connections 64; }\n"
      << "http {\n  access_log off;\n"
      << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
      << "  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n"
      << "  scgi_temp_path " << d << "/scgi;\n"
      << "  server { listen 127.0.0.1:" << port_ << "; root " << d << "/www; }\n}\n";
  if (!nginx_.Start({"nginx", "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"},
                    d + "/output.log")) {
    *why = "it could not be started";
    return false;
  }
  // Allows about five seconds (500 times 10 ms), but gives up at once when the child has exited,
  // for instance because its port was taken.
  for (int i = 0; i < 500; ++i) {
    if (Accepts(port_)) return true;
    if (!nginx_.Running()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child is stopped before its output and error log are read for the reason.
  nginx_.Stop();
  std::ifstream output(d + "/output.log"), errors(d + "/error.log");
  *why = std::string(std::istreambuf_iterator<char>(output), {}) +
         std::string(std::istreambuf_iterator<char>(errors), {});
  if (why->empty()) *why = "it did not answer on port " + std::to_string(port_);
  return false;
}
