// Inputs made to break serigen: answer files that would exhaust the TOML
// reader's stack, names that look like others, values the files would show
// as others, and chain lists and event files that would put escape
// sequences or megabytes on the terminal. Each gives one short line on the
// error stream and its exit status, and writes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

// Used as the whole argument list wherever a case seeds a series before it runs (see `series`
// below), and as the base that with_options extends with one hostile option.
const std::vector<std::string> kEveryAnswer = answer_options({"--yes"});

// Opened in binary mode and truncated, so the bytes of `text`, CRLF line ends and all, are exactly
// what the file then holds.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string chain_list(const std::string& first) {
  return first + "\r\n event\\20100701.evt\r\n event\\20100801.evt\r\n";
}

// Every case runs on empty standard input and must end with its status and exactly its one-line
// report. The working directory must also be unchanged from how the case left it.
TEST(HostileInputs, OneShortLineAndNothingWritten) {
  struct Case {
    std::string label;
    bool series;  // a three-event series is there first
    // Left empty for cases that only pass options; the loop calls it only when it is set.
    std::function<void(const fs::path&)> make;
    std::vector<std::string> args;
    int status;
    // Written without its line end; the loop adds the single "\n", so a report that spilled onto a
    // second line fails the comparison.
    std::string report;
  };
  // The prefix shared by the two chain-list cases whose report begins by naming the list itself.
  const std::string extend_stop = "serigen: --extend: event\\events_to_follow.txt ";
  const std::vector<Case> cases = {
      {"40 KB of dotted keys",
       false,
       [](const fs::path& w) {
         // 20,000 segments make a key of 1 + 2 × 20,000 = 40,001 bytes. The expected column 2 is
         // the first dot, so the refusal must come before any nesting is built.
         std::string key = "a";
         for (int i = 0; i < 20000; ++i) key += ".a";
         write(w / "d.toml", key + " = 1\n");
       },
       {"--config", "d.toml"},
       2,
       "serigen: d.toml:1:2: an answer file holds one key = value per line: no dotted keys"},
      {"deep table header",
       false,
       [](const fs::path& w) {
         // The same depth as a table header. The expected column 1 is the opening bracket, refused
         // before the dotted path is followed.
         std::string key = "[a";
         for (int i = 0; i < 20000; ++i) key += ".a";
         write(w / "h.toml", key + "]\n");
       },
       {"--config", "h.toml"},
       2,
       "serigen: h.toml:1:1: an answer file holds one key = value per line: no [tables], lists or { } tables"},
      {"non-ASCII bare key",
       false,
       [](const fs::path& w) { write(w / "u.toml", "a = 1\n\xc3\xa9 = 1\n"); },
       {"--config", "u.toml"},
       2,
       "serigen: u.toml:2:1: a character outside ASCII stands outside quotes; names are written in quotes"},
      {"multi-line text",
       false,
       [](const fs::path& w) { write(w / "m.toml", "basin = \"\"\"gr10k\\\n\xc3\xa9\"\"\"\n"); },
       {"--config", "m.toml"},
       2,
       "serigen: m.toml:1:9: an answer file holds one key = value per line: texts in \"\"\" or ''' are not answers"},
      {"quote inside a value",
       false,
       [](const fs::path& w) { write(w / "q.toml", "events = 3\"x\xc6\x97\"\n"); },
       {"--config", "q.toml"},
       2,
       "serigen: q.toml:1:13: a character outside ASCII stands outside quotes; names are written in quotes"},
      {"500 KB unknown key",
       false,
       [](const fs::path& w) { write(w / "k.toml", std::string(500000, 'a') + " = 1\n"); },
       {"--config", "k.toml"},
       2,
       "serigen: k.toml:1:1: unknown key \"" + std::string(40, 'a') +
           "...\"; the keys are the long options of serigen --help"},
      {"escape sequence in a key",
       false,
       [](const fs::path& w) { write(w / "e.toml", "\"\\u001b[2J\" = 1\n"); },
       {"--config", "e.toml"},
       2,
       "serigen: e.toml:1:1: unknown key \"\\x1b[2J\"; the keys are the long options of serigen --help"},
      {"leading blank by option",
       false,
       {},
       {"--designation", " na"},
       2,
       "serigen: bad value for --designation: expected a designation without leading blanks, not \" na\""},
      {"leading blank in TOML",
       false,
       [](const fs::path& w) { write(w / "b.toml", "designation = \" CaPA\"\n"); },
       {"--config", "b.toml"},
       2,
       "serigen: b.toml:1:1: bad value for designation: expected a designation without leading blanks, not \" CaPA\""},
      {"no-break space",
       false,
       {},
       {"--designation", "\xc2\xa0na"},
       2,
       "serigen: bad value for --designation: expected a name of visible characters, without Unicode spaces or "
       "invisible format characters (this one holds U+00A0), not \"\\u00a0na\""},
      {"right-to-left override",
       false,
       {},
       {"--designation",
        "\xe2\x80\xae"
        "APaC"},
       2,
       "serigen: bad value for --designation: expected a name of visible characters, without Unicode spaces or "
       "invisible format characters (this one holds U+202E), not \"\\u202eAPaC\""},
      {"rate shown as 0.00",
       false,
       {},
       {"--rate", "1e-300"},
       2,
       "serigen: bad value for --rate: expected a rate with at most two decimals, not \"1e-300\""},
      {"factor beyond float",
       false,
       {},
       {"--snow-factor", "1e39"},
       2,
       "serigen: bad value for --snow-factor: expected a factor from -3.4e38 to 3.4e38, not \"1e39\""},
      {"escape sequences in the chain list",
       true,
       [](const fs::path& w) {
         // The line holds a terminal title sequence and a clear-screen sequence. The expected
         // report shows each control byte as a \x escape and never passes it raw to the terminal.
         write(w / "event/events_to_follow.txt", chain_list("\x1b]0;title\x07\x1b[2J event\\20100615.evt"));
       },
       {"--extend", "1", "--yes"},
       1,
       extend_stop + "is not one series: line 1 names \\x1b]0;title\\x07\\x1b[2J event\\20100615.evt where the series "
                     "from \\x1b]0;title\\x07\\x1b[2J event\\20100615.evt has event\\20100615.evt; serigen --check "
                     "names every problem"},
      {"7 MB first line",
       true,
       [](const fs::path& w) {
         // A first line of about 7 MB. The report quotes "event\" plus 34 x's, 40 characters in
         // all, then "...", the same 40-character cut as the 500 KB key above.
         write(w / "event/events_to_follow.txt", chain_list(" event\\" + std::string(7'000'000, 'x')));
       },
       {"--extend", "1", "--yes"},
       1,
       "serigen: --extend: the first line of event\\events_to_follow.txt names no event of a series (\"event\\" +
           std::string(34, 'x') + "...\")"},
      {"a name too long for the system",
       true,
       [](const fs::path& w) {
         // The last line names a file of 300 digits plus ".evt", which is quoted cut to 40
         // characters like the others. The first line is a well-formed entry, so the report is
         // about the last line.
         write(w / "event/events_to_follow.txt",
               " event\\20100615.evt\r\n event\\" + std::string(300, '7') + ".evt\r\n");
       },
       {"--extend", "1", "--yes"},
       1,
       "serigen: --extend: the last line of event\\events_to_follow.txt names no event file here (\"event\\" +
           std::string(34, '7') +
           "...\"), whose answers it would take: restore that file, or take the line out of the list to grow the "
           "series from the event before"},
      {"byte-order mark in the chain list",
       true,
       [](const fs::path& w) {
         write(w / "event/events_to_follow.txt", chain_list("\xef\xbb\xbf event\\20100615.evt"));
       },
       {"--extend", "1", "--yes"},
       1,
       extend_stop + "begins with a byte-order mark, which serigen never writes; save the list without one"},
      {"TAB in the chain list",
       true,
       [](const fs::path& w) { write(w / "event/events_to_follow.txt", chain_list(" event\\20100615.evt\t")); },
       {"--extend", "1", "--yes"},
       1,
       "serigen: --extend: line 1 of event\\events_to_follow.txt holds a TAB, which serigen never writes; write "
       "blanks or give the file names alone"},
      {"TAB in an event file",
       true,
       [](const fs::path& w) {
         // The 8 characters ":snwflg " become ":snwflg\t" in place, so the file keeps its length
         // and every other byte of the event written by the setup run.
         std::string t = read_file(w / "event/20100801.evt");
         t.replace(t.find(":snwflg "), 8, ":snwflg\t");
         write(w / "event/20100801.evt", t);
       },
       {"--from", "event\\20100801.evt", "--start", "2011 01 01", "--events", "1", "--plan"},
       2,
       "serigen: event\\20100801.evt:9: holds a TAB, which serigen never writes; the model reads columns, so write "
       "blanks"},
      {"byte-order mark in an event file",
       true,
       [](const fs::path& w) { write(w / "event/20100801.evt", "\xef\xbb\xbf" + read_file(w / "event/20100801.evt")); },
       {"--from", "event\\20100801.evt", "--start", "2011 01 01", "--events", "1", "--plan"},
       2,
       "serigen: event\\20100801.evt:1: begins with a byte-order mark, which serigen never writes; save the file "
       "without one"},
      {"60 KB event-file line",
       true,
       [](const fs::path& w) {
         // 60,000 x's go just before the CRLF that ends the :rainconvfactor line. The value stays
         // intact and the line only grows, so the report must quote it cut after 45 x's, beside
         // the line serigen would write.
         std::string t = read_file(w / "event/20100801.evt");
         t.insert(t.find("\r\n", t.find(":rainconvfactor")), std::string(60000, 'x'));
         write(w / "event/20100801.evt", t);
       },
       {"--from", "event\\20100801.evt", "--start", "2011 01 01", "--events", "1", "--plan"},
       2,
       "serigen: event\\20100801.evt:41: \":rainconvfactor                1.00" + std::string(45, 'x') +
           "...\" is not what serigen writes from these answers (\":rainconvfactor                1.00\")"},
      // Names the user gives are quoted escaped, and cut only past 200 bytes.
      {"escape sequence in a file name", false, nullptr, {"/nowhere/\x1b[31mx.toml"}, 2,
       "serigen: /nowhere/\\x1b[31mx.toml: no such file"},
      {"line end in the directory", false, nullptr, {"-C", "a\nb", "--plan"}, 2,
       "serigen: -C: cannot work in a\\x0ab: No such file or directory"},
      {"DEL in a name", false, nullptr, with_options(kEveryAnswer, {"--basin=gr\x7f"}), 2,
       "serigen: bad value for --basin: expected a name without \\ / : * ? \" < > | or control characters, not "
       "\"gr\\x7f\""},
      {"1000-byte --save-config name", true, nullptr, with_options(kEveryAnswer, {"--save-config=" + std::string(1000, 's')}),
       2, "serigen: open error (unit 97, file " + std::string(200, 's') + "...): File name too long"},
  };
  // Each case gets a directory of its own, so what one case leaves behind cannot change the next.
  for (const Case& c : cases) {
    fs::path work = fresh_directory("hostile");
    if (c.series) {
      RunOptions setup;
      setup.args = kEveryAnswer;
      // The seeding run must succeed, or the case would test a broken series rather than the
      // hostile input.
      ASSERT_EQ(run_binary(work, "", setup).status, 0) << c.label;
    }
    if (c.make) c.make(work);
    // Taken after `make`, so the comparison below catches only what the run itself creates,
    // changes or removes.
    const auto before = file_tree(work);
    RunOptions options;
    options.args = c.args;
    // Standard input is empty, so a run that reached an unanswered question would stop on end of
    // input instead of waiting.
    const BinaryRun run = run_binary(work, "", options);
    // The report is cut to 300 bytes, because a case that failed to shorten a 7 MB line would
    // otherwise flood the test log.
    EXPECT_EQ(run.status, c.status) << c.label << ": " << run.err.substr(0, 300);
    EXPECT_EQ(run.err, c.report + "\n") << c.label;
    EXPECT_EQ(file_tree(work), before) << c.label;
    fs::remove_all(work);
  }
}

// A link loop at an event path is named as a loop: event-file links are
// followed, so a loop is the cause.
TEST(HostileInputs, LinkLoopAtAnEventPathIsNamedAsALoop) {
  fs::path work = fresh_directory("loop");
  fs::create_directory(work / "event");
  // The two links point at each other inside the event directory. Following either one never
  // reaches a file, so opening the event path can only end in a loop.
  fs::create_symlink("loop", work / "event/20100615.evt");
  fs::create_symlink("20100615.evt", work / "event/loop");
  RunOptions options;
  options.args = kEveryAnswer;
  // The event directory and its links are made here, so the helper is not asked to provide one.
  options.event_dir = false;
  const BinaryRun run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "serigen: cannot open event\\20100615.evt: a loop of symbolic links\nprogram aborted in write_event\n");
  fs::remove_all(work);
}

// Directories that cannot be written, as a user who may not write them:
// each report names what cannot be written and the system's reason, and
// --plan, which writes nothing, works there.
TEST(HostileInputs, DirectoriesThatCannotBeWritten) {
  // Skipped rather than failed: permissions bind only a user other than the owner, which needs
  // root and setpriv.
  if (!can_run_as_nobody()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  const std::vector<std::string> answers = answer_options({"--events=2"});
  struct Case {
    std::string label;
    bool event_writable;
    std::vector<std::string> more;
    int status;
    // Each "{dir}" is replaced by the working directory before the report is compared.
    std::string report;  // {dir}: the working directory, as -C gives it
  };
  // From a scheduled task, say: no advice to run --plan, and with -C the
  // directory named as given.
  const std::vector<Case> cases = {
      {"working directory",
       true,
       {"--yes"},
       2,
       "serigen: cannot open evt_info.txt, the lock of this working directory: Permission denied; serigen writes in "
       "the working directory: run it where you may write, or make the directory writable\n"},
      {"working directory by -C",
       true,
       {"--yes", "-C", "{dir}"},
       2,
       "serigen: cannot open {dir}/evt_info.txt, the lock of the working directory {dir}: Permission denied; serigen "
       "writes in the working directory: run it where you may write, or make the directory writable\n"},
      {"event directory",
       false,
       {"--yes"},
       1,
       "serigen: the event directory event cannot be written (Permission denied); make it writable\n"},
      {"event directory by -C",
       false,
       {"--yes", "-C", "{dir}"},
       1,
       "serigen: the event directory {dir}/event cannot be written (Permission denied); make it writable\n"},
      {"--plan in both", false, {"--plan", "--quiet"}, 0, ""},
  };
  // Every occurrence is replaced, in each extra argument and in the expected report alike, so "-C
  // {dir}" and the report name the same path.
  const auto with_dir = [](std::string text, const fs::path& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir.string());
    return text;
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("read-only");
    fs::create_directory(work / "event");
    // 0755: the owner may write but the run's user may not, so the lock file evt_info.txt cannot
    // be created.
    fs::permissions(work, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Either 0777, or 0705, which leaves the event directory readable but not writable to the
    // run's user.
    fs::permissions(work / "event", c.event_writable
                                        ? fs::perms::all
                                        : fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    RunOptions options;
    options.args = answers;
    for (const std::string& arg : c.more) options.args.push_back(with_dir(arg, work));
    options.event_dir = false;
    options.as_nobody = true;
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, c.status) << c.label << run.err;
    EXPECT_EQ(run.err, with_dir(c.report, work)) << c.label;
    // The check holds in every case, --plan included: nothing reaches the event directory.
    EXPECT_TRUE(fs::is_empty(work / "event")) << c.label;
    fs::remove_all(work);
  }
}

// A run over the chain list that `make_list` leaves, and in `cost_kib` its
// peak memory less that of the same run over an empty list: what reading
// the list costs, not the size of the program (which the sanitizers make
// 40 MB).
BinaryRun run_over_list(const fs::path& work, const std::vector<std::string>& args,
                        const std::function<void(const fs::path&)>& make_list, long& cost_kib) {
  // Held for the whole function, so both measured runs below happen while it exists.
  const FreedMemoryNotKept measured;
  RunOptions options;
  options.args = args;
  options.event_dir = false;
  options.measure_memory = true;
  options.timeout_seconds = 300;  // slow under the sanitizers on a busy machine
  // The baseline run sees an empty list, so its peak is the program's own size under the same
  // options.
  write(work / "event/events_to_follow.txt", "");
  const long empty = run_binary(work, "", options).peak_kib;
  make_list(work / "event/events_to_follow.txt");
  const BinaryRun run = run_binary(work, "", options);
  // For example, a baseline peak of 40,000 KiB and a peak of 40,500 KiB with the list give a cost
  // of 500 KiB.
  cost_kib = run.peak_kib - empty;
  return run;
}

// A chain list larger than any series serigen writes (here 100 GB, sparse)
// is refused by its size before a line of it is read: the readers of the
// series stop with one line; a run that only compares the old list for its
// shrink warning says it cannot and goes on.
TEST(HostileInputs, AChainListTooLargeForAnySeries) {
  // 100 << 30, that is 100 × 1,073,741,824 = 107,374,182,400 bytes, the size given to the list
  // below.
  const std::string size = "107374182400";
  const std::string too_large = "event\\events_to_follow.txt is too large for a chain list: " + size +
                                " bytes, where the list of the longest series serigen writes has 8100000";
  const std::string not_compared =
      "serigen: warning: event\\events_to_follow.txt is too large to compare with the "
      "list of this series (" +
      size + " bytes); the run goes on\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The four readers of the series stop with status 1. The two runs that only compare the old list
  // for their shrink warning warn and still end with 0.
  const std::vector<Case> cases = {
      {{"--extend", "1", "--yes"}, 1, "serigen: --extend: " + too_large + "\n"},
      {{"--until", "now", "--yes"}, 1, "serigen: --until: " + too_large + "\n"},
      {{"--inputs", "--quiet"}, 1, "serigen: --inputs: " + too_large + "\n"},
      {{"--check", "--quiet"}, 1, "serigen: --check: " + too_large + "\n"},
      {answer_options({"--plan", "--quiet"}), 0, not_compared},
      {answer_options({"--yes", "--quiet"}), 0, not_compared},
  };
  for (const Case& c : cases) {
    const fs::path work = fresh_directory("huge-list");
    fs::create_directory(work / "event");
    long cost = 0;
    const BinaryRun run = run_over_list(
        work, c.args, [](const fs::path& list) { fs::resize_file(list, 100ull << 30); }, cost);
    EXPECT_EQ(run.status, c.status) << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
    // A 2 MiB bound, far below any buffer a reader would need to hold a meaningful share of the
    // file.
    EXPECT_LT(cost, 2 * 1024) << "KiB, " << c.args[0];
    fs::remove_all(work);
  }
}

// Lists as large as a list may be, of lines no series has: each reader
// keeps to a line at a time, whatever the list's size.
TEST(HostileInputs, ALargeListOfStrangeLinesIsReadInBoundedMemory) {
  // Two 8,000,000-byte lists: one with no line end at all, and one of 21-byte lines. 380,952 lines
  // come to 7,999,992 bytes, so the loop adds one more, giving 380,953 lines and 8,000,013 bytes.
  const std::vector<std::string> lists = {std::string(8'000'000, 'x'), [] {
                                            std::string list;
                                            while (list.size() < 8'000'000) list += " event\\20100615.evt\r\n";
                                            return list;
                                          }()};
  for (const std::string& list : lists) {
    // The three readers of the list: the check, --extend and --inputs.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--check", "--quiet"}, {"--extend", "1", "--yes"}, {"--inputs", "--json"}}) {
      const fs::path work = fresh_directory("strange-list");
      RunOptions setup;
      setup.args = answer_options({"--events=1", "--yes"});
      // A one-event series is written first, and its list is then replaced by the strange one.
      ASSERT_EQ(run_binary(work, "", setup).status, 0);
      long cost = 0;
      const BinaryRun run = run_over_list(
          work, args, [&](const fs::path& path) { write(path, list); }, cost);
      // Neither list is a valid series, so every reader must fail; only the memory bound says how
      // it failed.
      EXPECT_NE(run.status, 0) << args[0];
      // Less than the 8 MB list itself, which a reader that held it would
      // take and more: the check's records of the 381,000 events that name
      // one file are 1.5 MB (5 MB under the sanitizers).
      EXPECT_LT(cost, 8 * 1024) << "KiB, " << args[0] << ": " << run.err.substr(0, 200);
      fs::remove_all(work);
    }
  }
}

}  // namespace
}  // namespace serigen::test
