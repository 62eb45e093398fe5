#include "display/sheettransform.h"

#include <cstdio>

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
  DOMDocument sheet;
  if (!sheet.load(NativePath(windowsPath))) return false;
  XSLTemplate xslTemplate;
  if (!xslTemplate.putref_stylesheet(sheet)) {
    std::printf("Error setting XSL style sheet : %s\n", xslTemplate.errorText().c_str());
    return false;
  }
  const auto processor = xslTemplate.createProcessor();
  if (!processor) {
    std::printf("Error setting XSL style sheet : %s\n", xslTemplate.errorText().c_str());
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
