/*
 * Describes the setup server's three interfaces as data, so that late-bound calls can be made from
 * tables. A row ties a C++ method to its dispid, name, call flags, argument types and result type.
 * The rows are gathered into one DispInterface per interface, and these into the type library. The
 * typed wrappers get their table through the accessor functions at the end. A changed method
 * signature needs its row changed as well.
 */
#include "framework/setupchannel/gantry_tlb.h"

#include "platform/automation/dispmethod.h"

namespace {

constexpr uint16_t M = DISPATCH_METHOD;
// For methods without arguments that return a value, which a late-bound caller may write as a call
// or as a property read. The flags are bits, 1 and 2, so both together make 3.
constexpr uint16_t MG = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr uint16_t G = DISPATCH_PROPERTYGET;
constexpr uint16_t P = DISPATCH_PROPERTYPUT;

// The type list leaves out the C++ method's last reference parameter when that is the result,
// which is named after the list instead. RemoveDir(Dir, NotifyShell, Delay, Result) becomes
// VT_BSTR, VT_BOOL, VT_I4 and the result VT_BOOL. VT_EMPTY stands for no result.
const DispMember kSetServerMembers[] = {
    DispMethod<&ISetServer::GetUserName>(201, u"GetUserName", MG, {}, VT_BSTR),
    DispMethod<&ISetServer::CreateFileStream>(202, u"CreateFileStream", M,
                                              {VT_BSTR, VT_VARIANT, VT_I4}, VT_DISPATCH),
    DispMethod<&ISetServer::CreateRegistry>(203, u"CreateRegistry", M, {VT_I4, VT_I4}, VT_DISPATCH),
    DispMethod<&ISetServer::DeleteFile>(204, u"DeleteFile", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetServer::DelayDeleteFile>(205, u"DelayDeleteFile", M, {VT_BSTR}, VT_EMPTY),
    DispMethod<&ISetServer::CleanupDirTree>(206, u"CleanupDirTree", M, {VT_BSTR}, VT_EMPTY),
    DispMethod<&ISetServer::RemoveDirTree>(207, u"RemoveDirTree", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetServer::ForceDirectories>(208, u"ForceDirectories", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetServer::RemoveDir>(209, u"RemoveDir", M, {VT_BSTR, VT_BOOL, VT_I4}, VT_BOOL),
};

// Dispids start at 201 again in each table, so a number means something only together with its
// interface: 201 is Read here, GetUserName on the server and CloseKey on the registry. Seek's
// offset is a signed 32-bit value, so one call moves by at most 2147483647 forward.
const DispMember kSetStreamMembers[] = {
    DispMethod<&ISetStream::Read>(201, u"Read", M, {VT_I4}, VT_VARIANT),
    DispMethod<&ISetStream::Write>(202, u"Write", M, {VT_VARIANT}, VT_I4),
    DispMethod<&ISetStream::Seek>(203, u"Seek", M, {VT_I4, VT_I4}, VT_I4),
};

// Dispids 201 to 239 fill 40 rows, because LazyWrite has two under 237, one to get and one to put.
// The dispid alone does not identify that member; the flags decide. Property rows drop the Get_ or
// Set_ of the C++ name, so scripts see CurrentKey. Client and server must agree on these numbers,
// so add new members with new ones instead of renumbering.
const DispMember kSetRegistryMembers[] = {
    DispMethod<&ISetRegistry::CloseKey>(201, u"CloseKey", M, {}, VT_EMPTY),
    DispMethod<&ISetRegistry::CreateKey>(202, u"CreateKey", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::DeleteKey>(203, u"DeleteKey", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::DeleteValue>(204, u"DeleteValue", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::GetDataSize>(205, u"GetDataSize", M, {VT_BSTR}, VT_I4),
    DispMethod<&ISetRegistry::GetDataType>(206, u"GetDataType", M, {VT_BSTR}, VT_I4),
    DispMethod<&ISetRegistry::GetKeyNames>(207, u"GetKeyNames", MG, {}, VT_VARIANT),
    DispMethod<&ISetRegistry::GetValueNames>(208, u"GetValueNames", MG, {}, VT_VARIANT),
    DispMethod<&ISetRegistry::HasSubKeys>(209, u"HasSubKeys", MG, {}, VT_BOOL),
    DispMethod<&ISetRegistry::KeyExists>(210, u"KeyExists", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::MoveKey>(211, u"MoveKey", M, {VT_BSTR, VT_BSTR, VT_BOOL}, VT_EMPTY),
    DispMethod<&ISetRegistry::OpenKey>(212, u"OpenKey", M, {VT_BSTR, VT_BOOL}, VT_BOOL),
    DispMethod<&ISetRegistry::OpenKeyReadOnly>(213, u"OpenKeyReadOnly", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::ReadCurrency>(214, u"ReadCurrency", M, {VT_BSTR}, VT_CY),
    DispMethod<&ISetRegistry::ReadBinaryData>(215, u"ReadBinaryData", M, {VT_BSTR}, VT_VARIANT),
    DispMethod<&ISetRegistry::ReadBool>(216, u"ReadBool", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::ReadDate>(217, u"ReadDate", M, {VT_BSTR}, VT_DATE),
    DispMethod<&ISetRegistry::ReadDateTime>(218, u"ReadDateTime", M, {VT_BSTR}, VT_DATE),
    DispMethod<&ISetRegistry::ReadFloat>(219, u"ReadFloat", M, {VT_BSTR}, VT_R8),
    DispMethod<&ISetRegistry::ReadInteger>(220, u"ReadInteger", M, {VT_BSTR}, VT_I4),
    DispMethod<&ISetRegistry::ReadString>(221, u"ReadString", M, {VT_BSTR}, VT_BSTR),
    DispMethod<&ISetRegistry::ReadTime>(222, u"ReadTime", M, {VT_BSTR}, VT_DATE),
    DispMethod<&ISetRegistry::RenameValue>(223, u"RenameValue", M, {VT_BSTR, VT_BSTR}, VT_EMPTY),
    DispMethod<&ISetRegistry::ValueExists>(224, u"ValueExists", M, {VT_BSTR}, VT_BOOL),
    DispMethod<&ISetRegistry::WriteCurrency>(225, u"WriteCurrency", M, {VT_BSTR, VT_CY}, VT_EMPTY),
    DispMethod<&ISetRegistry::WriteBinaryData>(226, u"WriteBinaryData", M, {VT_BSTR, VT_VARIANT},
                                               VT_EMPTY),
    DispMethod<&ISetRegistry::WriteBool>(227, u"WriteBool", M, {VT_BSTR, VT_BOOL}, VT_EMPTY),
    DispMethod<&ISetRegistry::WriteDate>(228, u"WriteDate", M, {VT_BSTR, VT_DATE}, VT_EMPTY),
    DispMethod<&ISetRegistry::WriteDateTime>(229, u"WriteDateTime", M, {VT_BSTR, VT_DATE},
                                             VT_EMPTY),
    DispMethod<&ISetRegistry::WriteFloat>(230, u"WriteFloat", M, {VT_BSTR, VT_R8}, VT_EMPTY),
    DispMethod<&ISetRegistry::WriteInteger>(231, u"WriteInteger", M, {VT_BSTR, VT_I4}, VT_EMPTY),
    DispMethod<&ISetRegistry::WriteString>(232, u"WriteString", M, {VT_BSTR, VT_BSTR}, VT_EMPTY),
    DispMethod<&ISetRegistry::WriteExpandString>(233, u"WriteExpandString", M, {VT_BSTR, VT_BSTR},
                                                 VT_EMPTY),
    DispMethod<&ISetRegistry::WriteTime>(234, u"WriteTime", M, {VT_BSTR, VT_DATE}, VT_EMPTY),
    DispMethod<&ISetRegistry::Get_CurrentKey>(235, u"CurrentKey", G, {}, VT_I4),
    DispMethod<&ISetRegistry::Get_CurrentPath>(236, u"CurrentPath", G, {}, VT_BSTR),
    DispMethod<&ISetRegistry::Get_LazyWrite>(237, u"LazyWrite", G, {}, VT_BOOL),
    DispMethod<&ISetRegistry::Set_LazyWrite>(237, u"LazyWrite", P, {VT_BOOL}, VT_EMPTY),
    DispMethod<&ISetRegistry::Get_RootKey>(238, u"RootKey", G, {}, VT_I4),
    DispMethod<&ISetRegistry::Get_Access>(239, u"Access", G, {}, VT_I4),
};

// Defined after the rows because objects in one source file are initialised from top to bottom.
const DispInterface kSetServer{u"ISetServer", IID_ISetServer, kSetServerMembers};
const DispInterface kSetStream{u"ISetStream", IID_ISetStream, kSetStreamMembers};
const DispInterface kSetRegistry{u"ISetRegistry", IID_ISetRegistry, kSetRegistryMembers};

const DispInterface* const kInterfaces[] = {&kSetServer, &kSetStream, &kSetRegistry};
// Only the server is listed as a class. Streams and registries have none, as they are obtained
// from its CreateFileStream and CreateRegistry.
const CoClassInfo kCoClasses[] = {{u"SetServer", CLASS_SetServer, &kSetServer}};
const TypeLibraryInfo kLibrary{u"gantry", LIBID_gantry, kInterfaces, kCoClasses};

}  // namespace

// The accessors hand out references to constants that last for the whole program, which is what
// lets a wrapper store the reference without owning the table.
const DispInterface& ISetServerDisp() { return kSetServer; }
const DispInterface& ISetStreamDisp() { return kSetStream; }
const DispInterface& ISetRegistryDisp() { return kSetRegistry; }
const TypeLibraryInfo& GantryTypeLibrary() { return kLibrary; }
