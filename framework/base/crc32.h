#pragma once
// CRC-32 of the reflected polynomial $EDB88320 without inversion inside: the caller gives
// the start value and receives the final register ("abc" from 0 gives $CA6598D0). And the
// one-byte scrambler of archive items, which is its own inverse.

#include <cstdint>

class TStream;

// The scramble constant of the whole system: the archive builder, the remote archive
// server and the readers all use this value.
constexpr uint8_t ScrambleConstant = 0xA7;

uint32_t CalcCRC32(const void* Data, uint32_t Length, uint32_t Crc);
// Over the stream from its position to its end, in pieces of at most 32768 bytes; the
// position is restored afterwards (also when a read fails, which raises EReadError).
uint32_t CalcStreamCRC32(TStream& Stream, uint32_t Crc);
// XORs every byte with ScrambleConstant; a length of 0 or less changes nothing.
void ScrambleBytes(void* Data, int32_t Length);
