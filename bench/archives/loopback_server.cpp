// The loopback web server of the internet layer's tests, built into the benchmark.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include "platform/wininet/local_server.cpp"
