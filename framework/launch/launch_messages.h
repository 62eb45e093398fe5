#pragma once
// Messages of the launch control and the copy-data codes it exchanges with the program it
// started (WM_COPYDATA; the high word of the data code is the signature $FEFE).

#include <cstdint>

constexpr unsigned kLaunchMessage = 0x0400;         // launch; result 1 when started
constexpr unsigned kTestBandwidthMessage = 0x0401;  // wParam 0 plain HTTP, 1 baggage server
constexpr unsigned kMonitorClosedMessage = 0x0402;  // sent by the monitor window

constexpr uint32_t kCopyDataSignature = 0xFEFE0000;
constexpr uint32_t kCopyDataSignatureMask = 0xFFFF0000;
constexpr uint32_t kCopyDataWindow = kCopyDataSignature + 0;   // program -> control: its window
constexpr uint32_t kCopyDataClose = kCopyDataSignature + 1;    // control -> program: close
constexpr uint32_t kCopyDataClosing = kCopyDataSignature + 4;  // program -> control: closes
constexpr uint32_t kCopyDataText = kCopyDataSignature + 5;     // program -> control: a text

// How long a copy-data send waits for its answer before the sender gives up on it.
constexpr int kCopyDataTimeoutMs = 5000;
