#pragma once
// Runs the parlora program as a person does, in a fresh folder of the test: its standard
// input from a file, its user dictionary and options in that folder, and the application-
// data folder pointed there too, so no test reads or writes the real one.

#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace parloratest {

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

class ParloraRunner {
 public:
  ParloraRunner();

  // Runs `parlora --user-dict FOLDER/user.lxd args...` with input as standard input.
  RunResult Run(const std::vector<std::string>& args, const std::string& input = "") const;
  // The same without --user-dict: the user folder comes from the application-data folder.
  RunResult RunDefault(const std::vector<std::string>& args, const std::string& input = "") const;

  // The same run behind a launcher (a command that starts the program as another account,
  // say), as `launcher env ... parlora args...`.
  RunResult RunBehind(const std::string& launcher, const std::vector<std::string>& args,
                      const std::string& input = "") const;

  // Run with standard output sent to output (a file or a device such as /dev/full); the
  // result's out stays empty.
  RunResult RunWithOutput(const std::vector<std::string>& args, const std::string& output,
                          const std::string& input = "") const;

  // Run with standard input a pipe that stays open and never brings a line, as a job
  // started with nobody in front of it may have; files it writes are limited to
  // limitBlocks blocks of 512 bytes when > 0 (a full disk, as far as the program can
  // tell). A run still going after two minutes is ended and answers status 124.
  RunResult RunUnattended(const std::vector<std::string>& args, int limitBlocks = 0) const;

  std::string Path(const std::string& name = "") const { return folder_.Native(name); }

 private:
  RunResult Start(const std::vector<std::string>& args, const std::string& input,
                  const std::string& output = "", const std::string& setup = "",
                  const std::string& inputRedirection = "<stdin.txt") const;
  testsupport::TempFolder folder_{"parlora"};
};

// Runs sql on a dictionary file with SQLite itself (the engine's collation taken as byte
// order, right for plain words), to write rows the engine would refuse; answers SQLite's
// message, "" when it ran.
std::string ExecOnDictionaryFile(const std::string& path, const std::string& sql);

// Imports the word list `lines` unattended into "mine.de" in the runner's folder (made if
// missing): that dictionary's path, "" when the import failed.
std::string ImportIntoMine(const ParloraRunner& parlora, const std::string& lines);

// The text of a file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// The expected file of the test tree.
std::string Expected(const std::string& name);
// The files of a folder with ".part" in their names or named as parlora's scratch files:
// scratch and half-written ones.
std::set<std::string> PartFiles(const std::string& folder);

}  // namespace parloratest
