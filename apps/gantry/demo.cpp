/*
 * Runs the setup server's loop on a second thread and plays its client on the calling thread, the
 * two meeting over channel objects named with one shared suffix. The client starts from the server
 * object, gets a registry object and then a stream from it, and passes the calls that should
 * succeed through Check, which prints a line or throws. The first exception ends the client's part
 * with a FAILED line. The server's output goes to a stream of its own, printed after the join, so
 * the threads do not write to out together.
 */
#include "apps/gantry/demo.h"

#include <chrono>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "framework/setupchannel/connection.h"
#include "framework/setupchannel/gantry_tlb.h"
#include "platform/automation/errorinfo.h"
#include "platform/automation/safearray.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/findfile.h"
#include "platform/win/registry.h"
#include "platform/win/shellfolders.h"
#include "platform/win/sysinfo.h"
#include "platform/win/volumes.h"
#include "setupserver/serverprogram.h"

namespace {

std::string Narrow(const WideString& text) { return WideToUtf8(text); }

// The failure text is what GetErrorInfo holds at this moment, so nothing that could replace it
// should come between a call and its Check.
void Check(std::ostream& out, HRESULT hr, const std::string& step) {
  if (SUCCEEDED(hr)) {
    out << "  ok    " << step << '\n';
    return;
  }
  const auto info = GetErrorInfo();
  throw std::runtime_error(step + ": " + (info ? Narrow(info->description) : "failed"));
}

OleVariant Bytes(const std::string& text) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<uint32_t>(text.size()));
  std::copy(text.begin(), text.end(), static_cast<char*>(array->pvData));
  return OleVariant::Array(array);
}

// The length comes from the array's element count, not from a terminator. A variant of another
// type gives an empty text, not an error.
std::string Text(const OleVariant& value) {
  if (value.vt() != (VT_ARRAY | VT_UI1)) return {};
  const SAFEARRAY* array = value.get().parray;
  const auto* data = static_cast<const char*>(array->pvData);
  return std::string(data, data + SafeArrayElementCount(array));
}

// Removes the demo's own scratch folder with everything in it.
void RemoveScratch(const WideString& folder) {
  for (const auto& entry : win::FindFiles(folder + u"\\*.*")) {
    // The mask lists these two as well; following them would recurse into the same folder or climb
    // to its parent.
    if (entry.name == u"." || entry.name == u"..") continue;
    const WideString path = folder + u"\\" + entry.name;
    if ((entry.attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0)
      RemoveScratch(path);
    else
      WideDeleteFile(path);
  }
  // Comes last because a folder can be removed only once it is empty.
  WideRemoveDir(folder);
}

}  // namespace

int RunDemoRound(std::ostream& out) {
  // Scratch places: a registry root and a folder in the temporary folder.
  char16_t temp[win::MAX_PATH + 1] = {};
  win::GetTempPathW(win::MAX_PATH, temp);
  // A number from 0 to 999999 without leading zeros: a draw of 4294967295 gives 967295, so the
  // folder is gantry-demo-967295 and the suffix -demo-967295.
  const std::string tag = std::to_string(std::random_device()() % 1000000);
  const WideString scratch = WideString(temp) + u"gantry-demo-" + Utf8ToWide(tag);
  win::SetRegistryRoot(win::NativeFileName(scratch + u"\\Registry"));
  const std::string suffix = "-demo-" + tag;

  out << "Demo round: the server loop and a client in this process, over channel objects\n"
         "named with \""
      << suffix << "\", a scratch registry and folder under " << Narrow(scratch) << "\n";
  // Written on the server thread and read here only after the join, so neither variable needs a
  // lock.
  int serverCode = -1;
  std::ostringstream serverOut;
  std::thread server([&] {
    GantryOptions options;
    options.channelSuffix = suffix;
    options.checkAdministrator = false;  // the demo touches only its scratch places
    serverCode = RunGantry(options, serverOut);
  });

  int code = 0;
  // Leaving this block by an exception also destroys the interface pointers and then the client,
  // before the handler runs. The handler lets control reach the join; unwinding past a joinable
  // std::thread would end the process.
  try {
    // Declared before the interface pointers, so it is destroyed after them.
    TSharedMemoryConnection client;
    client.SetNameSuffix(suffix);
    ComPtr<ISetServer> setServer = GetSetServer(client);
    WideString user;
    {
      // The call stands apart from Check because arguments are evaluated in no fixed order: inside
      // one argument list the text could be built before user is filled.
      const HRESULT hr = setServer->GetUserName(user);
      Check(out, hr, "GetUserName: \"" + Narrow(user) + "\"");
    }

    ComPtr<ISetRegistry> registry;
    {
      const HRESULT hr =
          setServer->CreateRegistry(win::HKEY_CURRENT_USER, win::KEY_ALL_ACCESS, registry);
      Check(out, hr, "CreateRegistry (HKEY_CURRENT_USER)");
    }
    VARIANT_BOOL opened = VARIANT_FALSE;
    {
      const HRESULT hr = registry->OpenKey(u"Software\\Gantry Demo", VARIANT_TRUE, opened);
      Check(out, hr, "OpenKey Software\\Gantry Demo (created)");
    }
    {
      const HRESULT hr = registry->WriteString(u"Greeting", u"Hello from the setup server");
      Check(out, hr, "WriteString Greeting");
    }
    {
      const HRESULT hr = registry->RenameValue(u"Greeting", u"Welcome");
      Check(out, hr, "RenameValue Greeting -> Welcome");
    }
    WideString text;
    {
      const HRESULT hr = registry->ReadString(u"Welcome", text);
      Check(out, hr, "ReadString Welcome: \"" + Narrow(text) + "\"");
    }
    int32_t number = 0;
    const HRESULT refused = registry->ReadInteger(u"Welcome", number);
    const auto info = GetErrorInfo();
    out << "  ok    ReadInteger Welcome refused: \""
        << (info ? Narrow(info->description) : std::string("?")) << "\"\n";
    // Here success is the fault: Welcome holds a string, so an accepted integer read ends the
    // round with code 1.
    if (SUCCEEDED(refused)) throw std::runtime_error("ReadInteger of a string was accepted");
    registry.Reset();

    const WideString file = scratch + u"\\files\\demo.txt";
    ComPtr<ISetStream> stream;
    {
      const HRESULT hr = setServer->CreateFileStream(file, 0xFFFF, 0, stream);
      Check(out, hr, "CreateFileStream " + Narrow(file));
    }
    int32_t written = 0;
    {
      const HRESULT hr = stream->Write(Bytes("twelve bytes"), written);
      Check(out, hr, "Write: " + std::to_string(written) + " bytes");
    }
    int32_t position = 0;
    {
      // The write left the position behind the 12 bytes; without going back, the read would start
      // at the end of the file.
      const HRESULT hr = stream->Seek(0, 0, position);
      Check(out, hr, "Seek to the start");
    }
    OleVariant read;
    {
      const HRESULT hr = stream->Read(100, read);
      Check(out, hr, "Read: \"" + Text(read) + "\"");
    }
    stream.Reset();
    VARIANT_BOOL deleted = VARIANT_FALSE;
    {
      const HRESULT hr = setServer->DeleteFile(file, deleted);
      Check(out, hr, std::string("DeleteFile: ") + (deleted ? "deleted" : "not deleted"));
    }
    VARIANT_BOOL removed = VARIANT_FALSE;
    {
      const HRESULT hr = setServer->RemoveDirTree(scratch + u"\\files", removed);
      Check(out, hr, std::string("RemoveDirTree: ") + (removed ? "removed" : "not removed"));
    }
    setServer.Reset();
    out << "  freeing the last object ends the server\n";
  } catch (const std::exception& error) {
    out << "  FAILED " << error.what() << '\n';
    code = 1;
  }
  server.join();
  out << serverOut.str() << "Server exit code: " << serverCode << '\n';
  // Remove the scratch registry and folder.
  win::SetRegistryRoot(std::nullopt);
  RemoveScratch(scratch);
  // A server that ended with a code other than 0 fails the round even when the client's steps all
  // passed.
  return code == 0 && serverCode == 0 ? 0 : 1;
}
