#pragma once
// The typed client side of the setup server's objects: TDispatchSetServer,
// TDispatchSetStream and TDispatchSetRegistry wrap a remote object's IDispatch and present
// its dual interface. Every member is one late-bound call by dispid (gantry_tlb.h); an
// error inside a member becomes its HRESULT with error information carrying the message.

#include "framework/setupchannel/gantry_tlb.h"
#include "platform/automation/unknown.h"

// New wrappers (the returned pointer holds one reference).
ComPtr<ISetServer> CreateDispatchSetServer(IDispatch* remote);
ComPtr<ISetStream> CreateDispatchSetStream(IDispatch* remote);
ComPtr<ISetRegistry> CreateDispatchSetRegistry(IDispatch* remote);
