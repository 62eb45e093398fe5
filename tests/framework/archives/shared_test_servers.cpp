// The loopback web server and the child-process helpers of the internet layer's tests,
// built into this test program as well (the remote archive tests serve through them).
#include "archive_server.h"
#include "tests/platform/wininet/child_process.cpp"
#include "tests/platform/wininet/local_server.cpp"
