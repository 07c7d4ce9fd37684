#include "serigen/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <new>
#include <stdexcept>

#include "format/os.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::run_session;
using test::ScratchDir;
using test::slurp;
using test::spit;
namespace fs = std::filesystem;

const std::string kSeries = "na\n3\n1\n2010 06 15 00\n";
const std::string kFirstEvent = "1\ny\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n";

const std::string kClosing =
    " A file called event\\events_to_follow.txt\n has been written\n"
    " This list can be used in the first event file\n of a connected set of events\n\n"
    " ********************************************************\n"
    " *                                                      *\n"
    " *                  VALDORAN (R)                        *\n"
    " *                                                      *\n"
    " *           Program tollex    Jan. 17 2020             *\n"
    " *                                                      *\n"
    " *                Version 10_2_15                       *\n"
    " *                                                      *\n"
    " *                                                      *\n"
    " ********************************************************\n\n"
    " Please see file evt_info.txt for information re: this run\n";

TEST(Driver, ThreeEventsWithACommandAtThePause) {
  ScratchDir dir;
  spit("evt_info.txt", "kept\r\n");
  auto r = run_session(kSeries + kFirstEvent + "dir event\n\n\n", true);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Normal ending\n");
  EXPECT_EQ(r.commands, std::vector<std::string>{"dir event"});
  EXPECT_NE(r.out.find("Hit enter to continue\nran dir event\nHit enter to continue\n\n recent change(s):"),
            std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.size() - kClosing.size()), kClosing);
  EXPECT_EQ(slurp("evt_info.txt"), "kept\r\n");
  // The answers are the same for every event: lines 9 to 48 and 52 agree.
  auto lines = [](const char* path) {
    std::vector<std::string> v;
    std::string text = slurp(path);
    for (std::size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2)
      v.push_back(text.substr(p, e - p));
    return v;
  };
  auto first = lines("event/20100615.evt");
  ASSERT_EQ(first.size(), 99u);
  for (const char* f : {"event/20100701.evt", "event/20100801.evt"}) {
    auto other = lines(f);
    ASSERT_EQ(other.size(), 99u) << f;
    for (std::size_t i = 8; i < 48; ++i) EXPECT_EQ(other[i], first[i]) << f << " line " << i + 1;
    EXPECT_EQ(other[51], first[51]) << f;
    EXPECT_NE(other[5], first[5]) << f;  // line 6, the day: 15, then 01
  }
}

TEST(Driver, NoEventsStillClosesNormally) {
  for (const char* n : {"0", "-5"}) {
    ScratchDir dir;
    auto r = run_session("na\n" + std::string(n) + "\n7\n2010 06 15 00\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "serigen: warning: the number of events is " + std::string(n) +
                         ", so no event file is written\nNormal ending\n");
    const std::string after_start = "please stick with this convention so radar files work\n";
    EXPECT_EQ(r.out.substr(r.out.find(after_start) + after_start.size()), kClosing);
    EXPECT_EQ(slurp("evt_info.txt"), "");
    EXPECT_EQ(slurp("event/events_to_follow.txt"), "");
    EXPECT_FALSE(fs::exists("temp1.fls"));
  }
}

TEST(Driver, WrongMonthsPerEventStopsWithStatusOne) {
  ScratchDir dir;
  spit("event/events_to_follow.txt", " old line\r\n");
  auto r = run_session("na\n3\n6\n2010 06 15 00\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Program aborted in evt @ 130\n");
  EXPECT_EQ(r.out.substr(r.out.size() - 44), "\n No of months per event not eq to 1 or 12\n\n");
  EXPECT_EQ(slurp("event/events_to_follow.txt"), " old line\r\n");
  EXPECT_FALSE(fs::exists("temp1.fls"));
  EXPECT_FALSE(fs::exists("temp2.fls"));
}

TEST(Driver, InputErrorsExitWithStatusTwo) {
  ScratchDir dir;
  auto r = run_session("na\nthree\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: input conversion error in the answer to \"Enter the no of events to create:\" (line 2 of the "
            "answers): \"three\" is not an integer\n");
  r = run_session(kSeries + "1\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: end-of-file during read: the answers end before the answer to \"will you be running the snow "
            "melt  routines? y/n\" (line 6 of the answers); give --snow y|n, or snow = \"y\" or \"n\" in the answer file\n");
  // Nothing is written before the first event file.
  EXPECT_FALSE(fs::exists("temp1.fls"));
  EXPECT_FALSE(fs::exists("event/events_to_follow.txt"));
}

// At a terminal an answer that is not taken gets a one-line hint and the
// question again; the run then goes on as if the good answer came first.
TEST(Driver, AtATerminalAQuestionIsAskedAgain) {
  struct Case {
    std::string answers;
    std::string hint;
    std::string asked_again;  // the question's main line, shown again after the hint
  };
  const Case cases[] = {
      {"na\n3\n1\n2010 06 15 00\n1\nY\ny\n",
       " Not taken: expected y or n (an empty line counts as no); please answer again\n",
       "  will you be running the snow melt  routines? y/n\n"},
      {"na\nthree\n3\n1\n2010 06 15 00\n1\ny\n", " Not taken: \"three\" is not an integer; please answer again\n",
       " Enter the no of events to create:\n"},
      {"na\n3\n6\n1\n2010 06 15 00\n1\ny\n", " Not taken: expected 1 or 12; please answer again\n",
       " No. of months per event file (1 or 12)\n"},
      {"na\n3\n1\n2010 13 15 00\n2010 06 15 00\n1\ny\n",
       " Not taken: expected a month from 1 to 12; please answer again\n",
       " type in start of event - eg. yyyy mm dd hh\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    auto r = run_session(c.answers + "1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n\n\n", true);
    EXPECT_EQ(r.status, 0) << c.answers << r.err;
    EXPECT_NE(r.out.find(c.hint + c.asked_again), std::string::npos) << c.answers;
    EXPECT_EQ(slurp("event/20100615.evt"), slurp(fs::path(SERIGEN_TEST_DATA) /
                                                 "sessions/cases/overview_legacy_monthly/expected/event/20100615.evt"));
  }
}

std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files[entry.path().lexically_relative(root).generic_string()] = slurp(entry.path());
  }
  return files;
}

// The failure seam: creating a temporary, a write, a close (NFS and quotas
// report failed writes there) or a rename fails at its n-th call. The run
// exits 2, every event file and the chain list are old or new, and no
// temporary file is left.
TEST(Driver, EveryFailingSystemCallLeavesEveryFileOldOrNew) {
  const std::string old_answers = "na\n3\n1\n2010 06 15 00\n24\nn\nn\nn\nn\nn\nn\nn\nn\ngr10k\n\n\n";
  const std::string new_answers = kSeries + kFirstEvent + "\n\n";
  std::map<std::string, std::string> old_files, new_files;
  // A run that stops at event k leaves the scratch files of event k: those
  // a run of the first k events leaves.
  std::map<std::string, std::set<std::string>> scratch_reached;
  {
    ScratchDir dir;
    ASSERT_EQ(run_session(old_answers).status, 0);
    old_files = files_below(dir.path());
    for (const char* k : {"1", "2", "3"}) {
      ScratchDir first_k;
      ASSERT_EQ(run_session("na\n" + std::string(k) + "\n1\n2010 06 15 00\n" + kFirstEvent + "\n\n").status, 0);
      for (const auto& [name, content] : files_below(first_k.path())) {
        if (name.ends_with(".fls")) scratch_reached[name].insert(content);
      }
    }
    ASSERT_EQ(run_session(new_answers).status, 0);
    new_files = files_below(dir.path());
  }
  for (auto [call, code] : {std::pair{os::Call::CreateNew, ENOSPC},
                            {os::Call::Write, EIO},
                            {os::Call::Close, EIO},
                            {os::Call::Replace, EIO},
                            {os::Call::Sync, EIO}}) {
    for (int nth = 1;; ++nth) {
      ScratchDir dir;
      for (const auto& [name, content] : old_files) spit(name, content);
      os::fail_call(call, nth, code);
      auto r = run_session(new_answers);
      const bool reached = !os::failure_pending(call);
      os::fail_call(call, 0, 0);
      const std::string label = "call " + std::to_string(static_cast<int>(call)) + " #" + std::to_string(nth);
      if (r.status == 0) {
        EXPECT_FALSE(reached) << label << ": a failure was passed over";
        break;  // the run made fewer calls than that
      }
      EXPECT_EQ(r.status, 2) << label << r.err;
      EXPECT_TRUE(r.err.starts_with("serigen: ")) << label << r.err;
      for (const auto& [name, content] : files_below(dir.path())) {
        EXPECT_FALSE(name.ends_with(".serigen-tmp")) << label << ": " << name;
        if (name == "evt_info.txt") continue;
        // The chain list may also hold the first lines of the new one, but
        // only whole lines.
        const bool whole_lines_of_new = name.ends_with("events_to_follow.txt") &&
                                        new_files[name].starts_with(content) &&
                                        (content.empty() || content.ends_with("\r\n"));
        EXPECT_TRUE(content == old_files[name] || content == new_files[name] || whole_lines_of_new ||
                    scratch_reached[name].contains(content))
            << label << ": " << name << " holds \"" << content << "\"";
      }
      ASSERT_LT(nth, 100) << label << ": the run never got past the failure";
    }
  }
}

// Two runs at once: --extend is held just as it reads the chain list, and
// another run goes to its end right then. The list is read only under the
// run's locks, so the other run stops with the lock message and --extend
// completes: the list names one whole series, never one made from a stale
// copy.
TEST(Driver, ARunHeldAtItsReadOfTheChainListKeepsOthersOut) {
  RunOptions extend_one;
  extend_one.extend = 1;
  extend_one.yes = true;
  const std::string four_events = "na\n4\n1\n2010 06 15 00\n" + kFirstEvent + "\n\n";
  std::string four_listed;
  {
    ScratchDir dir;
    ASSERT_EQ(run_session(four_events).status, 0);
    four_listed = slurp("event/events_to_follow.txt");
  }
  struct Other {
    std::string label;
    std::string answers;
    RunOptions options;
  };
  const std::vector<Other> others = {
      {"another --extend 1", "", extend_one},
      {"a run of a longer series", "na\n6\n1\n2010 06 15 00\n" + kFirstEvent + "\n\n", {}},
  };
  for (const Other& other : others) {
    ScratchDir dir;
    ASSERT_EQ(run_session(kSeries + kFirstEvent + "\n\n").status, 0);
    test::SessionResult a{-1, {}, {}, {}};
    bool held = false;
    os::on_whole_file_read([&](const std::string& path) {
      if (held || !path.ends_with("events_to_follow.txt")) return;
      held = true;  // the other run reads the list too
      a = run_session(other.answers, false, other.options);
    });
    const test::SessionResult b = run_session("", false, extend_one);
    os::on_whole_file_read({});
    EXPECT_EQ(a.status, 1) << other.label << a.err;
    EXPECT_EQ(a.err,
              "serigen: another serigen run is working in this directory (evt_info.txt is locked); wait for it to "
              "end, or run in another directory\n")
        << other.label;
    EXPECT_EQ(b.status, 0) << other.label << b.err;
    EXPECT_EQ(slurp("event/events_to_follow.txt"), four_listed) << other.label;
    for (const auto& entry : fs::directory_iterator("event")) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".evt")) {
        EXPECT_NE(four_listed.find(name), std::string::npos) << other.label << ": " << name;
      }
    }
  }
}

// --quiet leaves out banners, confirmations and closing lines, but not a
// question that must be asked, nor the warning whose pauses wait.
// Quiet: at a terminal only what asks or waits is shown; from a file or a
// pipe, where no person is asked anything, nothing at all, though the
// answers and the pause lines are read as ever.
TEST(Driver, QuietShowsOnlyWhatAsksOrWaits) {
  RunOptions quiet;
  quiet.quiet = true;
  {
    ScratchDir dir;
    const auto r = run_session(kSeries + kFirstEvent + "\n\n", true, quiet);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* shown :
         {"event selection program", "Enter the no of events to create:", "name of shd & par files", "Hit enter to continue"}) {
      EXPECT_NE(r.out.find(shown), std::string::npos) << shown;
    }
    for (const char* left_out : {"VALDORAN", "... created", "has been written", "Please see file"}) {
      EXPECT_EQ(r.out.find(left_out), std::string::npos) << left_out;
    }
  }
  {
    ScratchDir dir;
    const auto r = run_session(kSeries + kFirstEvent + "\n\n", false, quiet);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp("event/events_to_follow.txt").size(), 3u * 75);
  }
}

// A normal ending means the files are on the disk: a run that wrote files
// forces them there once, at its end, and a failure to do so is its report
// (exit 2) in place of "Normal ending". A run that wrote nothing forces
// nothing. (The tests skip the call itself; a planned failure still comes.)
TEST(Driver, ANormalEndingForcesTheFilesToTheDisk) {
  ScratchDir dir;
  os::fail_call(os::Call::Sync, 1, EIO);
  RunOptions plan;
  plan.plan = true;
  EXPECT_EQ(run_session(kSeries + kFirstEvent, false, plan).status, 0);
  EXPECT_TRUE(os::failure_pending(os::Call::Sync));
  const auto r = run_session(kSeries + kFirstEvent + "\n\n");
  EXPECT_FALSE(os::failure_pending(os::Call::Sync));
  os::fail_call(os::Call::Sync, 0, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: the files of this run could not be forced to the disk (Input/output error); they may not "
            "survive a power loss: run it again\n");
  EXPECT_EQ(slurp("event/events_to_follow.txt").size(), 3u * 75u);
}

TEST(Driver, NoRoomForATemporaryStopsBeforeTheFileIsTouched) {
  ScratchDir dir;
  ASSERT_EQ(run_session(kSeries + kFirstEvent + "\n\n").status, 0);
  spit("event/20100701.evt", "old\r\n");
  // The chain list's (at the questions, then again at the first event),
  // temp1.fls's, temp2.fls's and temp3.fls's, the first event's, then the
  // second's.
  os::fail_call(os::Call::CreateNew, 7, ENOSPC);
  auto r = run_session(kSeries + kFirstEvent + "\n\n");
  os::fail_call(os::Call::CreateNew, 0, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: cannot replace event\\20100701.evt safely: no temporary file can be made in event (No space "
            "left on device); it was not changed\n");
  EXPECT_EQ(slurp("event/20100701.evt"), "old\r\n");
  EXPECT_EQ(slurp("event/events_to_follow.txt"), " event\\20100615.evt" + std::string(54, ' ') + "\r\n");
}

// A scratch file that cannot be written at the end, after every event
// file, says that the series was written.
TEST(Driver, AScratchFileAtTheEndSaysTheSeriesIsWritten) {
  ScratchDir dir;
  // The chain list's two, temp1.fls's, temp2.fls's and temp3.fls's, the
  // three events', then the first at the end: temp5.fls, made then.
  os::fail_call(os::Call::CreateNew, 9, ENOSPC);
  auto r = run_session(kSeries + kFirstEvent + "\n\n");
  os::fail_call(os::Call::CreateNew, 0, 0);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "serigen: cannot write the scratch file temp5.fls: No space left on device; no scratch file was changed; "
            "every event file and the chain list were written\n");
  EXPECT_TRUE(fs::exists("event/20100801.evt"));
  EXPECT_EQ(slurp("event/events_to_follow.txt").size(), 3 * 75u);
}

// While the run waits at a pause nothing of it stands in the directory, not
// even a temporary file: a run killed there leaves the series as it was.
TEST(Driver, NothingOfTheRunStandsAtThePause) {
  ScratchDir dir;
  ASSERT_EQ(run_session(kSeries + kFirstEvent + "\n\n").status, 0);
  std::istringstream in(kSeries + kFirstEvent + "look\n\n\n");
  std::ostringstream out, err;
  Console con(in, out, err);
  con.interactive = true;
  std::vector<std::string> seen;
  const auto look = [&](const std::string&) {
    for (const char* place : {".", "event"}) {
      for (const auto& entry : fs::directory_iterator(place)) seen.push_back(entry.path().filename().string());
    }
    return 0;
  };
  ASSERT_EQ(run_serigen(con, {}, look), 0) << err.str();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"20100615.evt", "20100701.evt", "20100801.evt", "event",
                                            "events_to_follow.txt", "evt_info.txt", "temp1.fls", "temp2.fls",
                                            "temp3.fls", "temp5.fls"}));
}

TEST(Driver, NothingEscapesTheRun) {
  // The pause's command runner stands for any step that runs out of memory
  // or meets a fault of the program.
  struct Case {
    std::function<int(const std::string&)> runner;
    std::string report;
  };
  const Case cases[] = {
      {[](const std::string&) -> int { throw std::bad_alloc(); }, "**Allocation failed for area12 in eventsa l86**\n"},
      {[](const std::string&) -> int { throw std::logic_error("a fault"); }, "serigen: internal error: a fault\n"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::istringstream in(kSeries + kFirstEvent + "dir\n");
    std::ostringstream out, err;
    Console con(in, out, err);
    con.interactive = true;
    EXPECT_EQ(run_serigen(con, {}, c.runner), 1);
    EXPECT_EQ(err.str(), c.report);
    EXPECT_FALSE(fs::exists("event/20100615.evt"));
  }
}

}  // namespace
}  // namespace serigen
