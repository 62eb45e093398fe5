#include "platform/hostlibs/prefdeck/prefdeck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "platform/win/heldfolder.h"

struct PrefdeckStore {
  std::string path;
  COptionen options;
  CRunTime runTime;
  CWoerterbuecher dictionaries;

  // Why the last write failed: errno, and what the whole-file writer refused.
  mutable int writeError = 0;
  mutable win::Refusal writeRefusal;

  int Read();
  int Write() const;
  // What belongs to this run, not to the file, taken over from the store it replaces.
  void KeepRunSettings(const PrefdeckStore& old) {
    options.m_RunGuiLang = old.options.m_RunGuiLang;
  }
};

namespace {

std::unique_ptr<PrefdeckStore>& Store() {
  static std::unique_ptr<PrefdeckStore> store;
  return store;
}

std::string Escape(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

std::string Unescape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char n = value[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += value[i];
    }
  }
  return out;
}

int ToInt(const std::string& text, int fallback) {
  try {
    size_t used = 0;
    const int v = std::stoi(text, &used);
    return used == text.size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

// Callers add 10000 x the interface language to resource numbers; only the languages
// that have resources may come out of the file.
int ToGuiLang(int value) { return value == 1 || value == 4 ? value : 0; }

bool ParsePlacement(const std::string& text, PrefPlacement& p) {
  int v[10];
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d%c", &v[0], &v[1], &v[2], &v[3],
                  &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &tail) != 10)
    return false;
  p = {static_cast<unsigned>(v[0]),
       static_cast<unsigned>(v[1]),
       v[2],
       v[3],
       v[4],
       v[5],
       v[6],
       v[7],
       v[8],
       v[9]};
  return true;
}

// The options file's bytes, through its folder held and a link at its name followed by the
// walk's rules; only a plain file is read (a pipe would never end, or block the open).
// 0, or errno (ENOENT when there is none).
int ReadOptionsFile(const std::string& path, std::string& text) {
  const win::HeldFolder folder(path, true);
  if (!folder.IsOpen()) return folder.Error();
  const win::Descriptor file = folder.Open(folder.Name(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
  struct stat status {};
  if (!file || ::fstat(file.Get(), &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return ENXIO;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

int PrefdeckStore::Read() {
  std::string text;
  switch (const int error = ReadOptionsFile(path, text)) {
    case 0:
      break;
    case ENOENT:
      return 0;  // none yet: the defaults
    default:
      errno = error;
      return 1;
  }
  std::istringstream in(text);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = Unescape(line.substr(eq + 1));
    if (section == "Optionen") {
      if (key == "Sprachpaar")
        options.m_Sprachpaar = ToInt(value, 0);
      else if (key == "GuiLang")
        options.SetGuiLang(ToGuiLang(ToInt(value, 0)));
      else if (key == "Version")
        options.SetVersion(ToInt(value, 0));
      else if (key == "Sprache")
        runTime.m_Sprache = ToInt(value, 0);
      else if (key == "Komponente")
        runTime.m_Komponente = QORstring(value.c_str());
    } else if (section == "Woerterbuecher") {
      if (key == "Placement")
        dictionaries.m_HavePlacement = ParsePlacement(value, dictionaries.m_Placement);
      else if (key == "MergeFileName")
        dictionaries.MergeFileName(value.c_str());
      else if (key == "MergeNextWord")
        dictionaries.MergeNextWord(value.c_str());
    }
  }
  return in.bad() ? 1 : 0;
}

int PrefdeckStore::Write() const {
  std::ostringstream out;
  out << "[Optionen]\n"
      << "Sprachpaar=" << options.m_Sprachpaar << "\n"
      << "GuiLang=" << options.m_GuiLang << "\n"
      << "Version=" << options.Version() << "\n"
      << "Sprache=" << runTime.m_Sprache << "\n"
      << "Komponente=" << Escape(runTime.m_Komponente.GetString()) << "\n"
      << "[Woerterbuecher]\n";
  if (dictionaries.m_HavePlacement) {
    const PrefPlacement& p = dictionaries.m_Placement;
    out << "Placement=" << p.flags << ',' << p.showCmd << ',' << p.minX << ',' << p.minY << ','
        << p.maxX << ',' << p.maxY << ',' << p.left << ',' << p.top << ',' << p.right << ','
        << p.bottom << "\n";
  }
  out << "MergeFileName=" << Escape(dictionaries.MergeFileName().GetString()) << "\n"
      << "MergeNextWord=" << Escape(dictionaries.MergeNextWord().GetString()) << "\n";
  // Whole or not at all, into the file a link at the name points at.
  writeRefusal = {};
  writeError = win::ReplaceWhole(path, out.str(), 0666, &writeRefusal);
  return writeError == 0 ? 0 : 1;
}

int COptionen::WriteReg() { return Store() ? Store()->Write() : 1; }
int CWBMergeOptionen::WriteReg() { return Store() ? Store()->Write() : 1; }

int CWoerterbuecher::GetWindowPlacement(PrefPlacement* placement) const {
  if (!m_HavePlacement || placement == nullptr) return 0;
  *placement = m_Placement;
  return 1;
}

void CWoerterbuecher::SetWindowPlacement(const PrefPlacement& placement) {
  m_Placement = placement;
  m_HavePlacement = true;
}

COptionen* GetPOptionen() { return Store() ? &Store()->options : nullptr; }

CWoerterbuecher* GetPWoerterbuecher() { return Store() ? &Store()->dictionaries : nullptr; }

int PrefdeckWriteError(win::Refusal* refused) {
  if (!Store()) return 0;
  if (refused != nullptr) *refused = Store()->writeRefusal;
  return Store()->writeError;
}

int PrefdeckLoad(const char* pathUtf8) {
  if (pathUtf8 == nullptr || pathUtf8[0] == '\0') return 1;
  auto store = std::make_unique<PrefdeckStore>();
  store->path = pathUtf8;
  store->options.m_pRunTime = &store->runTime;
  if (store->Read() != 0) return 1;
  if (Store()) {
    // Callers may hold the objects handed out before: keep them, with the new values; the
    // language of this run is no value of the file and stays.
    store->KeepRunSettings(*Store());
    *Store() = std::move(*store);
    Store()->options.m_pRunTime = &Store()->runTime;
  } else {
    Store() = std::move(store);
  }
  return 0;
}

void PrefdeckUnload() { Store().reset(); }
