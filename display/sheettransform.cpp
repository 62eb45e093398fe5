#include "display/sheettransform.h"

#include <cstdio>

#include "display/sheetcache.h"
#include "platform/msxml/domdocument.h"
#include "platform/msxml/memorystream.h"
#include "platform/msxml/xsltemplate.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

std::string NativePath(const std::string& windowsPath) {
  return win::NativeFileName(win::Cp1252ToUtf16(windowsPath));
}

bool TransformWithSheet(const std::string& windowsPath, const DOMDocument& input,
                        std::string& output) {
  output.clear();
  std::string why;
  const auto sheet = CompiledSheet(windowsPath, why);
  if (!sheet) {
    if (!why.empty()) std::printf("Error setting XSL style sheet : %s\n", why.c_str());
    return false;
  }
  const auto processor = sheet->createProcessor();
  if (!processor) {
    std::printf("Error setting XSL style sheet : %s\n", sheet->errorText().c_str());
    return false;
  }
  MemoryStream stream;
  processor->put_output(stream);
  processor->put_input(input);
  if (!processor->transform()) return false;
  // The output is what the sheet's xsl:output asks for: Windows-1252 HTML. Like a C string
  // read from the stream, it ends at the first zero byte.
  const std::string& bytes = stream.Bytes();
  output.assign(bytes.data(), std::min(bytes.size(), bytes.find('\0')));
  return true;
}
