#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/dispatchwrappers.h"

ComPtr<ISetServer> GetSetServer(TSharedMemoryConnection& connection) {
  const OleVariant server = connection.GetServer();
  IDispatch* remote = server.AsDispatch();
  if (remote == nullptr) return {};
  ComPtr<ISetServer> typed;
  remote->QueryInterface(IID_ISetServer, reinterpret_cast<void**>(typed.Put()));
  if (typed) return typed;  // a channel proxy never answers it, a local object may
  return CreateDispatchSetServer(remote);
}
