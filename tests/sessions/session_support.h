// Running the real serigen binary in a fresh working directory, and
// comparing what it leaves behind.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace serigen::test {

struct BinaryRun {
  int status = -1;
  std::string out;
  std::string err;
  long peak_kib = -1;  // the run's peak resident set, where measured
};

struct RunOptions {
  std::vector<std::string> args;
  bool event_dir = true;  // create an empty `event` directory first
  bool stdout_to_dev_full = false;
  bool stderr_to_stdout = false;       // 2>&1: both streams in one file, as on a terminal
  bool stdout_closed = false;          // >&-
  bool run_info_locked = false;        // another process holds the lock on evt_info.txt
  bool event_dir_locked = false;       // another process holds the lock on the event directory
  int file_size_limit = 0;             // ulimit -f N, in blocks of 512 bytes; SIGXFSZ as it comes
  bool stdin_closed = false;           // <&-
  std::filesystem::path given;         // a tree copied into the directory first
  std::filesystem::path answers_from;  // standard input from this file, in place of the answers
  bool as_nobody = false;              // run as the user nobody (root only), where permissions hold
  bool measure_memory = false;         // the run's own peak memory in BinaryRun::peak_kib
  bool forced_to_disk = false;         // the files forced to the disk at the end, as outside the tests
  bool stdout_discarded = false;       // > /dev/null: output too large to keep, and not looked at
  int timeout_seconds = 60;            // a run that takes longer is ended: it would hang the tests
};

// The whole content of a file; empty when there is none.
std::string read_file(const std::filesystem::path& p);

// `options` with each "--name=value" of `changes` in place of that option's
// value; a change for an option not among them (--yes, --plan, ...) is added.
std::vector<std::string> with_options(std::vector<std::string> options, const std::vector<std::string>& changes);

// Every answer of a small monthly series as options: three events from
// 2010 06 15 00 over basin gr10k with the legacy names and every switch off,
// with `changes` made as with_options makes them.
std::vector<std::string> answer_options(const std::vector<std::string>& changes = {});

// A fresh, empty working directory under the system's temporary directory.
std::filesystem::path fresh_directory(const std::string& label);

// What a real JSON Schema validator says of `files` (TOML answer files or
// JSON documents) against schema/<name>.json: empty when every file
// validates, or with `invalid` when none does; else a line per file.
std::string schema_verdict(const std::string& name, const std::vector<std::filesystem::path>& files,
                           bool invalid = false);

// Whether runs as the user nobody can be made here: as root, with setpriv.
bool can_run_as_nobody();

// Runs the binary in `work` with `answers` on its standard input.
BinaryRun run_binary(const std::filesystem::path& work, const std::string& answers, const RunOptions& options);

// While one lives, runs under the sanitizers keep no freed memory back
// for later checks (ASAN_OPTIONS quarantine_size_mb=0), so that a run's
// peak is what it holds, as in a build without them.
class FreedMemoryNotKept {
 public:
  FreedMemoryNotKept();
  ~FreedMemoryNotKept();
  FreedMemoryNotKept(const FreedMemoryNotKept&) = delete;
  FreedMemoryNotKept& operator=(const FreedMemoryNotKept&) = delete;

 private:
  bool had_ = false;
  std::string before_;
};

// Every file below `root`, by relative path with '/' separators: a regular
// file maps to its bytes, a link to "-> target".
std::map<std::string, std::string> file_tree(const std::filesystem::path& root);

// The same, but for evt_info.txt: the lock that a run that writes makes
// even when it stops before its first event file.
std::map<std::string, std::string> file_tree_but_the_lock(const std::filesystem::path& root);

// Where two texts first differ, line by line, with CR, NUL and trailing
// blanks made visible; empty when they are equal.
std::string first_difference(const std::string& expected, const std::string& actual);

}  // namespace serigen::test
