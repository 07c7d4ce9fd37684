/*
 * Runs the serigen binary through a shell command built from RunOptions, in a working directory
 * the caller prepares, and collects its exit status, console output and, when asked, its peak
 * memory. Each run gets its own io directory for the answers, out, err and peak files, and removes
 * it before returning. After a run that exits 0, run_binary checks any --save-config answer file
 * and any --json document against its schema through schema_verdict, which runs an external Python
 * validator. The other helpers build option lists and fresh directories, and take snapshots and
 * line-by-line comparisons of file trees for tests to assert on.
 */
#include "sessions/session_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace serigen::test {

namespace fs = std::filesystem;

namespace {

// Wraps the text in single quotes for the shell; each embedded quote closes the quote, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// The brackets show trailing blanks. CR and NUL get their own escapes, and any other byte outside
// printable ASCII is shown in hex, so a tab becomes \x09.
std::string visible(const std::string& line) {
  std::string v = "[";
  for (unsigned char c : line) {
    if (c == '\r') {
      v += "\\r";
    } else if (c == '\0') {
      v += "\\0";
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      v += buf;
    } else {
      v += static_cast<char>(c);
    }
  }
  return v + "]";
}

// A final newline yields no empty last line, so "a\n" and "a" both give one line; first_difference
// reports that case separately. "\n\n" gives two empty lines.
std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t end = s.find('\n', pos);
    if (end == std::string::npos) end = s.size();
    lines.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The value of an option among the arguments (--name VALUE, --name=VALUE,
// -C VALUE, --directory VALUE), or empty.
std::string value_of(const std::string& option, const std::vector<std::string>& args) {
  // -C also matches --directory. The name=value form is matched only for the long name, and a name
  // given last with no value after it is skipped.
  const std::string other = option == "-C" ? "--directory" : option;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == option || args[i] == other) && i + 1 < args.size()) return args[i + 1];
    if (args[i].starts_with(other + "=")) return args[i].substr(other.size() + 1);
  }
  return {};
}

}  // namespace

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A change is matched by its name up to and including '=', so "--events=5" replaces the first
// "--events=3". A change with no '=' (--yes) is always appended, even if it is already present.
std::vector<std::string> with_options(std::vector<std::string> options, const std::vector<std::string>& changes) {
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    auto given = options.end();
    if (equals != std::string::npos) {
      const std::string name = change.substr(0, equals + 1);
      given = std::find_if(options.begin(), options.end(), [&](const std::string& o) { return o.starts_with(name); });
    }
    if (given != options.end()) {
      *given = change;
    } else {
      options.push_back(change);
    }
  }
  return options;
}

std::vector<std::string> answer_options(const std::vector<std::string>& changes) {
  return with_options({"--designation=na", "--events=3", "--months=1", "--start=2010 06 15 00", "--report-step=1",
                       "--snow=n", "--disaggregate=n", "--evaporation=n", "--reservoir-inflow=n", "--wetland=n",
                       "--diversions=n", "--lake-evaporation=n", "--ice=n", "--basin=gr10k"},
                      changes);
}

// The pid and a per-process serial keep directories of concurrent test processes and of successive
// calls apart. remove_all clears anything left by an earlier process that had the same pid.
fs::path fresh_directory(const std::string& label) {
  static int serial = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("serigen-session-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" + label);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

BinaryRun run_binary(const fs::path& work, const std::string& answers, const RunOptions& options) {
  fs::path io = fresh_directory("io");
  if (options.event_dir) fs::create_directory(work / "event");
  if (!options.given.empty() && fs::exists(options.given)) {
    fs::copy(options.given, work,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing);
  }
  {
    std::ofstream in(io / "answers", std::ios::binary);
    in << answers;
  }
  // ulimit is set in the shell ahead of timeout, so the limit holds for every process the shell
  // then starts.
  std::string command = "cd " + quoted(work.string()) + " && ";
  if (options.file_size_limit > 0) command += "ulimit -f " + std::to_string(options.file_size_limit) + " && ";
  // A run that waited for ever would hang the tests: it is ended instead.
  if (options.forced_to_disk) command += "SERIGEN_TEST_FSYNC=1 ";
  // timeout sends its signal when the time runs out and kills the run 5 seconds later if it is
  // still there.
  command += "timeout --kill-after=5 " + std::to_string(options.timeout_seconds) + " ";
  if (options.as_nobody) command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // peak_memory stands right before serigen, so its wait4 measures serigen alone, not timeout or
  // setpriv.
  if (options.measure_memory) command += quoted(PEAK_MEMORY_BINARY) + " " + quoted((io / "peak").string()) + " ";
  command += quoted(SERIGEN_BINARY);
  for (const std::string& a : options.args) command += " " + quoted(a);
  if (options.stdin_closed) {
    command += " <&-";
  } else {
    command += " < " + quoted((options.answers_from.empty() ? io / "answers" : options.answers_from).string());
  }
  if (options.stdout_closed) {
    command += " >&-";
  } else if (options.file_size_limit > 0 || options.stdout_discarded) {
    command += " > /dev/null";  // the limit would cut the console output too
  } else {
    command += " > " + (options.stdout_to_dev_full ? std::string("/dev/full") : quoted((io / "out").string()));
  }
  command += options.stderr_to_stdout ? std::string(" 2>&1") : " 2> " + quoted((io / "err").string());
  // Another run's locks: on evt_info.txt (a file or a directory), or on the
  // event directory as the system resolves it.
  int lock_fd = -1;
  if (options.run_info_locked) {
    // The file is created empty when absent, so there is something to open and lock.
    if (!fs::exists(work / "evt_info.txt")) std::ofstream(work / "evt_info.txt").close();
    // O_CLOEXEC keeps the locked descriptor out of the shell and serigen, so the run meets the
    // lock as another process's. The lock is held until system returns.
    lock_fd = ::open((work / "evt_info.txt").c_str(), O_RDONLY | O_CLOEXEC);
  } else if (options.event_dir_locked) {
    lock_fd = ::open((work / "event").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (lock_fd >= 0) ::flock(lock_fd, LOCK_EX);
  int rc = std::system(command.c_str());
  if (lock_fd >= 0) ::close(lock_fd);
  BinaryRun run;
  // A shell that did not exit normally gives -1.
  run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  run.out = read_file(io / "out");
  run.err = read_file(io / "err");
  // An empty or missing peak file reads as 0.
  if (options.measure_memory) run.peak_kib = std::atol(read_file(io / "peak").c_str());
  // What a run writes for editors and scripts holds to its schema: every
  // answer file of --save-config, every JSON document.
  if (run.status == 0) {
    const std::string saved = value_of("--save-config", options.args);
    // With no -C or --directory, value_of is empty and the directory is work itself.
    const fs::path directory = work / value_of("-C", options.args);
    if (!saved.empty() && fs::is_regular_file(directory / saved)) {
      const std::string verdict = schema_verdict("answers", {directory / saved});
      if (!verdict.empty()) ADD_FAILURE() << "--save-config " << saved << ": " << verdict;
    }
    const bool json = std::find(options.args.begin(), options.args.end(), "--json") != options.args.end();
    const auto given = [&](const char* option) {
      return std::find(options.args.begin(), options.args.end(), option) != options.args.end();
    };
    // --check takes precedence over --inputs; any other run is taken as a plan.
    const std::string document = given("--check") ? "check" : given("--inputs") ? "inputs" : "plan";
    // A document kind with no schema file beside the sources is not checked.
    if (json && !run.out.empty() && fs::exists(fs::path(SERIGEN_TEST_DATA) / ".." / "schema" / (document + ".json"))) {
      std::ofstream(io / "document.json", std::ios::binary) << run.out;
      const std::string verdict = schema_verdict(document, {io / "document.json"});
      if (!verdict.empty()) ADD_FAILURE() << "--json: " << verdict;
    }
  }
  fs::remove_all(io);
  return run;
}

// stderr is merged so the validator's messages become the verdict. A nonzero exit with no output
// gets a message of its own, so that it is not read as success.
std::string schema_verdict(const std::string& name, const std::vector<fs::path>& files, bool invalid) {
  const fs::path data(SERIGEN_TEST_DATA);
  std::string command = quoted(SERIGEN_PYTHON) + " " + quoted((data / "schema" / "validate.py").string()) +
                        (invalid ? " --invalid " : " ") + quoted((data / ".." / "schema" / (name + ".json")).string());
  for (const fs::path& f : files) command += " " + quoted(f.string());
  command += " 2>&1";
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int rc = ::pclose(p);
    if (rc != 0 && out.empty()) out = "the validator failed";
  }
  return out;
}

// Appends to any existing ASAN_OPTIONS with a ':' separator, so "detect_leaks=0" becomes
// "detect_leaks=0:quarantine_size_mb=0". had_ tells an unset variable from an empty one, so the
// destructor restores the exact earlier state.
FreedMemoryNotKept::FreedMemoryNotKept() {
  const char* before = std::getenv("ASAN_OPTIONS");
  had_ = before != nullptr;
  before_ = had_ ? before : "";
  ::setenv("ASAN_OPTIONS", (before_ + (before_.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(), 1);
}

FreedMemoryNotKept::~FreedMemoryNotKept() {
  had_ ? ::setenv("ASAN_OPTIONS", before_.c_str(), 1) : ::unsetenv("ASAN_OPTIONS");
}

// A missing root gives an empty map. Directories get no entries of their own. is_symlink is tested
// first, so a link to a file is recorded as its target and never read through.
std::map<std::string, std::string> file_tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  if (!fs::exists(root)) return tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = it->path().lexically_relative(root).generic_string();
    if (it->is_symlink()) {
      tree[rel] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      tree[rel] = read_file(it->path());
    }
  }
  return tree;
}

std::map<std::string, std::string> file_tree_but_the_lock(const fs::path& root) {
  std::map<std::string, std::string> tree = file_tree(root);
  // Dropping the lock file lets before-and-after snapshots compare equal when a run only took its
  // lock.
  tree.erase("evt_info.txt");
  return tree;
}

// Lines are compared in their visible form and numbered from 1. When every line matches but the
// texts differ, only a final newline differs, as with "a\n" against "a".
std::string first_difference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  std::vector<std::string> e = split_lines(expected);
  std::vector<std::string> a = split_lines(actual);
  for (std::size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
    std::string el = i < e.size() ? visible(e[i]) : "(no line)";
    std::string al = i < a.size() ? visible(a[i]) : "(no line)";
    if (el != al) {
      return "first difference at line " + std::to_string(i + 1) + "\n  expected: " + el + "\n  actual:   " + al;
    }
  }
  return "the texts differ only in their last line end";
}

// setpriv can change to uid 65534 only when run as root, so both conditions are needed.
bool can_run_as_nobody() { return ::geteuid() == 0 && std::system("command -v setpriv > /dev/null") == 0; }

}  // namespace serigen::test
