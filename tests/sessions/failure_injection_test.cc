// Failures injected into whole runs of the binary: every one ends with a
// non-zero status and leaves no half-written event file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

// The answers of a standard three-event session, one per line.
const std::vector<std::string> kAnswers = {"na", "3", "1", "2010 06 15 00", "1", "y", "1.0", "y", "2.5", "y", "y", "y",
                                           "y",  "y", "y", "gr10k",         "",  ""};

std::string join(std::size_t count, std::size_t replaced = SIZE_MAX, const std::string& with = "") {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += (i == replaced ? with : kAnswers[i]) + "\n";
  return s;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
  return n;
}

// Every event file is whole, and the chain list names exactly the events
// that the console confirmed.
void expect_consistent(const fs::path& work, const BinaryRun& run, const std::string& label) {
  auto tree = file_tree(work);
  for (const auto& [path, content] : tree) {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".evt") {
      EXPECT_EQ(count_of(content, "\r\n"), 99u) << label << ": " << path;
      EXPECT_EQ(content.substr(content.size() - 5), "eof\r\n") << label << ": " << path;
    }
  }
  std::string chain = tree.count("event/events_to_follow.txt") ? tree["event/events_to_follow.txt"] : "";
  EXPECT_EQ(count_of(chain, "\r\n"), count_of(run.out, "... created")) << label;
}

TEST(FailureInjection, EndOfInputAtEveryAnswer) {
  for (std::size_t k = 0; k < kAnswers.size(); ++k) {
    fs::path work = fresh_directory("eof");
    BinaryRun run = run_binary(work, join(k), {});
    EXPECT_EQ(run.status, 2) << "input cut after " << k << " answers";
    EXPECT_EQ(run.err.rfind("serigen: end-of-file during read: the answers end before the answer to \"", 0), 0u) << k;
    // The option or key that would answer it, or --yes at a pause.
    EXPECT_NE(run.err.find("(line " + std::to_string(k + 1) + " of the answers); give --"), std::string::npos)
        << run.err;
    expect_consistent(work, run, "cut after " + std::to_string(k));
    fs::remove_all(work);
  }
  fs::path work = fresh_directory("whole");
  BinaryRun run = run_binary(work, join(kAnswers.size()), {});
  EXPECT_EQ(run.status, 0);
  expect_consistent(work, run, "whole session");
  fs::remove_all(work);
}

TEST(FailureInjection, UnconvertibleAnswerToEachNumericQuestion) {
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {1, "three"}, {2, "twelve"}, {4, "one"}, {6, "1,0"}, {8, "fast"},
  };
  for (const auto& [position, answer] : cases) {
    fs::path work = fresh_directory("conversion");
    BinaryRun run = run_binary(work, join(kAnswers.size(), position, answer), {});
    EXPECT_EQ(run.status, 2) << answer;
    EXPECT_EQ(run.err.rfind("serigen: input conversion error in the answer to \"", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("(line " + std::to_string(position + 1) + " of the answers)"), std::string::npos) << run.err;
    EXPECT_EQ(count_of(run.err, "\n"), 1u) << run.err;
    expect_consistent(work, run, answer);
    fs::remove_all(work);
  }
}

// A monthly series of `events` with the given basin: the same file names,
// different content for another basin.
std::string series_answers(int events, const std::string& basin) {
  return "na\n" + std::to_string(events) + "\n1\n2000 01 01 00\n1\nn\nn\nn\nn\nn\nn\nn\nn\n" + basin + "\n\n\n";
}

// Starts the binary in `work` on the answers in `answers_file`, its console
// output thrown away, its error stream kept in `err_file` if one is named.
pid_t start_binary(const fs::path& work, const fs::path& answers_file, const fs::path& err_file = {},
                   const std::vector<std::string>& args = {}) {
  std::vector<char*> argv = {const_cast<char*>(SERIGEN_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(127);
    int in = ::open(answers_file.c_str(), O_RDONLY);
    int null = ::open("/dev/null", O_WRONLY);
    int err = err_file.empty() ? null : ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    ::execv(SERIGEN_BINARY, argv.data());
    ::_exit(127);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

std::map<std::string, std::string> files_below(const fs::path& dir) { return file_tree(dir); }

// Kills a run started in a copy of `given` with each of `signals` at points
// spread evenly over `run_time` and a little beyond it, and hands the copy
// and the files of its event directory to `check`, with a label that names
// the signal and the point. After a signal serigen catches, no temporary is
// left in the event directory.
template <typename Start, typename Check>
void kill_at_spread_points(const fs::path& given, std::chrono::steady_clock::duration run_time,
                           std::initializer_list<int> signals, Start start, Check check) {
  constexpr int kPoints = 24;
  for (int sig : signals) {
    for (int k = 0; k < kPoints; ++k) {
      const std::string label = std::string(strsignal(sig)) + " at point " + std::to_string(k);
      fs::path work = fresh_directory("killed");
      fs::copy(given, work, fs::copy_options::recursive);
      pid_t pid = start(work);
      std::this_thread::sleep_for(run_time * k / (kPoints - 4));
      ::kill(pid, sig);
      wait_for(pid);
      const auto now = files_below(work / "event");
      if (sig != SIGKILL) {
        EXPECT_EQ(
            std::count_if(now.begin(), now.end(), [](const auto& f) { return f.first.ends_with(".serigen-tmp"); }), 0)
            << label;
      }
      check(label, work, now);
      fs::remove_all(work);
    }
  }
}

TEST(FailureInjection, AnInterruptedRerunLeavesEveryFileOldOrNew) {
  constexpr int kEvents = 120;
  fs::path io = fresh_directory("interrupt-io");
  {
    std::ofstream(io / "old") << series_answers(kEvents, "oldbsn");
    std::ofstream(io / "new") << series_answers(kEvents, "gr10k");
  }
  // The complete old series, and the complete new one for comparison.
  fs::path old_dir = fresh_directory("old");
  fs::create_directory(old_dir / "event");
  ASSERT_EQ(WEXITSTATUS(wait_for(start_binary(old_dir, io / "old"))), 0);
  fs::path new_dir = fresh_directory("new");
  fs::create_directory(new_dir / "event");
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(WEXITSTATUS(wait_for(start_binary(new_dir, io / "new"))), 0);
  const auto run_time = std::chrono::steady_clock::now() - started;
  const auto old_files = files_below(old_dir / "event");
  const auto new_files = files_below(new_dir / "event");
  const std::string old_list = old_files.at("events_to_follow.txt");
  const std::string new_list = new_files.at("events_to_follow.txt");
  ASSERT_NE(old_files.at("20000101.evt"), new_files.at("20000101.evt"));

  kill_at_spread_points(
      old_dir, run_time, {SIGKILL, SIGINT, SIGTERM},
      [&](const fs::path& work) { return start_binary(work, io / "new"); },
      [&](const std::string& label, const fs::path& work, const std::map<std::string, std::string>& now) {
        for (const auto& [name, content] : now) {
          if (name.ends_with(".evt")) {
            EXPECT_TRUE(content == old_files.at(name) || content == new_files.at(name)) << label << ": " << name;
          }
        }
        // The list is the old one, or the start of the new one, and every
        // line it holds names a complete new file.
        const std::string list = now.at("events_to_follow.txt");
        if (list != old_list) {
          EXPECT_EQ(new_list.compare(0, list.size(), list), 0) << label;
          EXPECT_EQ(list.size() % 75, 0u) << label;
          for (std::size_t at = 0; at + 75 <= list.size(); at += 75) {
            std::string path = list.substr(1, 72);
            path = list.substr(at + 1, path.find(' ')).substr(6);  // event\<name>
            EXPECT_EQ(now.at(path), new_files.at(path)) << label << ": " << path;
          }
        }
        // A later run finishes the series and leaves no temporary file.
        ASSERT_EQ(WEXITSTATUS(wait_for(start_binary(work, io / "new"))), 0) << label;
        EXPECT_EQ(files_below(work / "event"), new_files) << label;
      });
  fs::remove_all(io);
  fs::remove_all(old_dir);
  fs::remove_all(new_dir);
}

// The scratch files of a working directory.
std::map<std::string, std::string> scratch_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : {"temp1.fls", "temp2.fls", "temp3.fls", "temp5.fls"}) files[name] = read_file(dir / name);
  return files;
}

// --extend killed at any moment leaves the series whole: each event file
// absent, old or new, the list the old one or the old one with whole lines
// of new events, each scratch file as it was or as a run leaves it at its
// first new event or at its end, no temporary after a catchable signal;
// and the next --extend completes the series.
TEST(FailureInjection, AnInterruptedExtendLeavesTheSeriesWhole) {
  constexpr int kListed = 20;
  constexpr int kEvents = 120;
  fs::path io = fresh_directory("extend-kill-io");
  std::ofstream(io / "listed") << series_answers(kListed, "gr10k");
  std::ofstream(io / "first-new") << series_answers(kListed + 1, "gr10k");
  std::ofstream(io / "all") << series_answers(kEvents, "gr10k");
  std::ofstream(io / "none").close();
  std::map<std::string, fs::path> runs;
  for (const char* answers : {"listed", "first-new", "all"}) {
    runs[answers] = fresh_directory(std::string("extend-kill-") + answers);
    fs::create_directory(runs[answers] / "event");
    ASSERT_EQ(WEXITSTATUS(wait_for(start_binary(runs[answers], io / answers))), 0);
  }
  const auto old_files = files_below(runs["listed"] / "event");
  const auto new_files = files_below(runs["all"] / "event");
  const std::string old_list = old_files.at("events_to_follow.txt");
  const std::string new_list = new_files.at("events_to_follow.txt");
  std::map<std::string, std::set<std::string>> scratch_states;
  for (const char* answers : {"listed", "first-new", "all"}) {
    for (const auto& [name, content] : scratch_files(runs[answers])) scratch_states[name].insert(content);
  }
  const std::vector<std::string> extend = {"--extend", std::to_string(kEvents - kListed), "--yes"};
  fs::path timing = fresh_directory("extend-kill-timing");
  fs::copy(runs["listed"], timing, fs::copy_options::recursive);
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(WEXITSTATUS(wait_for(start_binary(timing, io / "none", {}, extend))), 0);
  const auto run_time = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(files_below(timing / "event"), new_files);
  EXPECT_EQ(scratch_files(timing), scratch_files(runs["all"]));

  kill_at_spread_points(
      runs["listed"], run_time, {SIGKILL, SIGINT, SIGTERM, SIGHUP},
      [&](const fs::path& work) { return start_binary(work, io / "none", {}, extend); },
      [&](const std::string& label, const fs::path& work, const std::map<std::string, std::string>& now) {
        for (const auto& [name, content] : now) {
          if (name.ends_with(".evt")) {
            EXPECT_EQ(content, new_files.at(name)) << label << ": " << name;
          }
        }
        for (const auto& [name, content] : scratch_files(work)) {
          EXPECT_TRUE(scratch_states[name].contains(content))
              << label << ": " << name << " holds \"" << content << "\"";
        }
        const std::string list = now.at("events_to_follow.txt");
        EXPECT_TRUE(list.starts_with(old_list) && new_list.starts_with(list) && list.size() % 75 == 0) << label;
        const std::size_t listed = list.size() / 75;
        const std::vector<std::string> more = {"--extend", std::to_string(kEvents - listed), "--yes"};
        if (listed < static_cast<std::size_t>(kEvents)) {
          ASSERT_EQ(WEXITSTATUS(wait_for(start_binary(work, io / "none", {}, more))), 0) << label;
        }
        EXPECT_EQ(files_below(work / "event"), new_files) << label;
      });
  for (auto& [answers, dir] : runs) fs::remove_all(dir);
  fs::remove_all(timing);
  fs::remove_all(io);
}

// The peak is compared with the same refusal of a line just over the
// bound, so that it holds the reading alone and not the size of the program
// (which the sanitizers make 30 MB).
TEST(FailureInjection, AHugeAnswerLineIsRefusedWithFlatMemory) {
  fs::path io = fresh_directory("huge-io");
  RunOptions options;
  options.answers_from = io / "answers";
  options.measure_memory = true;
  long peak[2] = {};
  for (int k = 0; k < 2; ++k) {
    {
      // Written in pieces, so that this process stays small: 5,000 bytes,
      // then 100 MB.
      std::ofstream answers(options.answers_from, std::ios::binary);
      answers << "na\n";
      const std::string piece(k == 0 ? 5000 : 1u << 20, '7');
      for (int i = 0; i < (k == 0 ? 1 : 100); ++i) answers << piece;
      answers << "\n";
    }
    fs::path work = fresh_directory("huge");
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "serigen: input conversion error in the answer to \"Enter the no of events to create:\" (line 2 of the "
              "answers): a line longer than 4096 characters\n");
    peak[k] = run.peak_kib;
    fs::remove_all(work);
  }
  EXPECT_GT(peak[0], 0);
  EXPECT_LT(peak[1] - peak[0], 4L * 1024) << "KiB, against the 100 MB line: " << peak[0] << ", then " << peak[1];
  fs::remove_all(io);
}

// Two working directories whose event directory is one (a link): the lock
// is on the directory the system resolves, so the second run stops.
TEST(FailureInjection, OneRunPerEventDirectoryThroughALink) {
  fs::path shared = fresh_directory("shared");
  fs::path other = fresh_directory("other");
  fs::create_directory(shared / "event");
  fs::create_symlink(shared / "event", other / "event");
  // A run working in `shared` holds the lock on its event directory.
  const int lock_fd = ::open((shared / "event").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(lock_fd, LOCK_EX), 0);
  RunOptions options;
  options.event_dir = false;  // `other` has its link
  BinaryRun run = run_binary(other, join(kAnswers.size()), options);
  ::close(lock_fd);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "serigen: another serigen run is writing to this event directory (" +
                         fs::canonical(shared / "event").string() +
                         " is locked); wait for it to end, or give each run an event directory of its own\n");
  EXPECT_TRUE(fs::is_empty(shared / "event"));
  fs::remove_all(shared);
  fs::remove_all(other);
}

// A FIFO at any path the run opens is refused at once: the run never
// waits for a reader or writer that does not come.
TEST(FailureInjection, AFifoIsRefusedAtOnce) {
  struct Case {
    std::string fifo;
    std::vector<std::string> args;
    int status;
    std::string report;
    bool reader = false;  // a reader holds the FIFO open, so an open for writing would succeed
  };
  const std::vector<Case> cases = {
      {"event/20100701.evt",
       {},
       1,
       "serigen: cannot open event\\20100701.evt: a FIFO or socket, not a file\n"
       "program aborted in write_event\n"},
      {"event/20100701.evt",
       {},
       1,
       "serigen: cannot open event\\20100701.evt: a FIFO or socket, not a file\n"
       "program aborted in write_event\n",
       true},
      {"evt_info.txt",
       {},
       2,
       "serigen: cannot open evt_info.txt, the lock of this working directory: a FIFO or socket, not a file\n"},
      {"event/events_to_follow.txt",
       {},
       2,
       "serigen: open error (unit 90, file event\\events_to_follow.txt): a FIFO or socket, not a file\n"},
      {"run.toml", {"--config", "run.toml"}, 2, "serigen: run.toml: an answer file must be a regular file\n"},
      // --plan reads the list to see what a run would drop, never a FIFO.
      {"event/events_to_follow.txt", {"--plan"}, 0, "Normal ending\n"},
      {"answers.txt", {"answers.txt"}, 2, "serigen: answers.txt: answers must be a regular file\n"},
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("fifo");
    fs::create_directory(work / "event");
    ASSERT_EQ(::mkfifo((work / c.fifo).c_str(), 0666), 0);
    const int reader = c.reader ? ::open((work / c.fifo).c_str(), O_RDONLY | O_NONBLOCK) : -1;
    RunOptions options;
    options.args = c.args;
    const auto started = std::chrono::steady_clock::now();
    BinaryRun run = run_binary(work, join(kAnswers.size()), options);
    if (reader >= 0) ::close(reader);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.fifo;
    EXPECT_EQ(run.status, c.status) << c.fifo;
    EXPECT_EQ(run.err, c.report) << c.fifo;
    fs::remove_all(work);
  }
}

// Event-file links are followed to the end: through two links the last
// target is replaced and the links stay. A dangling link is something that
// stands at the path, so --no-clobber refuses it. Every answer given, --yes
// runs whatever stands on standard input.
TEST(FailureInjection, LinksAtEventPathsAndStrayInput) {
  const std::vector<std::string> every_answer = answer_options({"--yes"});
  fs::path work = fresh_directory("two-links");
  fs::create_directory(work / "event");
  std::ofstream(work / "target.evt") << "old\r\n";
  fs::create_symlink("../middle.evt", work / "event/20100615.evt");
  fs::create_symlink("target.evt", work / "middle.evt");
  RunOptions options;
  options.args = every_answer;
  options.event_dir = false;
  BinaryRun run = run_binary(work, "text that no question reads\nmore\n", options);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(work / "event/20100615.evt"));
  EXPECT_TRUE(fs::is_symlink(work / "middle.evt"));
  EXPECT_TRUE(read_file(work / "target.evt").starts_with("#\r\n:filetype"));
  fs::remove_all(work);

  work = fresh_directory("dangling");
  fs::create_directory(work / "event");
  fs::create_symlink("nowhere.evt", work / "event/20100701.evt");
  const auto before = file_tree(work);
  options.args.push_back("--no-clobber");
  run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: --no-clobber: event files of this series exist already: event\\20100701.evt; nothing was "
            "written\n");
  auto after = file_tree(work);
  EXPECT_EQ(after["evt_info.txt"], "");  // the lock, taken before the event files are looked at
  after.erase("evt_info.txt");
  EXPECT_EQ(after, before);
  fs::remove_all(work);
}

// A chain list that meets a file-size limit keeps whole lines: the run
// stops (exit 2) with the lines of the events it wrote, and --extend then
// completes the series as one run would have written it.
TEST(FailureInjection, ChainListUnderAFileSizeLimitKeepsWholeLines) {
  const std::vector<std::string> series = answer_options({"--events=100", "--yes"});
  RunOptions whole;
  whole.args = series;
  fs::path expected = fresh_directory("size-limit-whole");
  ASSERT_EQ(run_binary(expected, "", whole).status, 0);
  const std::string full_list = read_file(expected / "event/events_to_follow.txt");

  fs::path work = fresh_directory("size-limit");
  RunOptions limited = whole;
  limited.file_size_limit = 8;  // 4 KiB: an event file fits, the list of 100 does not
  BinaryRun run = run_binary(work, "", limited);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "serigen: write error (unit 90, file event\\events_to_follow.txt): File too large\n");
  const std::string cut = read_file(work / "event/events_to_follow.txt");
  ASSERT_FALSE(cut.empty());
  EXPECT_TRUE(cut.ends_with("\r\n"));
  EXPECT_TRUE(full_list.starts_with(cut));
  const std::size_t listed = static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n'));
  RunOptions extend;
  extend.args = {"--extend", std::to_string(100 - listed), "--yes"};
  run = run_binary(work, "", extend);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(file_tree(work), file_tree(expected));
  fs::remove_all(expected);
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
