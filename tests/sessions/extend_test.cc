// Growing a series: --extend adds events to the series the chain list
// names, and --from reads the answers back from one of its event files.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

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
       "serigen: --extend: the chain list event\\events_to_follow.txt is empty; it names no series"},
      {"last file gone", [&](const fs::path& w) { fs::remove(w / "event/20100801.evt"); },
       "serigen: --extend: the last line of event\\events_to_follow.txt names no event file here "
       "(\"event\\20100801.evt\"), whose answers it would take: restore that file, or take the line out of the "
       "list to grow the series from the event before"},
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
       "the series from event\\20100615.evt has event\\20100701.evt; serigen --check names every problem"},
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
       "serigen: event\\19000201.evt:9: snow \"Y\" is not an answer serigen takes: expected y, n, or a "
       "blank for no answer\n"},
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

// A chain line as serigen writes it.
std::string chain_line(const std::string& file) { return " " + file + std::string(72 - file.size(), ' ') + "\r\n"; }

// The shrink warning compares the lines by what they name: a list shifted
// by a month drops one event, the same events in another order, with a
// blank line or without the leading blank drop none.
TEST(Extend, TheShrinkWarningComparesByContent) {
  const std::vector<std::string> three = with_options(kSeries[0].args, {"--events=3"});
  const std::string f0615 = "event\\20100615.evt";
  const std::string f0701 = "event\\20100701.evt";
  const std::string f0801 = "event\\20100801.evt";
  struct Case {
    std::string label;
    std::string list;  // the chain list now
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"a shifted list", chain_line(f0615) + chain_line(f0701) + chain_line(f0801),
       with_options(three, {"--start=2010 07 01 00", "--quiet"}),
       "serigen: warning: event\\events_to_follow.txt names 1 event that the new list will not: event\\20100615.evt; "
       "their event files stay, no longer listed\n"},
      {"the same events in another order", chain_line(f0801) + chain_line(f0615) + chain_line(f0701),
       with_options(three, {"--quiet"}), ""},
      {"a blank line",
       chain_line(f0615) + "\r\n" + chain_line(f0701) + chain_line(f0801),
       {"--extend", "1", "--yes", "--quiet"},
       ""},
      {"lines without the leading blank",
       f0615 + "\r\n" + f0701 + "\r\n" + f0801 + "\r\n",
       {"--extend", "1", "--yes", "--quiet"},
       ""},
  };
  for (const Case& c : cases) {
    const fs::path work = fresh_directory("shrink");
    ASSERT_EQ(run_in(work, three).status, 0) << c.label;
    std::ofstream(work / "event/events_to_follow.txt", std::ios::binary) << c.list;
    const BinaryRun run = run_in(work, c.args);
    EXPECT_EQ(run.status, 0) << c.label << run.err;
    EXPECT_EQ(run.out + run.err, c.err) << c.label;
    fs::remove_all(work);
  }
  // --plan --json gives the same as a field.
  const fs::path work = fresh_directory("shrink-json");
  ASSERT_EQ(run_in(work, three).status, 0);
  const BinaryRun run = run_in(work, with_options(three, {"--start=2010 07 01 00", "--plan", "--json"}));
  const auto doc = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(
      doc["chain_list"]["dropped"],
      nlohmann::ordered_json::parse(R"({"count": 1, "first": "event\\20100615.evt", "last": "event\\20100615.evt"})"));
  fs::remove_all(work);
}

// What serigen wrote from answer lines in a Windows code page (a basin or
// designation in Latin-1 bytes), it reads back by the rule that wrote it:
// --extend, --until, --inputs, --check and --from work on that series. A
// name that no rule could have written is refused with its line.
TEST(Extend, ASeriesWrittenFromACodePageReadsBack) {
  struct Case {
    std::string designation;
    std::string basin;
    std::string last;  // the last event file of three
  };
  const std::vector<Case> cases = {
      {"na", "gr\xe9", "event/20100801.evt"},
      {"Ca\xe9", "gr10k", "event/20100801_Ca\xe9.evt"},
  };
  for (const Case& c : cases) {
    const fs::path work = fresh_directory("code-page");
    const std::string answers =
        c.designation + "\n3\n1\n2010 06 15 00\n1\nn\nn\nn\nn\nn\nn\nn\nn\n" + c.basin + "\n\n\n";
    ASSERT_EQ(run_in(work, {}, answers).status, 0) << c.basin;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--extend", "1", "--yes", "--quiet"},
             {"--until", "2010 10", "--yes", "--quiet"},
             {"--inputs", "--quiet"},
             {"--check", "--quiet"},
             {"--from", c.last, "--start", "2011 01 01", "--events", "1", "--plan", "--quiet"}}) {
      const BinaryRun run = run_in(work, args);
      EXPECT_EQ(run.status, 0) << c.basin << " " << args[0] << ": " << run.err;
    }
    EXPECT_EQ(std::count_if(fs::directory_iterator(work / "event"), fs::directory_iterator(),
                            [](const fs::directory_entry& e) { return e.path().extension() == ".evt"; }),
              5);
    fs::remove_all(work);
  }
  // A blank in the basin name: no rule writes it so.
  const fs::path work = fresh_directory("code-page-blank");
  ASSERT_EQ(run_in(work, {}, "na\n3\n1\n2010 06 15 00\n1\nn\nn\nn\nn\nn\nn\nn\nn\ngr\xe9\n\n\n").status, 0);
  std::string text = read_file(work / "event/20100801.evt");
  const std::string named = "basin\\gr\xe9_shd";
  text.replace(text.find(named), named.size(), "basin\\g\xe9 r_shd");
  std::ofstream(work / "event/20100801.evt", std::ios::binary) << text;
  const BinaryRun run = run_in(work, {"--extend", "1", "--yes"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: event\\20100801.evt:54: basin \"g\\xe9 r\" is not an answer serigen takes: expected a name of "
            "at most 8 bytes without blanks; serigen --extend reads the answers of the series from it\n");
  fs::remove_all(work);
}

// Before it writes, --extend reads every listed file that is there: two
// paths that are one file, or a file that is not an event file, stop it
// with one line naming the first problem; a missing earlier file does not.
TEST(Extend, StopsOnWhatWouldMakeAWrongFile) {
  struct Case {
    std::string label;
    std::function<void(const fs::path&)> spoil;
    int status;
    std::string err;
  };
  const std::string rest = "; nothing was written; serigen --check names every problem of the series\n";
  const std::vector<Case> cases = {
      {"a link to another event file",
       [](const fs::path& w) {
         fs::remove(w / "event/20100701.evt");
         fs::create_symlink("20100615.evt", w / "event/20100701.evt");
       },
       1,
       "serigen: --extend: events 1 and 2: event\\20100615.evt and event\\20100701.evt are one file (a link or a hard "
       "link)" +
           rest},
      {"not an event file", [](const fs::path& w) { std::ofstream(w / "event/20100701.evt") << "notes\n"; }, 1,
       "serigen: --extend: event 2: event\\20100701.evt: no :filetype line: not an event file serigen writes" + rest},
      {"a directory in place of a file",
       [](const fs::path& w) {
         fs::remove(w / "event/20100701.evt");
         fs::create_directory(w / "event/20100701.evt");
       },
       1, "serigen: --extend: event 2: event\\20100701.evt is not a regular file" + rest},
      {"the dates of another event",
       [](const fs::path& w) {
         fs::copy_file(w / "event/20100801.evt", w / "event/20100701.evt", fs::copy_options::overwrite_existing);
       },
       1,
       "serigen: --extend: event 2: event\\20100701.evt holds the date lines of 2010 08 01, not those of its name" +
           rest},
      {"a missing earlier file", [](const fs::path& w) { fs::remove(w / "event/20100701.evt"); }, 0, ""},
  };
  for (const Case& c : cases) {
    const fs::path work = fresh_directory("extend-check");
    ASSERT_EQ(run_in(work, with_options(kSeries[0].args, {"--events=3"})).status, 0) << c.label;
    c.spoil(work);
    const auto before = file_tree(work);
    const BinaryRun run = run_in(work, {"--extend", "1", "--yes", "--quiet"});
    EXPECT_EQ(run.status, c.status) << c.label;
    EXPECT_EQ(run.err, c.err) << c.label;
    if (c.status != 0) {
      EXPECT_TRUE(file_tree(work) == before) << c.label << ": a file changed";
    }
    fs::remove_all(work);
  }
}

// A re-run with another report step, cut short after its first event,
// leaves a series of two runs; --extend grows it with the last event's
// answers and says, with --quiet too, which event differs. A hand-edited
// line says so as well. --check names both.
TEST(Extend, SaysWhenTheSeriesItGrowsDisagrees) {
  const fs::path work = fresh_directory("mixed");
  const std::vector<std::string> three = with_options(kSeries[0].args, {"--events=3", "--report-step=2"});
  ASSERT_EQ(run_in(work, three).status, 0);
  const fs::path other = fresh_directory("mixed-first");
  ASSERT_EQ(run_in(other, with_options(three, {"--events=1", "--report-step=1"})).status, 0);
  fs::copy_file(other / "event/20100615.evt", work / "event/20100615.evt", fs::copy_options::overwrite_existing);
  fs::remove_all(other);
  BinaryRun run = run_in(work, {"--extend", "1", "--yes", "--quiet"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "serigen: warning: answers that differ from the last event's: report step 1 in event 1 of 3; the last "
            "event has 2, as the new ones will; serigen --check names every one\n");
  EXPECT_NE(read_file(work / "event/20100901.evt").find(":deltat_report                    2"), std::string::npos);
  std::string text = read_file(work / "event/20100701.evt");
  text.replace(text.find(":rainconvfactor                1.00"), 35, ":rainconvfactor                2.00");
  std::ofstream(work / "event/20100701.evt", std::ios::binary) << text;
  run = run_in(work, {"--extend", "1", "--yes", "--quiet"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "serigen: warning: answers that differ from the last event's: report step 1 in event 1 of 4; the last "
            "event has 2, as the new ones will; serigen --check names every one\n"
            "serigen: warning: lines serigen would not write: event 2: event\\20100701.evt:41: \":rainconvfactor     "
            "           2.00\" is not what serigen writes from these answers (\":rainconvfactor                "
            "1.00\"); serigen --check names every one\n");
  run = run_in(work, {"--check"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\n   report step 1 in event 1 of 5; the series has 2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n   event 2: event\\20100701.evt:41: "), std::string::npos) << run.out;
  fs::remove_all(work);
}

// --until a month: the events that the series lacks up to the one that
// covers it; nothing when it holds it or the month is before it, so a
// scheduled run catches up a missed month and never adds one twice.
TEST(Extend, UntilAMonth) {
  const fs::path work = fresh_directory("until");
  ASSERT_EQ(run_in(work, with_options(kSeries[0].args, {"--events=2"})).status, 0);
  const auto listed = [&] {
    const std::string list = read_file(work / "event/events_to_follow.txt");
    return std::count(list.begin(), list.end(), '\n');
  };
  struct Step {
    std::string month;
    int listed;  // after the run
    std::string out;
  };
  const std::vector<Step> steps = {
      {"2010 09", 4, ""},  // a missed month made up with this one
      {"2010 09", 4, ""},  // run again: nothing added
      {"2010-08", 4, ""},  // a month it covers
      {"2010 06", 4, ""},  // the first event covers its own start month
      {"2010 05", 4, ""},  // before the series
  };
  for (const Step& s : steps) {
    const BinaryRun run = run_in(work, {"--until", s.month, "--yes", "--quiet"});
    EXPECT_EQ(run.status, 0) << s.month << run.err;
    EXPECT_EQ(run.out + run.err, s.out) << s.month;
    EXPECT_EQ(listed(), s.listed) << s.month;
  }
  EXPECT_TRUE(fs::exists(work / "event/20100901.evt"));
  BinaryRun run = run_in(work, {"--until", "2010 05"});
  EXPECT_NE(run.out.find("\n 2010 05 is before the series, which starts 2010 06 15 00; nothing is added\n"),
            std::string::npos);
  run = run_in(work, {"--until", "2010 09"});
  EXPECT_NE(run.out.find("\n the series holds the event that covers 2010 09 already; nothing is added\n"),
            std::string::npos);
  // With --plan, what it would add.
  run = run_in(work, {"--until", "2010 11", "--plan", "--json"});
  const auto doc = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(doc["events"].size(), 2u);
  EXPECT_EQ(doc["events"][0]["name"], "20101001");
  EXPECT_EQ(doc["events"][1]["name"], "20101101");
  EXPECT_EQ(listed(), 4);
  // "now": this month, worked out here as serigen does.
  const std::time_t t = std::time(nullptr);
  const std::tm* local = std::localtime(&t);
  const int now = (local->tm_year + 1900) * 12 + local->tm_mon;
  run = run_in(work, {"--until", "now", "--yes", "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(listed(), now - (2010 * 12 + 5) + 1);
  // A month more than twelve after this one is taken for a typo.
  char far[32];
  std::snprintf(far, sizeof far, "%04d %02d", (now + 13) / 12, (now + 13) % 12 + 1);
  run = run_in(work, {"--until", far, "--yes"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("is more than twelve months after this month"), std::string::npos) << run.err;
  fs::remove_all(work);
}

// A yearly series: the year event that a month falls in.
TEST(Extend, UntilAMonthOfAYearlySeries) {
  const fs::path work = fresh_directory("until-yearly");
  ASSERT_EQ(run_in(work, with_options(kSeries[1].args, {"--events=1"})).status, 0);  // 2011 03 01 06
  BinaryRun run = run_in(work, {"--until", "2012 02", "--yes", "--quiet"});
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_FALSE(fs::exists(work / "event/20120301.evt"));
  run = run_in(work, {"--until", "2013 03", "--yes", "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(work / "event/20120301.evt"));
  EXPECT_TRUE(fs::exists(work / "event/20130301.evt"));
  EXPECT_FALSE(fs::exists(work / "event/20140301.evt"));
  fs::remove_all(work);
}

// --extend N --plan shows the N new events alone.
TEST(Extend, PlanShowsOnlyTheNewEvents) {
  const fs::path work = fresh_directory("extend-plan");
  ASSERT_EQ(run_in(work, with_options(kSeries[0].args, {"--events=3"})).status, 0);
  const BinaryRun run = run_in(work, {"--extend", "2", "--plan", "--quiet"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "\n event     start          hours  end            event file                   now\n"
            " 20100901  2010 09 01 00    720  2010 10 01 00  event\\20100901.evt           nothing: a new file\n"
            " 20101001  2010 10 01 00    744  2010 11 01 00  event\\20101001.evt           nothing: a new file\n\n");
  fs::remove_all(work);
}

// A chain list that meets a file-size limit names every event whose line
// went out before the failure: all but the one it stopped at.
TEST(Extend, TheListNamesEveryEventBeforeAFileSizeLimit) {
  const fs::path work = fresh_directory("size-limit-names");
  RunOptions options;
  options.args = answer_options({"--events=100", "--yes"});
  options.file_size_limit = 8;
  ASSERT_EQ(run_binary(work, "", options).status, 2);
  const std::string list = read_file(work / "event/events_to_follow.txt");
  std::vector<std::string> written;
  for (const auto& [path, content] : file_tree(work)) {
    if (path.ends_with(".evt")) written.push_back(path);
  }
  ASSERT_GE(written.size(), 2u);
  EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')), written.size() - 1);
  for (std::size_t k = 0; k + 1 < written.size(); ++k) {
    std::string name = written[k];
    std::replace(name.begin(), name.end(), '/', '\\');
    EXPECT_NE(list.find(chain_line(name)), std::string::npos) << name;
  }
  fs::remove_all(work);
}

// --extend 1 costs the same memory over 20,000 events as over 2,000: one
// series of 20,000, grown by one, then its list cut to its first 2,000.
TEST(Extend, PeakMemoryIsFlatInTheLengthOfTheSeries) {
  const FreedMemoryNotKept measured;
  const fs::path work = fresh_directory("extend-memory");
  ASSERT_EQ(run_in(work, answer_options({"--events=20000", "--start=1200 01 01 00", "--yes", "--quiet"})).status, 0);
  RunOptions options;
  options.args = {"--extend", "1", "--yes", "--quiet"};
  options.event_dir = false;
  options.measure_memory = true;
  options.timeout_seconds = 300;  // slow under the sanitizers on a busy machine
  const BinaryRun longer = run_binary(work, "", options);
  EXPECT_EQ(longer.status, 0) << longer.err;
  const std::string list = read_file(work / "event/events_to_follow.txt");
  std::ofstream(work / "event/events_to_follow.txt", std::ios::binary) << list.substr(0, 2000 * 75);
  const BinaryRun shorter = run_binary(work, "", options);
  EXPECT_EQ(shorter.status, 0) << shorter.err;
  EXPECT_GT(shorter.peak_kib, 0);
  EXPECT_LT(longer.peak_kib - shorter.peak_kib, 2 * 1024)
      << "KiB: " << shorter.peak_kib << " over 2,000 events, " << longer.peak_kib << " over 20,000";
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
