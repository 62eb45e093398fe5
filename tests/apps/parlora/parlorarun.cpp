/*
 * Builds one shell command line from an argument list, runs the program with it and collects its
 * exit status and both outputs through files in the runner's folder. The run methods differ only
 * in what they hand to Start, which writes the input, calls the shell and reads the results back.
 * Those files have fixed names, so each run replaces the last one's. ImportIntoMine goes through
 * Run, while ExecOnDictionaryFile bypasses the program and opens the file with SQLite.
 */
#include "parlorarun.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace parloratest {
namespace {

// One argument for /bin/sh, taken literally.
std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // A single quote cannot stand inside single quotes, so the string is closed, an escaped
      // quote added and the string reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Expected(const std::string& name) {
  return ReadFile(std::string(PARLORA_EXPECTED) + "/" + name);
}

ParloraRunner::ParloraRunner() = default;

RunResult ParloraRunner::Run(const std::vector<std::string>& args, const std::string& input) const {
  // args may bring a --user-dict of their own; the program then gets both, this one first.
  std::vector<std::string> all = {"--user-dict", Path("user.lxd")};
  all.insert(all.end(), args.begin(), args.end());
  return Start(all, input);
}

RunResult ParloraRunner::RunDefault(const std::vector<std::string>& args,
                                    const std::string& input) const {
  return Start(args, input);
}

RunResult ParloraRunner::RunBehind(const std::string& launcher,
                                   const std::vector<std::string>& args,
                                   const std::string& input) const {
  // The launcher goes in unquoted, so the shell splits it into words.
  return Start(args, input, "", launcher);
}

RunResult ParloraRunner::RunWithOutput(const std::vector<std::string>& args,
                                       const std::string& output, const std::string& input) const {
  std::vector<std::string> all = {"--user-dict", Path("user.lxd")};
  all.insert(all.end(), args.begin(), args.end());
  return Start(all, input, output);
}

RunResult ParloraRunner::RunUnattended(const std::vector<std::string>& args,
                                       int limitBlocks) const {
  std::vector<std::string> all = {"--user-dict", Path("user.lxd")};
  all.insert(all.end(), args.begin(), args.end());
  // The pipe opened for reading and writing by the run itself: open, and never a line.
  // A write past the limit fails (its signal ignored) as on a full disk.
  std::string setup = "rm -f stdin.fifo && mkfifo stdin.fifo && ";
  // Set before the program starts, since it inherits both the ignored signal and the limit. With 8
  // blocks a file stops at 4096 bytes, stdout.txt and stderr.txt included.
  if (limitBlocks > 0) setup += "trap '' XFSZ && ulimit -f " + std::to_string(limitBlocks) + " && ";
  // A plain "<" would block on opening the pipe until some writer came.
  return Start(all, "", "", setup + "timeout 120", "<>stdin.fifo");
}

RunResult ParloraRunner::Start(const std::vector<std::string>& args, const std::string& input,
                               const std::string& output, const std::string& setup,
                               const std::string& inputRedirection) const {
  WriteFile(Path("stdin.txt"), input);
  // The exit status goes through a file: the shell reports it the same way everywhere.
  std::string command = "cd " + ShellQuoted(Path()) + " && " + setup +
                        " env XDG_CONFIG_HOME=" + ShellQuoted(Path("config")) + " " +
                        ShellQuoted(PARLORA_PROGRAM);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  command += " " + inputRedirection + " >" +
             (output.empty() ? std::string("stdout.txt") : ShellQuoted(output)) +
             " 2>stderr.txt; echo $? >status.txt";
  RunResult result;
  // This is the status of the closing echo, not the program's: a program ending with 2 still gives
  // 0 here. Otherwise the shell or the status file failed, and status stays -1.
  if (std::system(command.c_str()) != 0) return result;
  result.status = std::atoi(ReadFile(Path("status.txt")).c_str());
  // With output sent elsewhere, stdout.txt could only hold an earlier run's text.
  if (output.empty()) result.out = ReadFile(Path("stdout.txt"));
  result.err = ReadFile(Path("stderr.txt"));
  return result;
}

std::set<std::string> PartFiles(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    const std::string name = file.path().filename().string();
    if (name.find(".part") != std::string::npos || name.rfind(".parlora-scratch.", 0) == 0)
      names.insert(name);
  }
  return names;
}

std::string ExecOnDictionaryFile(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // Copied before the close, which frees the message. A failed open usually still leaves a
    // handle to close.
    const std::string error = db != nullptr ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return error;
  }
  // Registered per connection, and before the sql runs: a statement needing an unknown collation
  // fails. On a common start the shorter text sorts first: "ab" against "abc" gives 2 - 3 = -1.
  sqlite3_create_collation(
      db, "LEXCOLL", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
        const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
        return c != 0 ? c : n1 - n2;
      });
  const std::string error = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK
                                ? ""
                                : sqlite3_errmsg(db);
  sqlite3_close(db);
  return error;
}

std::string ImportIntoMine(const ParloraRunner& parlora, const std::string& lines) {
  // The temporary stream closes at the end of this statement, so the list is fully written before
  // the import reads it.
  std::ofstream(parlora.Path("list.txt"), std::ios::binary) << lines;
  const RunResult run =
      parlora.Run({"import", parlora.Path("list.txt"), "--dict", parlora.Path("mine"), "--run"});
  return run.status == 0 ? parlora.Path("mine.de") : "";
}

}  // namespace parloratest
