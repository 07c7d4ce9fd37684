// Answers that would write a wrong file, through the binary from a pipe:
// each refusal stops the run at that answer with one report line and exit
// 1, before any event file; starts typed without leading zeros give the
// files of the usual layout.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

// A three-event session, one answer per line, and the same with some
// answers (by their index) replaced.
const std::vector<std::string> kAnswers = {"na", "3", "1", "2010 06 15 00", "1", "y", "1.0", "y", "2.5", "y", "y", "y",
                                           "y",  "y", "y", "gr10k",         "",  ""};

std::string answers_with(const std::map<std::size_t, std::string>& replaced) {
  std::string s;
  for (std::size_t i = 0; i < kAnswers.size(); ++i) {
    auto it = replaced.find(i);
    s += (it != replaced.end() ? it->second : kAnswers[i]) + "\n";
  }
  return s;
}

// Composes the single stderr line expected for a refused answer: the question in quotes, its line
// in the answers, the rule that was broken, and the refused answer in quotes after "not". It ends
// with "\n".
std::string refused(const std::string& question, int line, const std::string& rule, const std::string& answer) {
  return "serigen: refused answer to \"" + question + "\" (line " + std::to_string(line) + " of the answers): " + rule +
         ", not \"" + answer + "\"\n";
}

// Each case changes one or two answers of the three-event session fed through a pipe. The run must
// exit 1, print exactly the expected report, and write no .evt file.
TEST(Answers, RefusedFromAPipe) {
  const std::string start = "type in start of event - eg. yyyy mm dd hh";
  const std::string start_form = "a start yyyy mm dd hh (or three or four numbers: year, month, day and hour)";
  const std::string snow = "will you be running the snow melt  routines? y/n";
  const std::string yes_no = "y or n (an empty line counts as no)";
  const std::string basin = "name of shd & par files: eg. gr10k, saug 8 char max";
  // The rule named for a designation or basin that holds a forbidden character; the designation
  // uses it as well as the basin.
  const std::string name_rule = "a name without \\ / : * ? \" < > | or control characters";
  struct Case {
    std::map<std::size_t, std::string> answers;
    std::string report;
  };
  // Reports show control characters escaped, so "x\x01" appears as x\x01 and a tab as \x09; quotes
  // around a designation are taken off, and a blank basin shows as "". In the range cases, 1200
  // monthly events from 9950 01 span 100 years past 9999; 3 yearly events from 9998 06 put the
  // third in 10000.
  const std::vector<Case> cases = {
      {{{0, "'a/b'"}}, refused("enter special event class designation", 1, name_rule, "a/b")},
      {{{0, "'x\x01'"}}, refused("enter special event class designation", 1, name_rule, "x\\x01")},
      {{{3, "20x0 06 15 00"}}, refused(start, 4, start_form, "20x0 06 15 00")},
      {{{3, "2010-6-15"}}, refused(start, 4, start_form, "2010-6-15")},
      {{{3, "2010 06"}}, refused(start, 4, start_form, "2010 06")},
      {{{3, "0999 06 15 00"}}, refused(start, 4, "a year from 1000 to 9999", "0999 06 15 00")},
      {{{3, "10000 6 15 0"}}, refused(start, 4, "a year from 1000 to 9999", "10000 6 15 0")},
      {{{3, "2011 02 29 00"}}, refused(start, 4, "a day within its month", "2011 02 29 00")},
      {{{3, "2010 06 00 00"}}, refused(start, 4, "a day within its month", "2010 06 00 00")},
      {{{3, "2010 06 15 24"}}, refused(start, 4, "an hour from 0 to 23", "2010 06 15 24")},
      {{{1, "1200"}, {3, "9950 01 01 00"}},
       refused(start, 4, "a start from which 1200 events begin by the year 9999", "9950 01 01 00")},
      {{{2, "12"}, {3, "9998 06 01 00"}},
       refused(start, 4, "a start from which 3 events begin by the year 9999", "9998 06 01 00")},
      {{{4, "0"}},
       refused("What reporting time step would you like in files?", 5, "a whole number of hours from 1 to 99999", "0")},
      {{{4, "100000"}},
       refused("What reporting time step would you like in files?", 5, "a whole number of hours from 1 to 99999",
               "100000")},
      {{{5, "Y"}}, refused(snow, 6, yes_no, "Y")},
      {{{5, " y"}}, refused(snow, 6, yes_no, " y")},
      {{{5, "\t"}}, refused(snow, 6, yes_no, "\\x09")},
      {{{5, "1"}}, refused(snow, 6, yes_no, "1")},
      {{{5, "gr10k"}}, refused(snow, 6, yes_no, "gr10k")},
      {{{8, "100"}},
       refused("what is your disaggregation rate mm/hr ?", 9, "a rate that fits its five columns, from -9.99 to 99.99",
               "100")},
      {{{15, "con"}}, refused(basin, 16, "a basin name that is not a device name of Windows", "con")},
      {{{15, "LPT1 x"}}, refused(basin, 16, "a basin name that is not a device name of Windows", "LPT1 x")},
      {{{15, "a:b"}}, refused(basin, 16, name_rule, "a:b")},
      {{{15, "   "}}, refused(basin, 16, "a basin name", "")},
      {{{15, "AUX"}}, refused(basin, 16, "a basin name that is not a device name of Windows", "AUX")},
      {{{0, "''"}}, refused("enter special event class designation", 1, "a designation, or na for legacy names", "")},
      {{{0, "/"}}, refused("enter special event class designation", 1, "a designation, or na for legacy names", "")},
      {{{0, ","}}, refused("enter special event class designation", 1, "a designation, or na for legacy names", "")},
      {{{0, "'Ca PA"}},
       refused("enter special event class designation", 1, "a quoted text that ends on its line", "'Ca PA")},
  };
  // Each case runs in its own fresh directory, removed afterwards, so no case sees the files of
  // another.
  for (const Case& c : cases) {
    fs::path work = fresh_directory("refused");
    BinaryRun run = run_binary(work, answers_with(c.answers), {});
    EXPECT_EQ(run.status, 1) << c.report;
    EXPECT_EQ(run.err, c.report);
    // The whole tree is walked, so an event file written anywhere counts, not only in event/.
    for (const auto& [path, content] : file_tree(work)) {
      EXPECT_FALSE(path.ends_with(".evt")) << c.report << ": " << path << " was written";
      // The chain list may exist after a refusal, but only empty.
      if (path == "event/events_to_follow.txt") {
        EXPECT_EQ(content, "") << c.report;
      }
    }
    fs::remove_all(work);
  }
}

// The last event must begin by the year 9999, whichever way its start,
// events and months come: a series at the edge runs, one more event is
// refused before anything is written (from a pipe exit 1, given exit 2).
TEST(Answers, LastEventBeginsByTheYear9999) {
  // `most` is the largest number of events whose last event still begins by the year 9999.
  struct Edge {
    std::string start;
    std::string months;
    int most;  // events that still begin by 9999
  };
  // From 9998 03 01 with yearly events, events begin in 9998 and 9999, and a third would begin in
  // 10000. From 9999 11 15 with monthly events, they begin on 9999 11 15 and 9999 12 01, and a
  // third would begin in January 10000.
  const std::vector<Edge> edges = {{"9998 03 01 06", "12", 2}, {"9999 11 15 00", "1", 2}};
  // The answers after the start: step 1, n to the eight y/n questions (so neither factor nor rate
  // is asked), basin gr10k, and two empty lines for the pauses.
  const std::string model = "1\nn\nn\nn\nn\nn\nn\nn\nn\ngr10k\n\n\n";
  for (const Edge& e : edges) {
    for (int events : {e.most, e.most + 1}) {
      const std::string n = std::to_string(events);
      // The run at `most` must write every event; the run with one more event must be refused.
      const bool runs = events == e.most;
      struct Way {
        std::string label;
        std::vector<std::string> args;
        std::string toml;
        std::string answers;
        int refused_status;
      };
      // Four ways to give designation, events, months and start. A refusal of a typed answer exits
      // 1. A value from an option or an answer file is a usage error and exits 2.
      const std::vector<Way> ways = {
          {"console", {}, "", "na\n" + n + "\n" + e.months + "\n" + e.start + "\n" + model, 1},
          {"options", {"--designation", "na", "--events", n, "--months", e.months, "--start", e.start}, "", model, 2},
          {"start by option", {"--start", e.start}, "", "na\n" + n + "\n" + e.months + "\n" + model, 2},
          {"answer file",
           {"--config", "run.toml", "--start", e.start},
           "events = " + n + "\nmonths = " + e.months + "\n",
           "na\n" + model,
           2},
      };
      for (const Way& way : ways) {
        const std::string label = e.start + " x" + n + " " + way.label;
        fs::path work = fresh_directory("edge");
        // run.toml is written only for the way that reads an answer file.
        if (!way.toml.empty()) std::ofstream(work / "run.toml") << way.toml;
        RunOptions options;
        options.args = way.args;
        const BinaryRun run = run_binary(work, way.answers, options);
        EXPECT_EQ(run.status, runs ? 0 : way.refused_status) << label << run.err;
        int written = 0;
        // Counts the .evt files anywhere in the tree; the bool adds as 0 or 1.
        for (const auto& [path, content] : file_tree(work)) written += path.ends_with(".evt");
        // Either every event file is written or none is.
        EXPECT_EQ(written, runs ? events : 0) << label;
        fs::remove_all(work);
      }
    }
  }
}

// A run that stops before its first event file changes nothing, in a fresh
// directory and over a series: only evt_info.txt, its lock, may be made.
TEST(Answers, AStopBeforeTheFirstEventFileChangesNothing) {
  // `status` is the exit each stop must give, the same whether the directory is fresh or already
  // holds a series.
  struct Stop {
    std::string label;
    std::string answers;
    std::vector<std::string> args;
    int status;
  };
  const std::string answers = answers_with({});
  // The second case ends the input at the basin question. The third drops only the final newline,
  // so after the first pause reads its empty line, the input ends at the second pause. At index 16
  // the first pause gets "y", which from a pipe is refused. --no-clobber stops only over an
  // existing series.
  const std::vector<Stop> stops = {
      {"refused answer", answers_with({{5, "Y"}}), {}, 1},
      {"end of the answers before the pause", answers.substr(0, answers.find("gr10k")), {}, 2},
      {"end of the answers after the first pause", answers.substr(0, answers.size() - 1), {}, 2},
      {"a line where the pause reads", answers_with({{16, "y"}}), {}, 1},
      {"--no-clobber over the series", answers, {"--no-clobber"}, 1},
  };
  // A finished series is made once and copied into the directory of each over-a-series run, so
  // each stop starts from the same files.
  fs::path series = fresh_directory("stop-series");
  ASSERT_EQ(run_binary(series, answers, {}).status, 0);
  for (const Stop& stop : stops) {
    for (bool over_a_series : {false, true}) {
      // Over a fresh directory there is nothing to clobber, so the --no-clobber stop is tried only
      // over the series.
      if (!over_a_series && stop.label.starts_with("--no-clobber")) continue;
      const std::string label = stop.label + (over_a_series ? ", over a series" : ", fresh");
      fs::path work = fresh_directory("stop");
      if (over_a_series) fs::copy(series, work, fs::copy_options::recursive);
      // The tree is taken after the copy, so the comparison below checks what the stopped run
      // changed, not what the copy made.
      auto before = file_tree(work);
      RunOptions options;
      options.args = stop.args;
      options.event_dir = !over_a_series;
      const BinaryRun run = run_binary(work, stop.answers, options);
      EXPECT_EQ(run.status, stop.status) << label << run.err;
      auto after = file_tree(work);
      // In a fresh directory evt_info.txt may appear, but only empty. after[...] inserts an empty
      // entry when the file is absent, so its absence also passes. The file is then removed from
      // both trees, and everything else must match exactly.
      if (!before.contains("evt_info.txt")) {
        EXPECT_EQ(after["evt_info.txt"], "") << label;
      }
      before.erase("evt_info.txt");
      after.erase("evt_info.txt");
      EXPECT_EQ(after, before) << label;
      fs::remove_all(work);
    }
  }
  fs::remove_all(series);
}

// From a file or a pipe, answers that the program always cut or shortened
// are taken as before, so that answer files keep giving the same files,
// with one warning line each.
TEST(Answers, ChangedAnswersFromAFileAreTakenWithAWarning) {
  struct Case {
    std::map<std::size_t, std::string> answers;
    std::string warning;
    std::string event_file;
    std::string basin_line;  // line 54 of the event file
  };
  const std::string basin_question = "\"name of shd & par files: eg. gr10k, saug 8 char max\" (line 16 of the answers)";
  const std::vector<Case> cases = {
      {{{15, "GrandRiver10k"}},
       "the answer to " + basin_question + " is taken as \"GrandRiv\": names hold at most 8 bytes; this one has 13",
       "event/20100615.evt",
       ":basinfilename                basin\\GrandRiv_shd.r2c        "},
      {{{15, "gr 10k"}},
       "the answer to " + basin_question +
           " is taken as \"gr\": the basin's files are named by the characters "
           "before the first blank",
       "event/20100615.evt",
       ":basinfilename                basin\\gr_shd.r2c              "},
      {{{0, "narr"}},
       "the answer to \"enter special event class designation\" (line 1 of the answers) is taken as \"narr\": a "
       "designation that begins with na selects the legacy names, as na does: answer na for them, or a designation "
       "that does not begin with na",
       "event/20100615.evt",
       ":basinfilename                basin\\gr10k_shd.r2c           "},
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("changed");
    BinaryRun run = run_binary(work, answers_with(c.answers), {});
    EXPECT_EQ(run.status, 0) << run.err;
    // The run writes exactly one warning line and then its normal ending, so the answer is taken
    // and the run goes on.
    EXPECT_EQ(run.err, "serigen: warning: " + c.warning + "\nNormal ending\n");
    const std::string file = read_file(work / c.event_file);
    // Extracts the :basinfilename line up to its CR, which shows the name the file actually
    // carries: "GrandRiv", "gr", or gr10k unchanged when the designation "narr" was taken.
    std::size_t at = file.find(":basinfilename");
    ASSERT_NE(at, std::string::npos) << c.warning;
    EXPECT_EQ(file.substr(at, file.find('\r', at) - at), c.basin_line);
    fs::remove_all(work);
  }
}

// Answers saved by Windows tools: a UTF-8 byte-order mark is taken off;
// UTF-16 text stops the run before anything is written.
TEST(Answers, AnswerFilesSavedOnWindows) {
  // A plain run gives the tree that the run with a byte-order mark must reproduce exactly.
  fs::path plain = fresh_directory("plain");
  ASSERT_EQ(run_binary(plain, answers_with({}), {}).status, 0);
  fs::path marked = fresh_directory("marked");
  // EF BB BF is the UTF-8 byte-order mark; once it is taken off, the answers are those of the
  // plain run.
  BinaryRun run = run_binary(marked, "\xEF\xBB\xBF" + answers_with({}), {});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(file_tree(marked), file_tree(plain));
  std::string utf16 = "\xFF\xFE";
  // Each byte is followed by a zero byte, which is ASCII text widened to little-endian UTF-16. It
  // is tried both with the FF FE mark and without it.
  for (char c : answers_with({})) utf16 += std::string{c, '\0'};
  for (const std::string& answers : {utf16, utf16.substr(2)}) {
    fs::path wide = fresh_directory("utf16");
    run = run_binary(wide, answers, {});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "serigen: the answers are UTF-16 text; save them as UTF-8 or ANSI text\n");
    // The stopped run may leave files, but no .evt or .toml file and nothing that is not empty.
    for (const auto& [path, content] : file_tree(wide)) {
      EXPECT_FALSE(path.ends_with(".evt") || path.ends_with(".toml")) << path;
      EXPECT_EQ(content, "") << path;
    }
    fs::remove_all(wide);
  }
  // Given as a file, the report names it.
  fs::path named = fresh_directory("utf16-file");
  // The same UTF-16 text saved as a named answer file, so the report must start with that file's
  // name.
  std::ofstream(named / "answers.txt", std::ios::binary) << utf16;
  RunOptions file;
  file.args = {"answers.txt"};
  run = run_binary(named, "", file);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "serigen: answers.txt: the answers are UTF-16 text; save them as UTF-8 or ANSI text\n");
  fs::remove_all(named);
  fs::remove_all(plain);
  fs::remove_all(marked);
}

// A quote that is not closed on its line does not make the read go on
// through the rest of the answers: refused at once, whatever follows.
TEST(Answers, UnclosedQuoteInAHugeAnswerFileIsRefusedAtOnce) {
  // The answers are written to a file and handed over through answers_from rather than built as
  // one string in the test.
  fs::path io = fresh_directory("quote-answers");
  RunOptions options;
  options.answers_from = io / "answers";
  {
    // Written a line at a time: the test process stays small, and so do the
    // children it starts.
    std::ofstream out(options.answers_from, std::ios::binary);
    out << "'CaPA\n";
    const std::string filler = std::string(99, 'x') + "\n";
    for (int i = 0; i < 1024 * 1024; ++i) out << filler;
  }
  // Asks the run for its peak memory, which is returned in peak_kib.
  options.measure_memory = true;
  fs::path work = fresh_directory("quote");
  BinaryRun run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            refused("enter special event class designation", 1, "a quoted text that ends on its line", "'CaPA"));
  // In KiB: far below the 100 MB of answers.
  EXPECT_GT(run.peak_kib, 0);
  // 64 × 1024 KiB is 64 MiB, below the roughly 100 MB of answers, so the reader cannot have held
  // the rest of the file while looking for the closing quote.
  EXPECT_LT(run.peak_kib, 64 * 1024);
  fs::remove_all(work);
  fs::remove_all(io);
}

// Three ways to type the same start: no leading zeros, no hour, and extra blanks around the
// numbers. Each must write a tree identical to the usual start's.
TEST(Answers, StartsWithoutLeadingZerosGiveTheFilesOfTheLayout) {
  fs::path usual = fresh_directory("usual");
  ASSERT_EQ(run_binary(usual, answers_with({}), {}).status, 0);
  for (const char* typed : {"2010 6 15 0", "2010 06 15", "  2010  6  15  "}) {
    fs::path work = fresh_directory("normalised");
    BinaryRun run = run_binary(work, answers_with({{3, typed}}), {});
    EXPECT_EQ(run.status, 0) << typed << run.err;
    EXPECT_EQ(file_tree(work), file_tree(usual)) << typed;
    fs::remove_all(work);
  }
  fs::remove_all(usual);
}

// A command line or an answer file that cannot be used: exit 2, one line
// naming the option, or the file, line and key; nothing written. Values
// are taken whole: what the files could not carry exactly is refused.
TEST(CommandLine, UsageErrorsNameTheOptionOrTheKey) {
  struct Case {
    std::vector<std::string> args;
    std::string toml;  // given as run.toml when not empty
    std::string report;
  };
  const std::string yes_no = "y, n, yes, no, true, false, or empty for no answer";
  // 30 copies of the two-byte UTF-8 "é" make 60 bytes, so the report must quote the whole name
  // rather than cut it at 8 bytes.
  std::string kThirtyAccented;
  for (int i = 0; i < 30; ++i) kThirtyAccented += "\xc3\xa9";
  const std::string start_form =
      "a start yyyy mm dd hh (or three or four numbers: year, month, day and hour) with nothing after it";
  // "{dir}" in a report stands for the work directory and is filled in below. Cases with toml
  // write run.toml first. Each expects exit 2, the single report line, empty stdout and no file
  // but run.toml.
  const std::vector<Case> cases = {
      {{"a.txt", "b.txt"}, "", "serigen: one answer file at a time, not a.txt and b.txt; see serigen --help"},
      {{"answers.txt"}, "", "serigen: answers.txt: no such file in {dir}"},
      {{"run.toml", "--config", "other.toml"},
       "",
       "serigen: two answer files, run.toml and --config other.toml; give one; see serigen --help"},
      // Named .evt, but not there: no event file, so no hint to --from.
      {{"event/20100615.evt"}, "", "serigen: event/20100615.evt: no such file in {dir}"},
      {{"--event", "3"}, "", "serigen: unknown option --event (did you mean --events?); see serigen --help"},
      {{"-C"}, "", "serigen: -C needs a value; see serigen --help"},
      {{"--extend", "x"},
       "",
       "serigen: bad value for --extend: expected a whole number of events from 1, not \"x\"; see serigen --help"},
      {{"--events"}, "", "serigen: --events needs a value; see serigen --help"},
      // A forgotten value is not filled by the next option, and --name= is
      // the empty value.
      {{"--basin", "--quiet", "--yes"},
       "",
       "serigen: --basin needs a value, not the option --quiet; see serigen --help"},
      {{"-C", "--yes"}, "", "serigen: -C needs a value, not the option --yes; see serigen --help"},
      {{"--basin=", "--ice=y"}, "", "serigen: bad value for --basin: expected a basin name, not \"\""},
      // Each form of an option is held to the same rules: a value that is an
      // option, an empty file, directory, shell or count, a count in other
      // than decimal digits.
      {{"--basin=--quiet", "--yes"},
       "",
       "serigen: --basin needs a value, not the option --quiet; see serigen --help"},
      {{"--basin=-q"}, "", "serigen: --basin needs a value, not the option -q; see serigen --help"},
      {{"--basin", "-q"}, "", "serigen: --basin needs a value, not the option -q; see serigen --help"},
      {{"--basn=gr10k"}, "", "serigen: unknown option --basn=gr10k (did you mean --basin?); see serigen --help"},
      {{"--dsgntion"}, "", "serigen: unknown option --dsgntion (did you mean --designation?); see serigen --help"},
      // Text that is not UTF-8 (an overlong form), and a long refused name
      // quoted whole: its 30 letters are 60 bytes.
      {{"--basin", "\xC0\xAF"}, "", "serigen: bad value for --basin: expected a basin name in UTF-8 text, not \"\\xc0\\xaf\""},
      {{"--basin", kThirtyAccented},
       "",
       "serigen: bad value for --basin: expected a basin name of at most 8 bytes, not \"" + kThirtyAccented + "\""},
      // The answer file's shape is judged past a comment line too.
      {{"--config", "run.toml"},
       "# answers\n[table]\n",
       "serigen: run.toml:2:1: an answer file holds one key = value per line: no [tables], lists or { } tables"},
      {{"--config", "run.toml"},
       "# answers\nx = [[[[[[[[[[\n",
       "serigen: run.toml:2:5: an answer file holds one key = value per line: no [tables], lists or { } tables"},
      {{"--config="}, "", "serigen: --config needs a value, not an empty one; see serigen --help"},
      {{"--save-config="}, "", "serigen: --save-config needs a value, not an empty one; see serigen --help"},
      {{"--from", ""}, "", "serigen: --from needs a value, not an empty one; see serigen --help"},
      {{"--completions="}, "", "serigen: --completions needs a value, not an empty one; see serigen --help"},
      {{"-C", ""}, "", "serigen: -C needs a value, not an empty one; see serigen --help"},
      {{"--completions", "tcsh"}, "", "serigen: --completions takes bash, zsh, fish or powershell, not \"tcsh\""},
      {{"--extend", "0x10"},
       "",
       "serigen: bad value for --extend: expected a whole number of events from 1, not \"0x10\"; see serigen --help"},
      {{"--extend=+1"},
       "",
       "serigen: bad value for --extend: expected a whole number of events from 1, not \"+1\"; see serigen --help"},
      {{"--until", "2010 13"},
       "",
       "serigen: bad value for --until: expected a month as \"YYYY MM\" or YYYY-MM, or now, not \"2010 13\"; see "
       "serigen --help"},
      // Options that cannot go together, by the rows of the option table.
      {{"--json"}, "", "serigen: --json goes with --plan, --inputs or --check; see serigen --help"},
      {{"--check", "--plan"}, "", "serigen: --check cannot be given with --plan; see serigen --help"},
      {{"--until", "now", "--check"}, "", "serigen: --check cannot be given with --until; see serigen --help"},
      {{"--until", "now", "--extend", "1"}, "", "serigen: --until cannot be given with --extend; see serigen --help"},
      {{"--missing", "--json"}, "", "serigen: --missing cannot be given with --json; see serigen --help"},
      {{"--grid", "--json"}, "", "serigen: --grid cannot be given with --json; see serigen --help"},
      {{"--grid", "--missing"}, "", "serigen: --missing cannot be given with --grid; see serigen --help"},
      {{"--check", "--basin", "gr10k"},
       "",
       "serigen: --check looks at the series that event\\events_to_follow.txt names, so --basin cannot be given with "
       "it; to look at the series of other answers give them to --plan or --inputs"},
      {{"--until", "now", "--events", "2"},
       "",
       "serigen: --until takes every answer from the series, so --events cannot be given with it; start a new series "
       "to change the answers"},
      {{"--events", "3", "--events", "4"}, "", "serigen: --events is given more than once; see serigen --help"},
      {{"-x"}, "", "serigen: unknown option -x; see serigen --help"},
      {{"--months", "6"}, "", "serigen: bad value for --months: expected 1 or 12, not \"6\""},
      {{"--events=three"}, "", "serigen: bad value for --events: expected one whole number of events, not \"three\""},
      {{"--events", "2 5"}, "", "serigen: bad value for --events: expected one whole number of events, not \"2 5\""},
      {{"--start", "2010 13 01 00"},
       "",
       "serigen: bad value for --start: expected a month from 1 to 12, not \"2010 13 01 00\""},
      {{"--start", "2010 06 15 00 junk"},
       "",
       "serigen: bad value for --start: expected " + start_form + ", not \"2010 06 15 00 junk\""},
      {{"--snow", "Y"}, "", "serigen: bad value for --snow: expected " + yes_no + ", not \"Y\""},
      {{"--snow", "yellow"}, "", "serigen: bad value for --snow: expected " + yes_no + ", not \"yellow\""},
      {{"--snow=n", "--snow-factor=25"},
       "",
       "serigen: --snow-factor is given, but the answer to \"will you be running the snow melt  routines? y/n\" is not "
       "y"},
      {{"--disaggregate", "", "--rate", "2"},
       "",
       "serigen: --rate is given, but the answer to \"will you be disaggregating precipitation? y/n\" is not y"},
      {{"--rate", "2,5"},
       "",
       "serigen: bad value for --rate: expected one number (mm/hr) with a decimal point, not a comma, not \"2,5\""},
      {{"--rate", "2.555"},
       "",
       "serigen: bad value for --rate: expected a rate with at most two decimals, not \"2.555\""},
      {{"--basin", "nul"},
       "",
       "serigen: bad value for --basin: expected a basin name that is not a device name of Windows, not \"nul\""},
      {{"--basin", "AUX"},
       "",
       "serigen: bad value for --basin: expected a basin name that is not a device name of Windows, not \"AUX\""},
      {{"--basin", "PRN"},
       "",
       "serigen: bad value for --basin: expected a basin name that is not a device name of Windows, not \"PRN\""},
      {{"--basin", "GrandRiver10k"},
       "",
       "serigen: bad value for --basin: expected a basin name of at most 8 bytes, not \"GrandRiver10k\""},
      {{"--basin", " gr10k"},
       "",
       "serigen: bad value for --basin: expected a basin name without blanks, not \" gr10k\""},
      {{"--basin", "gr 10k"},
       "",
       "serigen: bad value for --basin: expected a basin name without blanks, not \"gr 10k\""},
      {{"--designation", "CaPA 2023"},
       "",
       "serigen: bad value for --designation: expected a designation of at most 8 bytes, not \"CaPA 2023\""},
      {{"--designation", "CaPA/2023"},
       "",
       "serigen: bad value for --designation: expected a designation of at most 8 bytes, not \"CaPA/2023\""},
      {{"--designation", "CaPA/23"},
       "",
       "serigen: bad value for --designation: expected a name without \\ / : * ? \" < > | or control characters, not "
       "\"CaPA/23\""},
      {{"--designation", "CaPAAAA\xc3\xa9"},
       "",
       "serigen: bad value for --designation: expected a designation of at most 8 bytes, not \"CaPAAAA\xc3\xa9\""},
      {{"--designation", "narr"},
       "",
       "serigen: bad value for --designation: expected na, or a designation that does not begin with na, not \"narr\""},
      {{"--designation", ""},
       "",
       "serigen: bad value for --designation: expected a designation, or na for legacy names, not \"\""},
      {{"--events", "1200", "--months", "1", "--start", "9950 01 01 00"},
       "",
       "serigen: bad value for --start: expected a start from which 1200 events begin by the year 9999, not \"9950 01 "
       "01 00\""},
      {{"--config", "run.toml"},
       "months = 6\n",
       "serigen: run.toml:1:1: bad value for months: expected 1 or 12, not \"6\""},
      // An option beats the file's value, but the value is checked all the same.
      {{"--config", "run.toml", "--months", "1", "--yes"},
       "months = 6\n",
       "serigen: run.toml:1:1: bad value for months: expected 1 or 12, not \"6\""},
      {{"--config", "run.toml", "--events", "3"},
       "events = true\n",
       "serigen: run.toml:1:1: bad value for events: expected a whole number, not true or false"},
      {{"--config", "run.toml", "--rate", "2.5"},
       "rate = \"2,5\"\n",
       "serigen: run.toml:1:1: bad value for rate: expected one number (mm/hr) with a decimal point, not a comma, not "
       "\"2,5\""},
      {{"--config", "run.toml"},
       "basin = 123\n",
       "serigen: run.toml:1:1: bad value for basin: expected a text in quotes, not a whole number"},
      {{"--config", "run.toml"},
       "designation = 1\n",
       "serigen: run.toml:1:1: bad value for designation: expected a text in quotes, not a whole number"},
      {{"--config", "run.toml"},
       "# ours\nreport_step = 1\n",
       "serigen: run.toml:2:1: unknown key \"report_step\" (did you mean \"report-step\"?)"},
      {{"--config", "run.toml"},
       "designation = \"na\"\nevents = 3\ndesignation = \"CaPA\"\n",
       "serigen: run.toml:3:15: the key designation is given more than once; give each answer once"},
      {{"--config", "run.toml"},
       "designation = na\n",
       "serigen: run.toml:1:17: a text is written in quotes: write designation = \"na\""},
      {{"--config", "run.toml"},
       "designation = \"Ca#PA\" # a comment\nsnow = 2010-06-15\n",
       "serigen: run.toml:2:1: bad value for snow: expected \"y\", \"n\", \"\", true or false, not a date"},
      {{"--config", "run.toml"},
       "events = 3.0\n",
       "serigen: run.toml:1:1: bad value for events: expected a whole number, not a number with a decimal point"},
      {{"--config", "run.toml"},
       "start = \"2010-06-15\"\n",
       "serigen: run.toml:1:1: bad value for start: expected a start yyyy mm dd hh (or three or four numbers: "
       "year, month, day and hour), not \"2010-06-15\"; a date is written without quotes: write start = 2010-06-15"},
      {{"--config", "run.toml"},
       "start = 2010-06-15T06:30:00\n",
       "serigen: run.toml:1:1: bad value for start: expected a local date and time on the hour, such as "
       "2010-06-15T06:00:00"},
      {{"--config", "run.toml"},
       std::string("events = 3\0\n", 12),
       "serigen: run.toml: holds NUL bytes (UTF-16 text?); save it as UTF-8 text"},
      {{"--config", "run.toml"},
       "# " + std::string(1024 * 1024, 'x') + "\n",
       "serigen: run.toml: larger than 1 MB; an answer file is a few lines"},
      {{"--config", "missing.toml"}, "", "serigen: missing.toml: no such file in {dir}"},
      {{"--config", "."}, "", "serigen: .: an answer file must be a regular file"},
      {{"-C", "nowhere"}, "", "serigen: -C: cannot work in nowhere: No such file or directory"},
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("usage");
    if (!c.toml.empty()) std::ofstream(work / "run.toml", std::ios::binary) << c.toml;
    RunOptions options;
    options.args = c.args;
    // Answers for the questions the options leave, when the run goes on.
    BinaryRun run =
        run_binary(work, c.report.empty() ? "na\n3\n2010 06 15 00\n1\nn\nn\nn\nn\nn\nn\nn\nn\ngr10k\n" : "", options);
    if (c.report.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      fs::remove_all(work);
      continue;
    }
    std::string report = c.report;
    // {dir} is replaced by the canonical path of the work directory, as the report names the
    // directory it looked in.
    if (const std::size_t at = report.find("{dir}"); at != std::string::npos) {
      report.replace(at, 5, fs::canonical(work).string());
    }
    EXPECT_EQ(run.status, 2) << report;
    EXPECT_EQ(run.err, report + "\n");
    EXPECT_EQ(run.out, "");
    // Each path left must be run.toml; any other file or directory fails the case.
    for (const auto& [path, content] : file_tree(work)) EXPECT_EQ(path, "run.toml") << c.report;
    fs::remove_all(work);
  }
}

// The Windows habits /? and -? show the help, on every platform.
TEST(CommandLine, WindowsHelpHabits) {
  fs::path work = fresh_directory("help");
  RunOptions help;
  help.args = {"--help"};
  // The output of --help is the reference that the Windows forms must match byte for byte.
  const BinaryRun expected = run_binary(work, "", help);
  EXPECT_EQ(expected.status, 0);
  for (const char* asked : {"/?", "-?"}) {
    RunOptions options;
    // /? and -? come after other options and still give the help, with exit 0 and the same stdout
    // as --help.
    options.args = {"--basin", "gr10k", asked};
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, 0) << asked;
    EXPECT_EQ(run.out, expected.out) << asked;
  }
  fs::remove_all(work);
}

// Options, answer files in every shape a person would write, and both
// mixed with the console write the files of the same series typed at the
// console, byte for byte.
TEST(CommandLine, EveryWayInWritesTheFilesOfTheConsoleRun) {
  fs::path typed = fresh_directory("typed");
  // The console run of kAnswers gives the tree every other way in must reproduce.
  ASSERT_EQ(run_binary(typed, answers_with({}), {}).status, 0);
  const auto console = file_tree(typed);
  // every_option gives each answer as an option plus --yes, so that way reads nothing from the
  // console and its answers are empty.
  const std::vector<std::string> every_option = answer_options(
      {"--snow=y", "--snow-factor=1.0", "--disaggregate=y", "--rate=2.5", "--evaporation=y", "--reservoir-inflow=y",
       "--wetland=y", "--diversions=y", "--lake-evaporation=y", "--ice=y", "--yes"});
  struct Way {
    std::vector<std::string> args;
    std::string toml;
    std::string answers;
  };
  const std::string toml_every =
      "designation = \"na\"\nevents = 3\nmonths = 1\nstart = \"2010 06 15 00\"\nreport-step = 1\nsnow = \"y\"\n"
      "snow-factor = 1.0\ndisaggregate = \"y\"\nrate = 2.5\nevaporation = \"y\"\nreservoir-inflow = \"y\"\n"
      "wetland = \"y\"\ndiversions = \"y\"\nlake-evaporation = \"y\"\nice = \"y\"\nbasin = \"gr10k\"\n";
  // The last two ways mix sources. In the fourth, the file gives only start and snow, and the
  // console gives the rest in the order of the questions left, with no pause lines because of
  // --yes. The fifth has no --yes, so its answers end with two empty lines for the pauses.
  const std::vector<Way> ways = {
      {every_option, "", ""},
      {{"--config", "run.toml", "--yes"}, toml_every, ""},
      // What a person would write: booleans, a TOML date, numbers in quotes,
      // a byte-order mark and CR LF line ends.
      {{"--config", "run.toml", "--yes"},
       "\xEF\xBB\xBF# by hand\r\ndesignation = 'na'\r\nevents = \"3\"\r\nmonths = 1\r\nstart = 2010-06-15\r\n"
       "report-step = 1\r\nsnow = true\r\nsnow-factor = 1\r\ndisaggregate = \"yes\"\r\nrate = \"2.50\"\r\n"
       "evaporation = true\r\nreservoir-inflow = true\r\nwetland = \"y\"\r\ndiversions = true\r\n"
       "lake-evaporation = true\r\nice = true\r\nbasin = \"gr10k\"\r\n",
       ""},
      {{"--config", "run.toml", "--yes"},
       "start = 2010-06-15T00:00:00\nsnow = \"y\"\n",
       "na\n3\n1\n1\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n"},
      {{"--designation=na", "--start=2010 06 15 00", "--snow=y", "--snow-factor=1.0", "--basin=gr10k"},
       "",
       "3\n1\n1\ny\n2.5\ny\ny\ny\ny\ny\ny\n\n\n"},
  };
  for (const Way& way : ways) {
    fs::path work = fresh_directory("way");
    if (!way.toml.empty()) std::ofstream(work / "run.toml", std::ios::binary) << way.toml;
    RunOptions options;
    options.args = way.args;
    BinaryRun run = run_binary(work, way.answers, options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Normal ending\n");
    auto files = file_tree(work);
    // run.toml is the test's own input, so it is removed before comparing; what remains must be
    // the console run's files exactly.
    files.erase("run.toml");
    EXPECT_EQ(files, console) << way.toml;
    fs::remove_all(work);
  }
  fs::remove_all(typed);
}

// Quiet with answers from a file or a pipe, where no person is asked
// anything: nothing on either stream, and the files of a run that talks.
TEST(CommandLine, QuietFromAFileOrAPipeSaysNothing) {
  // A shipped answer file. Its plain run, which talks, gives the files the quiet runs must
  // reproduce.
  const fs::path example = fs::path(SERIGEN_TEST_DATA) / ".." / "examples" / "gr10k_monthly.answers";
  fs::path talking = fresh_directory("talking");
  RunOptions plain;
  plain.answers_from = example;
  ASSERT_EQ(run_binary(talking, "", plain).status, 0);
  // Two quiet ways: -q --yes with the answers on stdin, and -q with answers.txt named on the
  // command line.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-q", "--yes"}, {"-q", "answers.txt"}}) {
    fs::path work = fresh_directory("quiet");
    fs::copy_file(example, work / "answers.txt");
    RunOptions options;
    options.args = args;
    // Only the --yes way feeds the example through stdin; the other reads answers.txt from the
    // work directory.
    if (args.back() == "--yes") options.answers_from = example;
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, 0) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_EQ(run.err, "") << args.back();
    // answers.txt is removed before comparing, so the trees can differ only in what the program
    // wrote.
    fs::remove(work / "answers.txt");
    EXPECT_EQ(file_tree(work), file_tree(talking)) << args.back();
    fs::remove_all(work);
  }
  // Quiet, a text line where the pause line belongs is still refused.
  std::string answers = read_file(example);
  // Puts "x" on the first pause's line. 7 is the length of "gr10k\n\n", which is replaced by
  // "gr10k\nx\n".
  answers.replace(answers.find("gr10k\n\n"), 7, "gr10k\nx\n");
  fs::path work = fresh_directory("quiet-out-of-step");
  RunOptions options;
  options.args = {"-q", "--yes"};
  const BinaryRun run = run_binary(work, answers, options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: refused answer to \"Hit enter to continue\" (line 17 of the answers): an empty line continues "
            "here, not \"x\"\n");
  // No chain list means the run stopped before writing its series.
  EXPECT_FALSE(fs::exists(work / "event/events_to_follow.txt"));
  fs::remove_all(work);
  // Quiet, n at the pause of an answer file still stops the run before it
  // writes.
  answers = read_file(example);
  // Puts n on the pause line, which stops the run even though -q prints nothing.
  answers.replace(answers.find("gr10k\n\n"), 7, "gr10k\nn\n");
  work = fresh_directory("quiet-stopped");
  std::ofstream(work / "answers.txt", std::ios::binary) << answers;
  options.args = {"-q", "answers.txt"};
  const BinaryRun stopped = run_binary(work, "", options);
  EXPECT_EQ(stopped.status, 1) << stopped.err;
  EXPECT_FALSE(fs::exists(work / "event/events_to_follow.txt"));
  fs::remove_all(work);
  fs::remove_all(talking);
}

// --save-config never writes over a file the run reads or writes, however
// it is named: a usage error before anything is written, the file as it was.
TEST(CommandLine, SaveConfigNeverWritesOverTheRunsOwnFiles) {
  // The answer file starts with a comment line, so the test also checks that a refused
  // --save-config leaves that file byte for byte as it was.
  const std::string toml =
      "# keep this comment\ndesignation = \"na\"\nevents = 3\nmonths = 1\nstart = \"2010 06 15 00\"\n"
      "report-step = 1\nsnow = \"n\"\ndisaggregate = \"n\"\nevaporation = \"n\"\nreservoir-inflow = \"n\"\n"
      "wetland = \"n\"\ndiversions = \"n\"\nlake-evaporation = \"n\"\nice = \"n\"\nbasin = \"gr10k\"\n";
  const std::string lines = "na\n3\n1\n2010 06 15 00\n1\nn\nn\nn\nn\nn\nn\nn\nn\ngr10k\n\n\n";
  struct Case {
    std::vector<std::string> args;
    std::string report;
  };
  // Builds the expected report: the path exactly as given, and the role of the file it would
  // overwrite.
  const auto saved = [](const std::string& path, const std::string& role) {
    return "serigen: --save-config " + path + ": that is " + role + "; give another file for the answers\n";
  };
  // Each target names a file the run reads or writes in a different way: directly, through
  // "sub/..", through "./", through a link, as a temp5.fls past the three scratch files of the
  // shared table, or as a .serigen-tmp temporary beside one of these files.
  const std::vector<Case> cases = {
      {{"--config", "run.toml", "--save-config", "run.toml", "--plan"},
       saved("run.toml", "the answer file this run reads")},
      {{"run.toml", "--save-config", "sub/../run.toml", "--yes"},
       saved("sub/../run.toml", "the answer file this run reads")},
      {{"--config", "run.toml", "--save-config", "link.toml", "--yes"},
       saved("link.toml", "the answer file this run reads")},
      {{"answers.txt", "--save-config", "./answers.txt"}, saved("./answers.txt", "the answers this run reads")},
      {{"--config", "run.toml", "--save-config", "evt_info.txt", "--yes"},
       saved("evt_info.txt", "evt_info.txt, which this run locks")},
      {{"--config", "run.toml", "--save-config", "event/events_to_follow.txt", "--yes"},
       saved("event/events_to_follow.txt", "the chain list this run writes")},
      {{"--config", "run.toml", "--save-config", "temp3.fls", "--yes"},
       saved("temp3.fls", "a scratch file this run writes")},
      {{"--config", "run.toml", "--save-config", "event/20100701.evt", "--yes"},
       saved("event/20100701.evt", "an event file of this series")},
      {{"--config", "run.toml", "--save-config", "event/20100801.evt", "--plan"},
       saved("event/20100801.evt", "an event file of this series")},
      {{"--config", "run.toml", "--save-config", "temp5.fls", "--yes"}, saved("temp5.fls", "a scratch file this run writes")},
      {{"--from", "run.toml", "--save-config", "./run.toml"},
       saved("./run.toml", "the event file this run reads its answers from")},
      // The temporary names beside the run's own files.
      {{"--config", "run.toml", "--save-config", "event/events_to_follow.txt.serigen-tmp", "--yes"},
       saved("event/events_to_follow.txt.serigen-tmp", "the temporary file of the chain list this run writes")},
      {{"--config", "run.toml", "--save-config", "temp1.fls.serigen-tmp", "--yes"},
       saved("temp1.fls.serigen-tmp", "the temporary file of a scratch file this run writes")},
      {{"--config", "run.toml", "--save-config", "event/20100615.evt.serigen-tmp", "--yes"},
       saved("event/20100615.evt.serigen-tmp", "the temporary file of an event file of this series")},
      // Links that point at nothing yet land where the run writes, and a
      // hard link is the file itself.
      {{"--config", "run.toml", "--save-config", "info.toml", "--yes"},
       saved("info.toml", "evt_info.txt, which this run locks")},
      {{"--config", "run.toml", "--save-config", "list.toml", "--yes"},
       saved("list.toml", "the chain list this run writes")},
      {{"--config", "run.toml", "--save-config", "july.toml"}, saved("july.toml", "an event file of this series")},
      {{"--config", "run.toml", "--save-config", "august.toml", "--yes"},
       saved("august.toml", "an event file of this series")},
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("save-own");
    std::ofstream(work / "run.toml", std::ios::binary) << toml;
    std::ofstream(work / "answers.txt", std::ios::binary) << lines;
    // link.toml points at the answer file. info.toml, list.toml and july.toml point at files that
    // do not exist yet, which the run would create. august.toml is a hard link to an existing
    // event file.
    fs::create_symlink("run.toml", work / "link.toml");
    fs::create_symlink("evt_info.txt", work / "info.toml");
    fs::create_symlink("event/events_to_follow.txt", work / "list.toml");
    fs::create_symlink("event/20100701.evt", work / "july.toml");
    fs::create_directory(work / "event");
    std::ofstream(work / "event" / "20100801.evt", std::ios::binary) << "#\r\n";
    fs::create_hard_link(work / "event" / "20100801.evt", work / "august.toml");
    fs::create_directory(work / "sub");
    // The tree is taken after the links and directories are made, so only the run's own changes
    // can differ from it.
    const auto before = file_tree(work);
    RunOptions options;
    options.args = c.args;
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, 2) << c.report;
    EXPECT_EQ(run.err, c.report);
    // The tree after the refused run must match the tree before it.
    EXPECT_EQ(file_tree_but_the_lock(work), before) << c.report;
    fs::remove_all(work);
  }
}

// A session typed once, saved, then repeated from the answer file alone.
TEST(CommandLine, SavedAnswersRepeatTheRun) {
  // Each session is typed once with --save-config and then run again from the saved file alone;
  // both runs must give identical trees.
  const std::vector<std::string> sessions = {
      answers_with({}),
      // Odd answers that still write sound files: a quoted designation with
      // a blank, a short start, "yes", a factor of more than five columns,
      // blank y/n answers.
      "'Ca PA'\n2\n1\n2012 2 29\n24\nyes\n1.23456\n\n   \nn\ny\n\nn\nno\ngrx\n\n\n",
      // An apostrophe in the designation, yearly events, no factor or rate.
      "\"it's\"\n3\n12\n2010 06 15 00\n1\nn\nn\ny\ny\ny\ny\ny\ny\ngr10k\n\n\n",
      // Quotes and a # that a TOML file keeps as they are.
      "\"'x y'\"\n1\n1\n2010 06 15 00\n1\nn\nn\nn\nn\nn\nn\nn\nn\ngr#1'\n\n\n",
  };
  for (const std::string& answers : sessions) {
    fs::path typed = fresh_directory("typed");
    RunOptions save;
    save.args = {"--save-config", "saved.toml"};
    BinaryRun first = run_binary(typed, answers, save);
    ASSERT_EQ(first.status, 0) << first.err;
    fs::path repeated = fresh_directory("repeated");
    // Only saved.toml is copied. The repeated tree must then equal the typed one, including
    // saved.toml itself and every event file.
    fs::copy_file(typed / "saved.toml", repeated / "saved.toml");
    RunOptions again;
    again.args = {"--config", "saved.toml", "--yes"};
    BinaryRun second = run_binary(repeated, "", again);
    EXPECT_EQ(second.status, 0) << second.err << read_file(typed / "saved.toml");
    EXPECT_EQ(file_tree(repeated), file_tree(typed)) << read_file(typed / "saved.toml");
    fs::remove_all(typed);
    fs::remove_all(repeated);
  }
  // A basin taken from the console as it always was, but which an answer
  // file refuses, is not saved: the run stops before its first event file.
  fs::path work = fresh_directory("unkept");
  RunOptions save;
  save.args = {"--save-config", "saved.toml"};
  // At the console, "gr 10k" is taken as "gr" with a warning, but an answer file would refuse that
  // value, so --save-config cannot keep it and the run exits 2.
  BinaryRun run = run_binary(work, answers_with({{15, "gr 10k"}}), save);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("serigen: --save-config: an answer file cannot keep the answer basin = \"gr 10k\""),
            std::string::npos)
      << run.err;
  // Neither the answer file nor the first event file may exist after the stop.
  EXPECT_FALSE(fs::exists(work / "saved.toml"));
  EXPECT_FALSE(fs::exists(work / "event" / "20100615.evt"));
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
