// Growing a series: --extend adds events to the series the chain list
// names, and --from reads the answers back from one of its event files.
#include <gtest/gtest.h>

#include <fstream>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

// Every answer as options, for series that differ in each switch.
const std::vector<std::string> kModel =
    answer_options({"--snow=y", "--snow-factor=1.0", "--disaggregate=y", "--rate=2.5", "--reservoir-inflow=y",
                    "--diversions=y", "--lake-evaporation=", "--ice=y", "--yes"});
const std::vector<std::string> kModelNo = answer_options(
    {"--report-step=24", "--evaporation=y", "--wetland=y", "--lake-evaporation=y", "--basin=saug", "--yes"});

struct Series {
  std::string label;
  std::vector<std::string> args;  // every answer; each test sets the number of events
  std::string start;
};

// Said once by a run that takes the snow factor from --from's file.
const std::string kFactorTaken =
    "serigen: warning: no event file carries the snow conversion factor, so it is taken as 1.0; give --snow-factor "
    "to keep another\n";

const std::vector<Series> kSeries = {
    {"monthly from mid-month", with_options(kModel, {"--months=1", "--start=2010 06 15 00"}), "2010 06 15 00"},
    {"yearly across a leap year", with_options(kModel, {"--months=12", "--start=2011 03 01 06"}), "2011 03 01 06"},
    {"designated", with_options(kModel, {"--designation=CaPA", "--months=1", "--start=2011 12 05 00"}),
     "2011 12 05 00"},
    {"no snow, no disaggregation",
     with_options(kModelNo, {"--designation=RDRS", "--months=12", "--start=2012 01 01 00"}), "2012 01 01 00"},
};

BinaryRun run_in(const fs::path& work, const std::vector<std::string>& args, const std::string& answers = "") {
  RunOptions options;
  options.args = args;
  options.event_dir = !fs::exists(work / "event");
  return run_binary(work, answers, options);
}

// n events, then --extend k, leave the working directory of one run of
// n + k events, byte for byte: every event file, the chain list and the
// scratch files.
TEST(Extend, GivesTheFilesOfOneRunOfTheWholeSeries) {
  for (const Series& s : kSeries) {
    for (auto [n, k] : {std::pair{1, 1}, {2, 3}, {3, 1}}) {
      const std::string label = s.label + ": " + std::to_string(n) + " + " + std::to_string(k);
      fs::path whole = fresh_directory("whole");
      ASSERT_EQ(run_in(whole, with_options(s.args, {"--events=" + std::to_string(n + k)})).status, 0) << label;
      fs::path grown = fresh_directory("grown");
      ASSERT_EQ(run_in(grown, with_options(s.args, {"--events=" + std::to_string(n)})).status, 0) << label;
      // Another run here since: the scratch files are someone else's now.
      for (const char* scratch : {"temp1.fls", "temp2.fls", "temp3.fls", "temp5.fls"}) {
        std::ofstream(grown / scratch) << "another run\r\n";
      }
      const BinaryRun more = run_in(grown, {"--extend", std::to_string(k), "--yes"});
      EXPECT_EQ(more.status, 0) << label << more.err;
      EXPECT_EQ(more.err, "Normal ending\n") << label;
      EXPECT_EQ(file_tree(grown), file_tree(whole)) << label;
      fs::remove_all(whole);
      fs::remove_all(grown);
    }
  }
}

// The answers of an event file, with the series' start and count, saved as
// an answer file, write the same event files as the original answers.
TEST(Extend, FromAnEventFileToAnAnswerFile) {
  for (const Series& s : kSeries) {
    fs::path original = fresh_directory("original");
    ASSERT_EQ(run_in(original, with_options(s.args, {"--events=3"})).status, 0) << s.label;
    std::string last;
    for (const auto& [path, content] : file_tree(original)) {
      if (path.ends_with(".evt")) last = path;
    }
    std::replace(last.begin(), last.end(), '/', '\\');
    const BinaryRun saved =
        run_in(original, {"--from", last, "--start", s.start, "--events", "3", "--save-config", "run.toml", "--plan"});
    ASSERT_EQ(saved.status, 0) << s.label << saved.err;
    fs::path again = fresh_directory("again");
    fs::copy_file(original / "run.toml", again / "run.toml");
    ASSERT_EQ(run_in(again, {"run.toml", "--yes"}).status, 0) << s.label;
    auto expected = file_tree(original);
    auto actual = file_tree(again);
    for (const auto& [path, content] : expected) {
      if (path.ends_with(".evt")) {
        EXPECT_EQ(actual[path], content) << s.label << ": " << path;
      }
    }
    fs::remove_all(original);
    fs::remove_all(again);
  }
}

std::string replaced_line(const std::string& text, const std::string& from, const std::string& to) {
  std::string t = text;
  t.replace(t.find(from), from.size(), to);
  return t;
}

// What --extend cannot grow stops the run with one line, exit 1, before
// any event file, chain-list line or scratch file is written.
TEST(Extend, StopsBeforeWritingAnything) {
  struct Case {
    std::string label;
    std::function<void(const fs::path&)> spoil;
    std::string report;
  };
  const std::string list = "event/events_to_follow.txt";
  const std::vector<Case> cases = {
      {"no chain list", [&](const fs::path& w) { fs::remove(w / list); },
       "serigen: --extend: there is no chain list event\\events_to_follow.txt here; run serigen --extend in the "
       "working directory of the series"},
      {"empty", [&](const fs::path& w) { std::ofstream(w / list).close(); },
       "serigen: --extend: the chain list event\\events_to_follow.txt is empty; there is no series to extend"},
      {"last file gone", [&](const fs::path& w) { fs::remove(w / "event/20100801.evt"); },
       "serigen: --extend: the last line of event\\events_to_follow.txt names no event file here "
       "(\"event\\20100801.evt\")"},
      {"hand-edited",
       [&](const fs::path& w) {
         std::string t = read_file(w / "event/20100801.evt");
         std::ofstream(w / "event/20100801.evt", std::ios::binary)
             << replaced_line(t, ":rainconvfactor                1.00", ":rainconvfactor                2.00");
       },
       "serigen: event\\20100801.evt:41: \":rainconvfactor                2.00\" is not what serigen writes from "
       "these answers (\":rainconvfactor                1.00\"); serigen --extend reads the answers of the series "
       "from it"},
      {"not one series",
       [&](const fs::path& w) {
         std::string t = read_file(w / list);
         std::ofstream(w / list, std::ios::binary) << replaced_line(t, "20100701", "20100702");
       },
       "serigen: --extend: event\\events_to_follow.txt is not one series: line 2 names event\\20100702.evt where "
       "the series from event\\20100615.evt has event\\20100701.evt"},
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("stop");
    ASSERT_EQ(run_in(work, with_options(kSeries[0].args, {"--events=3"})).status, 0);
    c.spoil(work);
    const auto before = file_tree(work);
    const BinaryRun run = run_in(work, {"--extend", "2", "--yes"});
    EXPECT_EQ(run.status, 1) << c.label;
    EXPECT_EQ(run.err, c.report + "\n") << c.label;
    EXPECT_EQ(file_tree(work), before) << c.label;
    fs::remove_all(work);
  }
}

// --extend with --no-clobber: the series' own listed files are no clash,
// a file where a new event goes is. Without --yes the overwrite warning and
// both pauses are shown. Past the year 9999 nothing is written.
TEST(Extend, WithNoClobberPausesAndTheLastYear) {
  fs::path work = fresh_directory("extend-modes");
  ASSERT_EQ(run_in(work, with_options(kSeries[0].args, {"--events=2"})).status, 0);
  BinaryRun run = run_in(work, {"--extend", "1", "--no-clobber", "--yes"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(work / "event/20100801.evt"));
  std::ofstream(work / "event/20100901.evt") << "someone's file\r\n";
  const auto before = file_tree(work);
  run = run_in(work, {"--extend", "1", "--no-clobber", "--yes"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: --no-clobber: event files of this series exist already: event\\20100901.evt; nothing was "
            "written\n");
  EXPECT_EQ(file_tree(work), before);
  fs::remove(work / "event/20100901.evt");
  run = run_in(work, {"--extend", "1"}, "\n\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("will be over written"), std::string::npos);
  std::size_t pauses = 0;
  for (std::size_t at = run.out.find("Hit enter to continue"); at != std::string::npos;
       at = run.out.find("Hit enter to continue", at + 1)) {
    ++pauses;
  }
  EXPECT_EQ(pauses, 2u);
  fs::remove_all(work);

  work = fresh_directory("extend-9999");
  ASSERT_EQ(run_in(work, with_options(kModel, {"--months=12", "--start=9998 01 01 00", "--events=2"})).status, 0);
  const auto series = file_tree(work);
  run = run_in(work, {"--extend", "1", "--yes"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: --extend: the series would go past the year 9999 (a start from which 3 events begin by the year "
            "9999)\n");
  EXPECT_EQ(file_tree(work), series);
  fs::remove_all(work);
}

// A run of fewer events over a series that --extend grew says that the
// list will name fewer events, on the error stream (also with --yes) and in
// --plan; the list is replaced as always.
TEST(Extend, ARerunOfFewerEventsSaysTheListShrinks) {
  fs::path work = fresh_directory("shrinks");
  const std::vector<std::string> four = with_options(kSeries[0].args, {"--events=4"});
  ASSERT_EQ(run_in(work, four).status, 0);
  ASSERT_EQ(run_in(work, {"--extend", "2", "--yes"}).status, 0);
  const std::string note =
      "event\\events_to_follow.txt names 2 events that the new list will not: event\\20101001.evt to "
      "event\\20101101.evt";
  BinaryRun run = run_in(work, with_options(four, {"--plan"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\n " + note + "\n"), std::string::npos) << run.out;
  run = run_in(work, four);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "serigen: warning: " + note + "; their event files stay, no longer listed\nNormal ending\n");
  const std::string list = read_file(work / "event/events_to_follow.txt");
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 4);
  run = run_in(work, four);  // the same series again: nothing to say
  EXPECT_EQ(run.err, "Normal ending\n");
  fs::remove_all(work);
}

TEST(Extend, UsageErrors) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--extend", "2", "--basin", "gr10k"},
       "serigen: --extend takes every answer from the series, so --basin cannot be given with it; start a new series "
       "to change the answers"},
      {{"--extend", "2", "--from", "event\\20100801.evt"},
       "serigen: --extend takes every answer from the series, so --from cannot be given with it; start a new series "
       "to change the answers"},
      {{"--extend", "2", "--config", "run.toml"},
       "serigen: --extend takes every answer from the series, so an answer file cannot be given with it; start a "
       "new series to change the answers"},
      {{"--extend", "0"}, "serigen: --extend takes a number of events from 1; see serigen --help"},
      {{"--extend", "1", "--events", "3"},
       "serigen: --extend takes every answer from the series, so --events cannot be given with it; to add 3 events "
       "give --extend 3"},
      {{"--from", "event\\20100615.evt"}, "serigen: event\\20100615.evt: no such file in {dir}"},
  };
  for (const auto& [args, report] : cases) {
    fs::path work = fresh_directory("extend-usage");
    const BinaryRun run = run_in(work, args);
    std::string shown = report;
    if (const std::size_t at = shown.find("{dir}"); at != std::string::npos) {
      shown.replace(at, 5, fs::canonical(work).string());
    }
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.err, shown + "\n");
    EXPECT_TRUE(file_tree(work).empty()) << shown;
    fs::remove_all(work);
  }
}

// With --from, every option beats the file, and an option that turns a
// question off drops the answer that follows it: the files are those of a
// run given the same answers directly.
TEST(Extend, OptionsBeatTheFileReadBack) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> dropped;  // options of the direct run that are not asked now
  };
  const std::vector<Case> cases = {
      {{"--snow=n"}, {"--snow-factor"}},
      {{"--disaggregate=n"}, {"--rate"}},
      {{"--designation=CaPA", "--report-step=24", "--rate=0.5", "--ice=n", "--basin=saug"}, {}},
  };
  fs::path source = fresh_directory("from-source");
  ASSERT_EQ(run_in(source, with_options(kSeries[0].args, {"--events=1"})).status, 0);
  for (const Case& c : cases) {
    const std::string label = c.options[0];
    std::vector<std::string> direct = with_options(kSeries[0].args, {"--events=2", "--start=2012 01 01 00"});
    for (const std::string& option : c.options) {
      const std::string name = option.substr(0, option.find('=') + 1);
      ASSERT_TRUE(std::any_of(direct.begin(), direct.end(), [&](const std::string& o) { return o.starts_with(name); }))
          << label << ": " << name;
    }
    direct = with_options(direct, c.options);
    for (const std::string& option : c.dropped) {
      ASSERT_EQ(std::erase_if(direct, [&](const std::string& o) { return o.starts_with(option + "="); }), 1u) << label;
    }
    fs::path expected = fresh_directory("from-direct");
    ASSERT_EQ(run_in(expected, direct).status, 0) << label;
    fs::path work = fresh_directory("from-options");
    fs::copy(source, work, fs::copy_options::recursive);
    const BinaryRun run = run_in(
        work, with_options({"--from", "event\\20100615.evt", "--start", "2012 01 01 00", "--events", "2", "--yes"},
                           c.options));
    EXPECT_EQ(run.status, 0) << label << run.err;
    auto actual = file_tree(work);
    for (const auto& [path, content] : file_tree(expected)) EXPECT_EQ(actual[path], content) << label << ": " << path;
    fs::remove_all(expected);
    fs::remove_all(work);
  }
  fs::remove_all(source);
}

// --from takes only a file serigen itself writes from answers it takes; a
// file whose hours follow the old leap rule is taken with a warning.
TEST(Extend, FromReadsBackOnlyWhatSerigenWrites) {
  fs::path work = fresh_directory("from");
  ASSERT_EQ(run_in(work, with_options(kModel, {"--months=1", "--start=1900 02 01 00", "--events=1"})).status, 0);
  const fs::path file = work / "event/19000201.evt";
  const std::string written = read_file(file);
  struct Case {
    std::string edited;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {replaced_line(written, ":snwflg                       y", ":snwflg                       Y"), 2,
       "serigen: event\\19000201.evt:9: snow \"Y\" is not an answer serigen takes: expected y, n, yes, no, true, "
       "false, or empty for no answer\n"},
      {replaced_line(written, "basin\\gr10k_shd.r2c", "basin\\ gr10_shd.r2c"), 2,
       "serigen: event\\19000201.evt:54: basin \" gr10\" is not an answer serigen takes: expected a basin name "
       "without blanks\n"},
      {replaced_line(replaced_line(written, "672", "696"), "672", "696"), 0,
       "serigen: warning: event\\19000201.evt reckons its 696 hours by the old leap rule (every fourth year); "
       "serigen reckons leap years as the calendar does\n" +
           kFactorTaken + "Normal ending\n"},
  };
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << c.edited;
    const BinaryRun run =
        run_in(work, {"--from", "event\\19000201.evt", "--start", "1900 02 01", "--events", "1", "--plan"});
    EXPECT_EQ(run.status, c.status) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  fs::remove_all(work);
}

// A renamed copy does not read back: its name is part of what serigen
// writes. A yearly file whose hours follow the old leap rule is taken with
// the warning.
TEST(Extend, FromARenamedCopyAndAnOldYearlyFile) {
  fs::path work = fresh_directory("from-copy");
  ASSERT_EQ(run_in(work, with_options(kModel, {"--months=12", "--start=1900 01 01 00", "--events=1"})).status, 0);
  fs::copy_file(work / "event/19000101.evt", work / "event/19000301.evt");
  BinaryRun run = run_in(work, {"--from", "event\\19000301.evt", "--start", "1900 01 01", "--events", "1", "--plan"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "serigen: event\\19000301.evt: its lines are those of event\\19000101.evt, and a copy must keep that "
            "name: give --from event\\19000101.evt (with --start for another start)\n");
  // The file named as answers: it reads as an event file, so the hint.
  run = run_in(work, {"event/19000101.evt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "serigen: event/19000101.evt is an event file, not answers; to take the answers from it give --from "
            "event/19000101.evt, to add events to its series give --extend N\n");
  const std::string written = read_file(work / "event/19000101.evt");
  std::ofstream(work / "event/19000101.evt", std::ios::binary)
      << replaced_line(replaced_line(written, " 8760", " 8784"), " 8760", " 8784");
  run = run_in(work, {"--from", "event\\19000101.evt", "--start", "1900 01 01", "--events", "1", "--plan"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "serigen: warning: event\\19000101.evt reckons its 8784 hours by the old leap rule (every fourth year); "
            "serigen reckons leap years as the calendar does\n" +
                kFactorTaken + "Normal ending\n");
  fs::remove_all(work);
}

// --from as people give it: with / as the help writes the path, with the
// factor given (no word about taking 1.0), over a February of 1900 whose
// hours follow the old leap rule (still one month per event), and an event
// file with LF line ends named as answers gets the --from hint.
TEST(Extend, FromAsPeopleGiveIt) {
  fs::path work = fresh_directory("from-given");
  ASSERT_EQ(run_in(work, with_options(kModel, {"--months=1", "--start=1900 02 01 00", "--events=1"})).status, 0);
  const std::string written = read_file(work / "event/19000201.evt");
  std::ofstream(work / "event/19000201.evt", std::ios::binary)
      << replaced_line(replaced_line(written, "672", "696"), "672", "696");
  BinaryRun run = run_in(work, {"--from", "event/19000201.evt", "--start", "1900 02 01", "--events", "2", "--snow",
                                "y", "--snow-factor", "25", "--plan"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("taken as 1.0"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("19000301"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("19010201"), std::string::npos) << run.out;
  std::string lf = written;
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  std::ofstream(work / "copy.evt", std::ios::binary) << lf;
  run = run_in(work, {"copy.evt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "serigen: copy.evt is an event file, not answers; to take the answers from it give --from copy.evt, to "
            "add events to its series give --extend N\n");
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
