#pragma once
// The objects the setup server hands out, each served through its interface's member
// table (framework/setupchannel/gantry_tlb.h): SetServer, the only class a client can
// create, and the file stream and registry objects it creates.
//
// Every member runs inside Safe: an error becomes the member's result (E_UNEXPECTED, or
// the code of an OLE system error) with error information carrying the message and the
// object's own interface id, and the object stays usable.

#include <cstdint>

#include "framework/setupchannel/gantry_tlb.h"
#include "framework/setupchannel/interpreter.h"
#include "platform/automation/dispatchobject.h"

// The served objects' common base: IDispatch from the interface's member table.
template <class I>
using TDispObject = DispatchObject<I>;

// The largest Read count of a served stream: the reply (the count's bytes plus the
// array's header and the reply's own fields) must fit one channel block.
inline constexpr int32_t kMaxStreamReadCount = 0x100000 - 1024;

ComPtr<ISetServer> CreateSetServer();
ComPtr<ISetStream> CreateDispStream(const WideString& FileName, uint16_t Mode, uint32_t Rights);
ComPtr<ISetRegistry> CreateDispRegistry(uint32_t RootKey, uint32_t Access);

// The object of a class of the library: SetServer only; any other class id raises
// EOleError "Incorrect type information for class %s".
OleVariant CreateDispObject(const CLSID& classId);
// The server role's object-creation hook.
TObjectCreator ServerObjectCreator();
