// The write path in whole runs: what stands at the event paths, the scratch
// files written together, a closed pipe, and the files forced to the disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kThreeEvents = answer_options({"--yes"});

std::string one_file(const std::string& a, const std::string& b) {
  return "serigen: event\\" + a + ".evt and event\\" + b +
         ".evt are one file (a link or a hard link), so one event would be written over the other; give each event a "
         "file of its own; nothing was written\n";
}

// Two event paths of the series that are one file stop the run before it
// writes anything; a link or a hard link to a file outside the series does
// not.
TEST(WritePath, TwoEventPathsThatAreOneFileStopTheRun) {
  struct Case {
    std::string label;
    bool series_there;  // a run of the three events first
    std::function<void(const fs::path&)> make;
    std::vector<std::string> args;
    std::string report;  // empty: the run goes on
  };
  auto symlink = [](const std::string& target, const fs::path& at) {
    fs::remove(at);
    fs::create_symlink(target, at);
  };
  auto hard_link = [](const fs::path& target, const fs::path& at) {
    fs::remove(at);
    fs::create_hard_link(target, at);
  };
  const std::vector<Case> cases = {
      {"a link to another event file", true,
       [&](const fs::path& w) { symlink("20100615.evt", w / "event/20100701.evt"); }, kThreeEvents,
       one_file("20100615", "20100701")},
      {"a link to an event path not written yet", false,
       [&](const fs::path& w) { symlink("20100615.evt", w / "event/20100701.evt"); }, kThreeEvents,
       one_file("20100615", "20100701")},
      {"a hard link", true, [&](const fs::path& w) { hard_link(w / "event/20100615.evt", w / "event/20100801.evt"); },
       kThreeEvents, one_file("20100615", "20100801")},
      {"two links to one file elsewhere", true,
       [&](const fs::path& w) {
         std::ofstream(w / "kept.evt") << "kept\r\n";
         symlink("../kept.evt", w / "event/20100701.evt");
         symlink("../kept.evt", w / "event/20100801.evt");
       },
       kThreeEvents, one_file("20100701", "20100801")},
      {"a chain of links through another directory", true,
       [&](const fs::path& w) {
         symlink("event/20100701.evt", w / "middle.evt");
         symlink("../middle.evt", w / "event/20100801.evt");
       },
       kThreeEvents, one_file("20100701", "20100801")},
      {"--extend: a new event's path links to a listed one",
       true,
       [&](const fs::path& w) { symlink("20100615.evt", w / "event/20100901.evt"); },
       {"--extend", "1", "--yes"},
       one_file("20100615", "20100901")},
      {"a hard link to a file outside the series", true,
       [&](const fs::path& w) {
         std::ofstream(w / "kept.evt") << "kept\r\n";
         hard_link(w / "kept.evt", w / "event/20100701.evt");
       },
       kThreeEvents, ""},
      {"two links to a device, written in place",
       true,
       [&](const fs::path& w) {
         symlink("/dev/null", w / "event/20100701.evt");
         symlink("/dev/null", w / "event/20100801.evt");
       },
       kThreeEvents,
       ""},
      {"a hard link to a name not of the series", true,
       [&](const fs::path& w) { hard_link(w / "event/20100701.evt", w / "event/20100616.evt"); }, kThreeEvents, ""},
  };
  fs::path expected = fresh_directory("one-file-expected");
  RunOptions whole;
  whole.args = kThreeEvents;
  ASSERT_EQ(run_binary(expected, "", whole).status, 0);
  for (const Case& c : cases) {
    fs::path work = fresh_directory("one-file");
    fs::create_directory(work / "event");
    if (c.series_there) {
      RunOptions first;
      first.args = kThreeEvents;
      first.event_dir = false;
      ASSERT_EQ(run_binary(work, "", first).status, 0) << c.label;
    }
    c.make(work);
    const auto before = file_tree_but_the_lock(work);
    RunOptions options;
    options.args = c.args;
    options.event_dir = false;
    const BinaryRun run = run_binary(work, "", options);
    if (c.report.empty()) {
      EXPECT_EQ(run.status, 0) << c.label << run.err;
      EXPECT_EQ(read_file(work / "kept.evt"), fs::exists(work / "kept.evt") ? "kept\r\n" : "") << c.label;
      for (const char* name : {"20100615.evt", "20100701.evt", "20100801.evt"}) {
        if (fs::is_symlink(work / "event" / name) && fs::read_symlink(work / "event" / name) == "/dev/null") continue;
        EXPECT_EQ(read_file(work / "event" / name), read_file(expected / "event" / name)) << c.label << ": " << name;
      }
    } else {
      EXPECT_EQ(run.status, 1) << c.label;
      EXPECT_EQ(run.err, c.report) << c.label;
      EXPECT_EQ(file_tree_but_the_lock(work), before) << c.label;
    }
    fs::remove_all(work);
  }
  fs::remove_all(expected);
}

// A stop at a scratch file before the first event file changes nothing:
// the scratch files are all written to their temporaries before any is
// renamed, and the report names the file and the reason. (A link: the case
// link_at_scratch_file_not_followed; no room and no inodes: Scratch.*.)
TEST(WritePath, AStopAtAScratchFileChangesNothing) {
  struct Case {
    std::string label;
    bool series_there;
    std::function<void(const fs::path&)> make;
    std::vector<std::string> args;
    std::string report;
    int file_size_limit = 0;
    bool as_nobody = false;
  };
  const std::string end = "; no scratch file was changed\n";
  const std::vector<Case> cases = {
      {"a directory", false, [](const fs::path& w) { fs::create_directory(w / "temp2.fls"); }, kThreeEvents,
       "serigen: cannot write the scratch file temp2.fls: Is a directory" + end},
      {"a size limit", false, [](const fs::path&) {}, kThreeEvents,
       "serigen: cannot write the scratch file temp3.fls: File too large" + end, 1},
      {"a file the user may not write", true,
       [](const fs::path& w) {
         fs::permissions(w / "temp2.fls", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       kThreeEvents, "serigen: cannot write the scratch file temp2.fls: Permission denied" + end, 0, true},
      {"--extend: a directory at temp5.fls",
       true,
       [](const fs::path& w) {
         fs::remove(w / "temp5.fls");
         fs::create_directory(w / "temp5.fls");
       },
       {"--extend", "1", "--yes"},
       "serigen: cannot write the scratch file temp5.fls: Is a directory" + end},
  };
  for (const Case& c : cases) {
    if (c.as_nobody && !can_run_as_nobody()) continue;
    fs::path work = fresh_directory("scratch-stop");
    fs::create_directory(work / "event");
    if (c.as_nobody) {
      fs::permissions(work, fs::perms::all);
      fs::permissions(work / "event", fs::perms::all);
    }
    RunOptions options;
    options.event_dir = false;
    options.as_nobody = c.as_nobody;
    if (c.series_there) {
      options.args = with_options(kThreeEvents, {"--basin=saug"});
      ASSERT_EQ(run_binary(work, "", options).status, 0) << c.label;
    }
    c.make(work);
    const auto before = file_tree_but_the_lock(work);
    options.args = c.args;
    options.file_size_limit = c.file_size_limit;
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, 2) << c.label;
    EXPECT_EQ(run.err, c.report) << c.label;
    EXPECT_EQ(file_tree_but_the_lock(work), before) << c.label;
    fs::remove_all(work);
  }
}

struct PipedRun {
  int wait_status = 0;
  std::string err;
};

// Runs the binary in `work` with its console output into a small pipe whose
// reader takes the first piece, until an event is confirmed (or the table's
// first row), and then goes away while the run still has much to say. The
// run is started with SIGPIPE ignored, as some parents leave it.
PipedRun run_with_reader_gone(const fs::path& work, const std::vector<std::string>& args) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  const fs::path err_file = work / "err.txt";
  std::vector<char*> argv = {const_cast<char*>(SERIGEN_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_IGN);
    if (::chdir(work.c_str()) != 0) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(err, 2);
    ::close(out[0]);
    ::execv(SERIGEN_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  std::string seen;
  char piece[512];
  while (seen.find("... created") == std::string::npos && seen.find("nothing: a new file") == std::string::npos) {
    const ssize_t n = ::read(out[0], piece, sizeof piece);
    if (n <= 0) break;
    seen.append(piece, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  PipedRun run;
  ::waitpid(pid, &run.wait_status, 0);
  run.err = read_file(err_file);
  fs::remove(err_file);
  return run;
}

// A closed pipe at the console: a run that writes stops at an event
// boundary with its report, exit 2, every event file whole and the list
// naming whole new files; --plan, which writes nothing, ends quietly by the
// signal, as a filter does.
TEST(WritePath, AClosedPipeStopsARunThatWritesAndEndsALookQuietly) {
  constexpr int kEvents = 1500;  // about 90 KB of console lines
  const std::vector<std::string> args = with_options(kThreeEvents, {"--events=" + std::to_string(kEvents)});
  fs::path expected = fresh_directory("pipe-expected");
  RunOptions whole;
  whole.args = args;
  ASSERT_EQ(run_binary(expected, "", whole).status, 0);
  const auto complete = file_tree(expected / "event");

  fs::path work = fresh_directory("pipe");
  fs::create_directory(work / "event");
  const PipedRun run = run_with_reader_gone(work, args);
  ASSERT_TRUE(WIFEXITED(run.wait_status)) << "ended by signal " << WTERMSIG(run.wait_status);
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 2);
  EXPECT_EQ(run.err, "serigen: write error (unit 6, file console output): Broken pipe\n");
  const auto now = file_tree(work / "event");
  const std::string list = now.at("events_to_follow.txt");
  ASSERT_TRUE(complete.at("events_to_follow.txt").starts_with(list));
  const std::size_t listed = list.size() / 75;
  EXPECT_GT(listed, 0u);
  EXPECT_LT(listed, static_cast<std::size_t>(kEvents));
  for (const auto& [name, content] : now) {
    EXPECT_FALSE(name.ends_with(".serigen-tmp")) << name;
    if (name.ends_with(".evt")) {
      EXPECT_EQ(content, complete.at(name)) << name;
    }
  }

  const PipedRun plan = run_with_reader_gone(work, with_options(args, {"--plan"}));
  ASSERT_TRUE(WIFSIGNALED(plan.wait_status));
  EXPECT_EQ(WTERMSIG(plan.wait_status), SIGPIPE);
  EXPECT_EQ(plan.err, "");
  fs::remove_all(expected);
  fs::remove_all(work);
}

// A run learns what stands at its event paths from one listing of the
// event directory, holding a few bytes per file named in the series' form:
// among 50,000 such files its peak memory grows by far less than 2 MB (a
// name kept as a string each would take more).
TEST(WritePath, TheListingOfALargeEventDirectoryIsHeldCompactly) {
  long peak[2] = {};
  const int files[2] = {0, 50000};
  for (int k = 0; k < 2; ++k) {
    fs::path work = fresh_directory("listing-memory");
    fs::create_directory(work / "event");
    for (int i = 0; i < files[k]; ++i) std::ofstream(work / "event" / (std::to_string(10000000 + i) + ".evt"));
    RunOptions options;
    options.args = kThreeEvents;
    options.event_dir = false;
    options.measure_memory = true;
    const BinaryRun run = run_binary(work, "", options);
    ASSERT_EQ(run.status, 0) << run.err;
    peak[k] = run.peak_kib;
    fs::remove_all(work);
  }
  EXPECT_GT(peak[0], 0);
  EXPECT_LT(peak[1] - peak[0], 2 * 1024) << "KiB: " << peak[0] << " alone, " << peak[1] << " among 50,000 files";
}

// A re-run looks at each event file once: one the user may not write stops
// the run there, as the open for writing did, and the others keep their
// modes.
TEST(WritePath, AReadOnlyEventFileStillStopsAUser) {
  if (!can_run_as_nobody()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  fs::path work = fresh_directory("read-only-event");
  fs::create_directory(work / "event");
  fs::permissions(work, fs::perms::all);
  fs::permissions(work / "event", fs::perms::all);
  RunOptions options;
  options.args = kThreeEvents;
  options.event_dir = false;
  options.as_nobody = true;
  ASSERT_EQ(run_binary(work, "", options).status, 0);
  fs::permissions(work / "event/20100615.evt", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(work / "event/20100701.evt", fs::perms::owner_read | fs::perms::group_read);
  const std::string old_july = read_file(work / "event/20100701.evt");
  options.args = with_options(kThreeEvents, {"--basin=saug"});
  const BinaryRun run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "serigen: cannot open event\\20100701.evt: Permission denied\nprogram aborted in write_event\n");
  EXPECT_EQ(read_file(work / "event/20100701.evt"), old_july);
  EXPECT_NE(read_file(work / "event/20100615.evt").find("saug"), std::string::npos);
  EXPECT_EQ(fs::status(work / "event/20100615.evt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  fs::remove_all(work);
}

// An event directory that can be written but not listed: what stands at
// each path is looked at in full, so a link there is still followed and
// stays a link; and the files are forced to the disk through one of them.
TEST(WritePath, AnEventDirectoryThatCannotBeListedIsLookedAtPathByPath) {
  if (!can_run_as_nobody()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  fs::path work = fresh_directory("unlisted-event");
  fs::create_directory(work / "event");
  fs::permissions(work, fs::perms::all);
  std::ofstream(work / "kept.evt") << "kept\r\n";
  fs::permissions(work / "kept.evt", fs::perms::all);
  fs::create_symlink("../kept.evt", work / "event/20100701.evt");
  fs::permissions(work / "event", fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                      fs::perms::group_exec | fs::perms::others_write | fs::perms::others_exec);
  RunOptions options;
  options.args = kThreeEvents;
  options.event_dir = false;
  options.as_nobody = true;
  options.forced_to_disk = true;
  const BinaryRun run = run_binary(work, "", options);
  fs::permissions(work / "event", fs::perms::all);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(work / "event/20100701.evt"));
  EXPECT_TRUE(read_file(work / "kept.evt").starts_with("#\r\n:filetype")) << read_file(work / "kept.evt");
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
