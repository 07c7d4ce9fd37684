// --check: whether the series that the chain list names is whole, what
// breaks it and how its files differ, as a report and as JSON.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

// The chain list's path inside a work directory, written with a forward slash so that
// std::filesystem joins it on any platform; the report itself names it with backslashes.
const std::string kList = "event/events_to_follow.txt";

// Binary mode keeps the "\r\n" line ends exactly as given. The temporary stream is flushed and
// closed at the end of the statement, so the file is complete before the next call reads it.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Only the first occurrence changes. A `from` that is not there leaves the text as it was, so a
  // mistyped edit shows up as a failed expectation rather than as an error here.
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first `times` places of `from` in a file made `to`.
void edit(const fs::path& p, const std::string& from, const std::string& to, int times = 1) {
  std::string text = read_file(p);
  // Each pass searches again from the start. So with times = 2 the two earliest occurrences
  // change, as long as `to` does not itself contain `from`.
  for (int i = 0; i < times; ++i) text = replaced(text, from, to);
  write(p, text);
}

// A chain line as serigen writes it.
std::string chain_line(const std::string& file) { return " " + file + std::string(72 - file.size(), ' ') + "\r\n"; }

BinaryRun run_in(const fs::path& work, const std::vector<std::string>& args) {
  // run_binary gets an empty second argument, and only args and event_dir are set in the options.
  RunOptions options;
  options.args = args;
  // event_dir is true only for the run that makes the series, while the work directory has no
  // event directory yet. Every later --check run in that directory finds one and passes false.
  options.event_dir = !fs::exists(work / "event");
  return run_binary(work, "", options);
}

// The report's lines after the banners: the verdict first.
std::vector<std::string> report_lines(const std::string& out) {
  std::vector<std::string> lines;
  // Banner lines are dropped until the first line that starts with the verdict's opening. From
  // then on every line is kept, blank separator lines included.
  bool started = false;
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    // A last line with no '\n' still counts. When the output ends in '\n', `at` becomes out.size()
    // and no empty line is added.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    started = started || line.starts_with(" the series of ");
    if (started) lines.push_back(line);
  }
  return lines;
}

// Four monthly events from 2010 06 15 00, made and then spoilt one way.
struct Case {
  // Names the case in every failure message, since all cases share one test.
  std::string label;
  // Changes the freshly made series in place, before --check runs.
  std::function<void(const fs::path&)> spoil;
  // The expected exit status of --check: 0 where the series is whole and only differs, 3 where it
  // is broken.
  int status;
  // The first report line without its leading blank.
  std::string verdict;
  std::string problem;  // one line the report must hold
};

// --events=4 from the default start makes 20100615, 20100701, 20100801 and 20100901. The last is
// monthly and ends 2010 10 01 00, which gives this opening.
const std::string kFour = "the series of 4 events from 2010 06 15 00 to 2010 10 01 00";

TEST(Check, ATableOfSeries) {
  // Every case starts from the same four-event series and spoils it one way. The verdict must
  // match exactly, while the problem line may appear anywhere in the report.
  const std::vector<Case> cases = {
      {"missing file", [](const fs::path& w) { fs::remove(w / "event/20100801.evt"); }, 3,
       kFour + " is broken: 1 missing event file", "   event 3: event\\20100801.evt is not there"},
      {"directory in place of a file",
       [](const fs::path& w) {
         // The list still names the path, but a directory now stands where the file was.
         fs::remove(w / "event/20100801.evt");
         fs::create_directory(w / "event/20100801.evt");
       },
       3, kFour + " is broken: 1 event path that is not a regular file",
       "   event 3: event\\20100801.evt is not a regular file"},
      {"two names of one file: a link",
       [](const fs::path& w) {
         fs::remove(w / "event/20100701.evt");
         // The link target is relative to the event directory, so events 1 and 2 resolve to one
         // file. The report then also finds 2 events out of order.
         fs::create_symlink("20100615.evt", w / "event/20100701.evt");
       },
       3, kFour + " is broken: 1 pair of event paths that are one file, 2 events that are not the next of the series",
       "   events 1 and 2: event\\20100615.evt and event\\20100701.evt are one file (a link or a hard link)"},
      {"two names of one file: a hard link",
       [](const fs::path& w) {
         fs::remove(w / "event/20100901.evt");
         // Event 4's path becomes a hard link to event 3's file, so the two share one inode and
         // one content.
         fs::create_hard_link(w / "event/20100801.evt", w / "event/20100901.evt");
       },
       3, kFour + " is broken: 1 pair of event paths that are one file, 2 events that are not the next of the series",
       "   events 3 and 4: event\\20100801.evt and event\\20100901.evt are one file (a link or a hard link)"},
      {"not an event file", [](const fs::path& w) { write(w / "event/20100801.evt", "hello\r\n"); }, 3,
       kFour + " is broken: 1 file that is not an event file",
       "   event 3: event\\20100801.evt: no :filetype line: not an event file serigen writes"},
      {"a list line that names no event file",
       [](const fs::path& w) { edit(w / kList, "event\\20100801.evt", "notes.txt         "); }, 3,
       kFour + " is broken: 1 list line that names no event file; differences: 1 event file the list does not name",
       "   event 3: line 3 of event\\events_to_follow.txt names no event file: \"notes.txt\""},
      {"a gap", [](const fs::path& w) { edit(w / kList, chain_line("event\\20100801.evt"), ""); }, 3,
       "the series of 3 events from 2010 06 15 00 to 2010 10 01 00 is broken: 1 event that is not the next of the "
       "series; differences: 1 event file the list does not name",
       "   event 3: event\\20100901.evt leaves a gap: the series has event\\20100801.evt after event\\20100701.evt"},
      {"an overlap",
       [](const fs::path& w) { edit(w / kList, chain_line("event\\20100901.evt"), chain_line("event\\20100701.evt")); },
       3,
       "the series of 4 events from 2010 06 15 00 to 2010 08 01 00 is broken: 1 event that is not the next of the "
       "series; differences: 1 event file the list does not name",
       "   event 4: event\\20100701.evt overlaps the events before it: the series has event\\20100901.evt after "
       "event\\20100801.evt"},
      {"a repeat",
       [](const fs::path& w) {
         edit(w / kList, chain_line("event\\20100801.evt"),
              chain_line("event\\20100701.evt") + chain_line("event\\20100801.evt"));
       },
       3,
       "the series of 5 events from 2010 06 15 00 to 2010 10 01 00 is broken: 1 event that is not the next of the "
       "series",
       "   event 3: event\\20100701.evt repeats the event before it: the series has event\\20100801.evt after it"},
      {"another start hour",
       [](const fs::path& w) {
         // Only the hour of event 2 changes; its date lines stay as written.
         edit(w / "event/20100701.evt", ":hour                         00", ":hour                         06");
       },
       3, kFour + " is broken: 1 event that is not the next of the series",
       "   event 2: event\\20100701.evt starts at hour 06 where the series starts at 00"},
      {"other answers in one event",
       [](const fs::path& w) {
         // A different answer in one event is a difference, not a break, so the status stays 0.
         edit(w / "event/20100701.evt", ":deltat_report                    1", ":deltat_report                   24");
       },
       0, kFour + " is whole; differences: 1 answer that differs from the series'",
       "   report step 24 in event 2 of 4; the series has 1"},
      {"two sets of answers, two events each: the last event's",
       [](const fs::path& w) {
         for (const char* file : {"event/20100615.evt", "event/20100701.evt"}) {
           // Two events now hold 24 and two still hold 1. The expected line names events 1 and 2
           // as differing and takes 1, the answer of the last events, as the series' own.
           edit(w / file, ":deltat_report                    1", ":deltat_report                   24");
         }
       },
       0, kFour + " is whole; differences: 1 answer that differs from the series'",
       "   report step 24 in events 1 and 2 of 4; the series has 1"},
      {"a hand-edited line",
       [](const fs::path& w) {
         edit(w / "event/20100701.evt", ":rainconvfactor                1.00", ":rainconvfactor                2.00");
       },
       0, kFour + " is whole; differences: 1 line serigen would not write",
       "   event 2: event\\20100701.evt:41: \":rainconvfactor                2.00\" is not what serigen writes from "
       "these answers (\":rainconvfactor                1.00\")"},
      // A date or hours line edited by hand breaks the series and is the
      // one line named, not the lines that follow from the date.
      {"a hand-edited hours line",
       [](const fs::path& w) {
         // July has 31 days, and 31 × 24 = 744. Writing 720 changes the event's length, so the
         // series breaks and this line is the one named.
         edit(w / "event/20100701.evt", ":hoursraindata                  744", ":hoursraindata                  720");
       },
       3, kFour + " is broken: 1 event that is not the next of the series; differences: 1 line serigen would not write",
       "   event 2: event\\20100701.evt:50: \":hoursraindata                  720\" is not what serigen writes from "
       "these answers (\":hoursraindata                  744\")"},
      // In the first event no file before it says how long its events are.
      {"a hand-edited hours line in the first event",
       [](const fs::path& w) {
         edit(w / "event/20100615.evt", ":hoursraindata                  720", ":hoursraindata                  700");
       },
       3, kFour + " is broken: 1 event that is not the next of the series; differences: 1 line serigen would not write",
       "   event 1: event\\20100615.evt:50: \":hoursraindata                  700\" is not what serigen writes from "
       "these answers (\":hoursraindata                  720\")"},
      {"a hand-edited month line",
       [](const fs::path& w) {
         edit(w / "event/20100701.evt", ":month                        07", ":month                        08");
       },
       3, kFour + " is broken: 1 event that is not the next of the series; differences: 1 line serigen would not write",
       "   event 2: event\\20100701.evt:5: \":month                        08\" is not what serigen writes from "
       "these answers (\":month                        07\")"},
      {"an answer serigen does not take",
       [](const fs::path& w) {
         // Only lower-case y, n or a blank are taken. An upper-case Y is a difference, not a
         // break.
         edit(w / "event/20100801.evt", ":snwflg                       n", ":snwflg                       Y");
       },
       0, kFour + " is whole; differences: 1 line serigen would not write",
       "   event 3: event\\20100801.evt:9: snow \"Y\" is not an answer serigen takes: expected y, n, or a "
       "blank for no answer"},
      {"an unlisted file", [](const fs::path& w) { fs::copy_file(w / "event/20100901.evt", w / "event/20101001.evt"); },
       0, kFour + " is whole; differences: 1 event file the list does not name",
       "   event\\20101001.evt is in the event directory but not in the list"},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory, so one case's spoiling never reaches the next.
    const fs::path work = fresh_directory("check");
    ASSERT_EQ(run_in(work, answer_options({"--events=4", "--yes"})).status, 0) << c.label;
    c.spoil(work);
    // A snapshot of every file before --check. Comparing it afterwards shows --check only reads.
    const auto before = file_tree(work);
    const BinaryRun run = run_in(work, {"--check"});
    EXPECT_EQ(run.status, c.status) << c.label << run.err;
    // "Normal ending" goes to stderr only when the status is 0; a broken series writes nothing
    // there.
    EXPECT_EQ(run.err, c.status == 0 ? "Normal ending\n" : "") << c.label;
    const std::vector<std::string> lines = report_lines(run.out);
    ASSERT_FALSE(lines.empty()) << c.label << run.out;
    EXPECT_EQ(lines[0], " " + c.verdict) << c.label;
    // The whole output is printed on failure so the report can be read in full.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.problem), lines.end()) << c.label << "\n" << run.out;
    EXPECT_TRUE(file_tree(work) == before) << c.label << ": --check changed a file";
    fs::remove_all(work);
  }
}

// A whole series says so in one line; a yearly event across a leap day
// whose hours follow the old leap rule is a difference, not a break.
TEST(Check, AWholeSeriesAndTheOldLeapRule) {
  fs::path work = fresh_directory("check-whole");
  // Twelve monthly events from 2010 06 15 00 run to 2011 06 01 00. A whole series gives that one
  // verdict line and nothing more.
  ASSERT_EQ(run_in(work, answer_options({"--events=12", "--yes"})).status, 0);
  BinaryRun run = run_in(work, {"--check"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(report_lines(run.out),
            std::vector<std::string>{" the series of 12 events from 2010 06 15 00 to 2011 06 01 00 is whole"});
  fs::remove_all(work);

  work = fresh_directory("check-leap");
  // Two yearly events from 2011 03 01 06. The first spans March 2011 to March 2012, which takes in
  // 29 February 2012.
  ASSERT_EQ(run_in(work, answer_options({"--events=2", "--months=12", "--start=2011 03 01 06", "--yes"})).status, 0);
  // 8784 = 366 × 24 is what serigen writes for that year, and 8760 = 365 × 24 replaces it. Two
  // places carry the figure, so both are edited.
  edit(work / "event/20110301.evt", " 8784", " 8760", 2);
  run = run_in(work, {"--check"});
  // These hours are a difference, not a break, so the status is 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(report_lines(run.out),
            (std::vector<std::string>{
                " the series of 2 events from 2011 03 01 06 to 2013 03 01 06 is whole; differences: 1 event with hours "
                "by the old leap rule",
                "", " hours by the old leap rule:",
                "   event 1: event\\20110301.evt reckons its 8760 hours by the old leap rule (every fourth year); "
                "serigen reckons leap years as the calendar does"}));
  fs::remove_all(work);
}

// One JSON document that holds every problem, with the fields of its kind;
// the exit status says the series is broken all the same.
TEST(Check, JsonHoldsEveryProblem) {
  const fs::path work = fresh_directory("check-json");
  // Six monthly events: 20100615 through 20101101, ending 2010 12 01 00.
  ASSERT_EQ(run_in(work, answer_options({"--events=6", "--yes"})).status, 0);
  // Event 2's file goes, which is the one missing_event_file problem.
  fs::remove(work / "event/20100701.evt");
  edit(work / "event/20100801.evt", ":rainconvfactor                1.00", ":rainconvfactor                2.00");
  // Two of the three edits to event 3 are unwritten lines. The third, deltat_report, is the one
  // other_answers problem.
  edit(work / "event/20100801.evt", ":tempscalefactor               0.00", ":tempscalefactor               0.50");
  edit(work / "event/20100801.evt", ":deltat_report                    1", ":deltat_report                    3");
  // Dropping 20101001 from the list leaves 5 events with a gap before 20101101. It also makes that
  // file one the list does not name.
  edit(work / kList, chain_line("event\\20101001.evt"), "");
  const BinaryRun run = run_in(work, {"--check", "--json"});
  // JSON output does not change the exit status: 3 still says broken.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "");
  // parse throws on output that is not JSON, which fails the test. ordered_json keeps the keys in
  // the order they were written.
  const auto doc = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["events"], 5);
  EXPECT_EQ(doc["start"], "2010-06-15T00:00");
  EXPECT_EQ(doc["end"], "2010-12-01T00:00");
  EXPECT_EQ(doc["whole"], false);
  const std::map<std::string, int> counts = {{"missing_event_file", 1},
                                             {"not_the_next_event", 1},
                                             {"other_answers", 1},
                                             {"unwritten_line", 2},
                                             {"unlisted_event_file", 1}};
  std::size_t total = 0;
  for (const auto& [kind, n] : doc["counts"].items()) {
    // Every kind in "counts" is checked, and kinds this series does not spoil must be 0.
    EXPECT_EQ(n.get<int>(), counts.contains(kind) ? counts.at(kind) : 0) << kind;
    total += n.get<std::size_t>();
  }
  // The problem array holds exactly as many entries as the counts add up to, here 6.
  ASSERT_EQ(doc["problems"].size(), total);
  std::map<std::string, nlohmann::ordered_json> by_kind;
  // Later problems of a kind are ignored. So unwritten_line is the line-41 rainconvfactor one,
  // listed before tempscalefactor.
  for (const auto& p : doc["problems"]) by_kind.try_emplace(p["kind"], p);  // the first of each kind
  EXPECT_EQ(by_kind["missing_event_file"]["event"], 2);
  EXPECT_EQ(by_kind["missing_event_file"]["breaks"], true);
  EXPECT_EQ(by_kind["not_the_next_event"]["how"], "gap");
  EXPECT_EQ(by_kind["not_the_next_event"]["expected"], "event\\20101001.evt");
  EXPECT_EQ(by_kind["other_answers"]["answer"], "report-step");
  EXPECT_EQ(by_kind["other_answers"]["value"], "3");
  EXPECT_EQ(by_kind["other_answers"]["series_value"], "1");
  // A range of events, first and last; one event gives [3, 3].
  EXPECT_EQ(by_kind["other_answers"]["events"], nlohmann::ordered_json::parse("[[3, 3]]"));
  EXPECT_EQ(by_kind["unwritten_line"]["breaks"], false);
  EXPECT_EQ(by_kind["unwritten_line"]["file"], "event\\20100801.evt");
  EXPECT_EQ(by_kind["unwritten_line"]["line"], 41);
  EXPECT_EQ(by_kind["unwritten_line"]["keyword"], ":rainconvfactor");
  EXPECT_EQ(by_kind["unwritten_line"]["there"], ":rainconvfactor                2.00");
  EXPECT_EQ(by_kind["unwritten_line"]["writes"], ":rainconvfactor                1.00");
  EXPECT_EQ(by_kind["unlisted_event_file"]["file"], "event\\20101001.evt");
  fs::remove_all(work);
}

// --quiet: nothing for a whole series, the verdict alone for a broken one.
// No list to check: one line, exit 1, as --extend.
TEST(Check, QuietAndNoList) {
  const fs::path work = fresh_directory("check-quiet");
  // Default answers make three monthly events, 20100615 to 20100801, ending 2010 09 01 00.
  ASSERT_EQ(run_in(work, answer_options({"--yes"})).status, 0);
  edit(work / "event/20100701.evt", ":rainconvfactor                1.00", ":rainconvfactor                2.00");
  BinaryRun run = run_in(work, {"--check", "--quiet"});
  EXPECT_EQ(run.status, 0);
  // A whole series with only a difference prints nothing at all under --quiet, not even on stderr.
  EXPECT_EQ(run.out + run.err, "");
  fs::remove(work / "event/20100801.evt");
  run = run_in(work, {"--check", "-q"});
  // The verdict still counts 3 events, because the list still names the removed file.
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out,
            " the series of 3 events from 2010 06 15 00 to 2010 09 01 00 is broken: 1 missing event file; "
            "differences: 1 line serigen would not write\n");
  EXPECT_EQ(run.err, "");
  // A list of only blank lines counts as empty: it is a usage failure with status 1, not a broken
  // series.
  write(work / kList, "\r\n  \r\n");
  run = run_in(work, {"--check", "-q"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "serigen: --check: the chain list event\\events_to_follow.txt is empty; it names no series\n");
  fs::remove(work / kList);
  run = run_in(work, {"--check", "-q"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: --check: there is no chain list event\\events_to_follow.txt here; run serigen --check in the "
            "working directory of the series\n");
  fs::remove_all(work);
}

// With --inputs a missing data file breaks the series.
TEST(Check, WithInputsAMissingDataFileBreaks) {
  const fs::path work = fresh_directory("check-inputs");
  // The default series, three events, made before the data files exist.
  ASSERT_EQ(run_in(work, answer_options({"--yes"})).status, 0);
  // Every data file that the event files name.
  for (const auto& [path, content] : file_tree(work)) {
    if (!path.ends_with(".evt")) continue;
    std::size_t number = 0;
    // Line numbers start at 1. Each line ends at its '\r', which drops the "\r\n" the event files
    // use.
    for (std::size_t at = 0; at < content.size(); at = content.find('\n', at) + 1) {
      const std::string line = content.substr(at, content.find('\r', at) - at);
      if (++number < 54 || number > 95 || line.size() <= 30) continue;
      std::string file = line.substr(30);
      // Trailing padding is cut, and backslashes become slashes so the path works on this system.
      file.erase(file.find_last_not_of(' ') + 1);
      std::replace(file.begin(), file.end(), '\\', '/');
      fs::create_directories((work / file).parent_path());
      // An empty file is enough: the check only needs each named file to be there.
      write(work / file, "");
    }
  }
  // With every named file in place, --inputs finds the series whole.
  BinaryRun run = run_in(work, {"--check", "--inputs", "-q"});
  EXPECT_EQ(run.status, 0) << run.out;
  // One of the three gridded rain files goes, leaving 99 of the 100 named files.
  fs::remove(work / "radcl/20100701_met.r2c");
  run = run_in(work, {"--check", "--inputs"});
  EXPECT_EQ(run.status, 3);
  const std::vector<std::string> lines = report_lines(run.out);
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          " the series of 3 events from 2010 06 15 00 to 2010 09 01 00 is broken: 1 missing data file", "",
          " missing data files:",
          "   :griddedrainfile              radcl\\  there 2 of 3  missing 1: radcl\\20100701_met.r2c",
          "   there 99 of the 100 data files named; missing 1"}));
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
