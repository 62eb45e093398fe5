#pragma once
// The setup server the channel benchmark serves: its streams keep the bytes they are
// handed and hand out the bytes they hold, without a copy of their own, so that a timed
// call is the channel's work alone (a file stream's work would be the file's).
//
// A Write keeps the handed array's bytes: where the array shares its memory (a large array
// the channel received) the stream shares it too, else it copies them. A Write replaces
// whatever the stream held; the position only matters to Read. A Read hands out an array
// over the bytes the stream holds from its position on: whoever changes that array changes
// the stream. Seek moves the position. The server answers GetUserName and CreateFileStream;
// every other member is E_NOTIMPL.

#include "framework/setupchannel/gantry_tlb.h"
#include "framework/setupchannel/interpreter.h"

namespace channelbench {

ComPtr<ISetStream> CreateKeptStream();
// The server role's object-creation hook for the benchmark's server.
TObjectCreator KeptStreamServerCreator();

}  // namespace channelbench
