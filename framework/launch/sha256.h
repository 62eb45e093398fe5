#pragma once
// SHA-256 (FIPS 180-4), for checking a course program against the digest its settings give.

#include <array>
#include <cstdint>
#include <span>
#include <string>

using TSha256Digest = std::array<uint8_t, 32>;

TSha256Digest Sha256(std::span<const uint8_t> Data);
// Lower-case hexadecimal.
std::string Sha256Hex(std::span<const uint8_t> Data);
