#pragma once
// Served objects for channel tests: a SetServer, a stream over memory and a registry that
// keeps string values in a map, answering Invoke through the member tables as the setup
// server does. DeleteFile always fails (an error raised inside a member); RemoveDir
// sleeps for its Delay, which gives a test time to kill the serving process mid-call.

#include "framework/setupchannel/gantry_tlb.h"
#include "framework/setupchannel/interpreter.h"

namespace channeltest {

ComPtr<ISetServer> CreateFakeSetServer();
ComPtr<ISetStream> CreateFakeStream();
ComPtr<ISetRegistry> CreateFakeRegistry(uint32_t rootKey, uint32_t access);

// The server role's object-creation hook for the fakes.
TObjectCreator FakeObjectCreator();

// RemoveDir sleeps for its Delay unless this is switched off (fuzzing).
void AllowFakeDelays(bool allow);

// Live fake objects of this process (all kinds together).
int LiveFakeObjects();

}  // namespace channeltest
