// --inputs and --json: the data files that a series names, and the plan
// as JSON, read back with the same library and held against a directory
// the test made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

// A CaPA series with snow and evaporation, so that their data files are named.
std::vector<std::string> capa_series(const std::vector<std::string>& more) {
  return with_options(answer_options({"--designation=CaPA", "--snow=y", "--snow-factor=1", "--evaporation=y"}), more);
}

BinaryRun run_with(const fs::path& work, std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  options.event_dir = !fs::exists(work / "event");
  return run_binary(work, "", options);
}

// A regular file, or a link to one, as the test sees it.
bool there(const fs::path& work, std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return fs::is_regular_file(work / path);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Five monthly events over basin gr10k with legacy names, and a directory
// fetched part-way: three of the basin's four files; the rain file of the
// first event, a directory, a dangling link and a FIFO in place of the
// next three, none for the last; no other data file.
const std::vector<std::string> kFiveEvents = answer_options({"--events=5"});

fs::path half_fetched(const std::string& label) {
  fs::path work = fresh_directory(label);
  fs::create_directories(work / "basin");
  fs::create_directories(work / "radcl/20100701_met.r2c");
  for (const char* f : {"basin/gr10k_par.csv", "basin/gr10k_ch_par.r2c", "basin/gr10k.pdl", "radcl/20100615_met.r2c"}) {
    std::ofstream(work / f) << "x";
  }
  fs::create_symlink("nowhere", work / "radcl/20100801_met.r2c");
  EXPECT_EQ(::mkfifo((work / "radcl/20100901_met.r2c").c_str(), 0644), 0);
  return work;
}

// Each keyword's line says how many of its files are there and which are
// missing, why where it is not that nothing is there; a file that every
// event names counts once, and so it does in the totals.
TEST(Inputs, EachKeywordSaysWhatIsThereAndWhatIsMissing) {
  fs::path work = half_fetched("inputs-lines");
  const BinaryRun run = run_with(work, with_options(kFiveEvents, {"--inputs"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Normal ending\n");
  for (const std::string line : {
           R"( :basinfilename                basin\  there 0 of 1  missing 1: basin\gr10k_shd.r2c)",
           R"( :parfilename                  basin\  there 1 of 1)",
           R"( :griddedrainfile              radcl\  there 1 of 5  missing 4: radcl\20100701_met.r2c (a directory), )"
           R"(radcl\20100801_met.r2c (a dangling link), radcl\20100901_met.r2c (cannot be read: not a regular file) )"
           R"(and 1 more)",
           R"( :griddedtemperaturefile       tempr\  there 0 of 5  missing 5: tempr\20100615_tem.r2c, )"
           R"(tempr\20100701_tem.r2c, tempr\20100801_tem.r2c and 2 more)",
           // The basin's 4 files and 32 a month.
           R"( there 4 of the 164 data files named; missing 160)",
       }) {
    EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos) << line << "\nin\n" << run.out;
  }
  fs::remove_all(work);
}

// --missing: the path of every data file that is not there, once, relative
// to the -C directory with the system's separator, and nothing else; it
// asks nothing.
TEST(Inputs, MissingPrintsEachMissingPathOnceAndNothingElse) {
  fs::path work = half_fetched("inputs-missing");
  RunOptions options;
  options.args = with_options(kFiveEvents, {"-C", work.filename().string(), "--missing"});
  options.event_dir = false;
  fs::create_directory(work / "event");
  BinaryRun run = run_binary(work.parent_path(), "", options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "Normal ending\n");
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 160u);
  EXPECT_EQ(lines[0], "basin/gr10k_shd.r2c");
  EXPECT_EQ(lines[1], "moist/20100615_psm.pt2");
  EXPECT_EQ(lines.back(), "lkage/20101001_lkg.r2c");
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
  for (const std::string& line : lines) EXPECT_FALSE(there(work, line)) << line;
  for (const char* named : {"radcl/20100701_met.r2c", "radcl/20100801_met.r2c", "radcl/20100901_met.r2c"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), named), lines.end()) << named;
  }

  options.args = with_options(kFiveEvents, {"-C", work.filename().string(), "--missing", "--designation="});
  options.args.erase(std::find(options.args.begin(), options.args.end(), "--designation="));
  run = run_binary(work.parent_path(), "", options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "serigen: --missing asks nothing, and the answer to \"enter special event class designation\" is not "
            "given; give --designation NAME, or designation = \"NAME\" in the answer file\n");
  fs::remove_all(work);
}

// --json says why each missing file is missing, and per keyword how many
// distinct files it names, as the text does.
TEST(Inputs, JsonSaysWhyEachFileIsMissing) {
  fs::path work = half_fetched("inputs-json-reasons");
  const BinaryRun run = run_with(work, with_options(kFiveEvents, {"--inputs", "--json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::ordered_json::parse(run.out);
  // Written a piece at a time, the document is the one a whole dump gives.
  EXPECT_EQ(doc.dump(2) + "\n", run.out);
  std::vector<std::string> fields;
  for (const auto& [key, value] : doc.items()) fields.push_back(key);
  EXPECT_EQ(fields, (std::vector<std::string>{"version", "events", "chain_list", "inputs", "unreadable_directories",
                                              "keywords"}));
  ASSERT_EQ(doc["inputs"].size(), 5u);
  const std::vector<nlohmann::ordered_json> expected = {
      {{"keyword", ":griddedrainfile"}, {"file", "radcl\\20100615_met.r2c"}, {"there", true}},
      {{"keyword", ":griddedrainfile"}, {"file", "radcl\\20100701_met.r2c"}, {"there", false}, {"reason", "directory"}},
      {{"keyword", ":griddedrainfile"},
       {"file", "radcl\\20100801_met.r2c"},
       {"there", false},
       {"reason", "dangling_link"}},
      {{"keyword", ":griddedrainfile"},
       {"file", "radcl\\20100901_met.r2c"},
       {"there", false},
       {"reason", "unreadable"},
       {"error", "not a regular file"}},
      {{"keyword", ":griddedrainfile"}, {"file", "radcl\\20101001_met.r2c"}, {"there", false}, {"reason", "absent"}},
  };
  for (std::size_t e = 0; e < expected.size(); ++e) {
    bool found = false;
    for (const auto& file : doc["inputs"][e]["files"]) {
      if (file["keyword"] != ":griddedrainfile") continue;
      found = true;
      EXPECT_EQ(file, expected[e]) << "event " << e + 1;
    }
    EXPECT_TRUE(found) << "event " << e + 1;
  }
  EXPECT_EQ(doc["keywords"][0],
            nlohmann::ordered_json(
                {{"keyword", ":basinfilename"}, {"directory", "basin\\"}, {"named", 1}, {"there", 0}, {"missing", 1}}));
  EXPECT_EQ(doc["keywords"].size(), 36u);

  // A write that fails part-way through the document is a write error.
  RunOptions full;
  full.args = with_options(kFiveEvents, {"--events=40", "--inputs", "--json"});
  full.event_dir = false;
  full.stdout_to_dev_full = true;
  const BinaryRun failed = run_binary(work, "", full);
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(failed.err, "serigen: write error (unit 6, file console output): No space left on device\n");
  fs::remove_all(work);
}

// As a user who may not read them: a file that cannot be read, and a data
// directory that cannot be searched, are named with the system's reason.
TEST(Inputs, FilesThatCannotBeReadAreNamedWithTheReason) {
  if (!can_run_as_nobody()) GTEST_SKIP() << "needs root and setpriv to run as another user";
  fs::path work = half_fetched("inputs-unreadable");
  fs::permissions(work, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::create_directories(work / "hrlgp");
  fs::create_directories(work / "tempr");
  std::ofstream(work / "hrlgp/20100615_met.r2c") << "x";
  std::ofstream(work / "tempr/20100615_tem.r2c") << "x";
  fs::permissions(work / "hrlgp/20100615_met.r2c", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(work / "tempr", fs::perms::owner_all | fs::perms::others_read);
  fs::create_directory(work / "event");
  RunOptions options;
  options.args = with_options(kFiveEvents, {"--inputs"});
  options.event_dir = false;
  options.as_nobody = true;
  BinaryRun run = run_binary(work, "", options);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "serigen: warning: the data directory tempr cannot be searched; its files count as missing\n"
            "Normal ending\n");
  for (const std::string line : {
           R"( :griddedHourlyPrecip          hrlgp\  there 0 of 5  missing 5: hrlgp\20100615_met.r2c (cannot be )"
           R"(read: Permission denied), hrlgp\20100701_met.r2c, hrlgp\20100801_met.r2c and 2 more)",
           R"( :griddedtemperaturefile       tempr\  there 0 of 5  missing 5: tempr\20100615_tem.r2c (cannot be )"
           R"(read: Permission denied), tempr\20100701_tem.r2c (cannot be read: Permission denied), )"
           R"(tempr\20100801_tem.r2c (cannot be read: Permission denied) and 2 more)",
       }) {
    EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos) << line << "\nin\n" << run.out;
  }
  options.args = with_options(kFiveEvents, {"--inputs", "--json"});
  run = run_binary(work, "", options);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(doc["unreadable_directories"], nlohmann::ordered_json({"tempr"}));
  fs::remove_all(work);
}

TEST(Inputs, JsonHoldsWhatTheDirectoryHolds) {
  fs::path work = fresh_directory("inputs-json");
  ASSERT_EQ(run_with(work, capa_series({"--events=4", "--yes"})).status, 0);
  // Some data files there, a directory and a dangling link where files
  // should be, a data directory missing altogether.
  fs::create_directories(work / "basin");
  fs::create_directories(work / "radcl");
  fs::create_directories(work / "tempr/20100701_CaPA_tmp.r2c");
  std::ofstream(work / "basin/gr10k_shd.r2c") << "x";
  std::ofstream(work / "radcl/20100615_CaPA_pcp.r2c") << "x";
  std::ofstream(work / "radcl/20100801_CaPA_pcp.r2c") << "x";
  fs::create_symlink("nowhere", work / "tempr/20100615_CaPA_tmp.r2c");
  fs::create_symlink("../radcl/20100801_CaPA_pcp.r2c", work / "tempr/20100801_CaPA_tmp.r2c");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--inputs", "--json"}, capa_series({"--events=4", "--inputs", "--json"})}) {
    const BinaryRun run = run_with(work, args);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::ordered_json::parse(run.out);
    EXPECT_EQ(doc.dump(2) + "\n", run.out);
    EXPECT_EQ(doc.begin().key(), "version");
    EXPECT_EQ(doc["version"], 1);
    ASSERT_EQ(doc["events"].size(), 4u);
    EXPECT_EQ(doc["events"][1]["start"], "2010-07-01T00:00");
    EXPECT_EQ(doc["events"][1]["event_file"], "event\\20100701_CaPA.evt");
    EXPECT_EQ(doc["events"][1]["now"], "file");
    EXPECT_EQ(doc["chain_list"]["now"].size(), 4u);
    ASSERT_EQ(doc["inputs"].size(), 4u);
    int files = 0;
    int present = 0;
    for (const auto& event : doc["inputs"]) {
      for (const auto& file : event["files"]) {
        ++files;
        present += file["there"].get<bool>();
        EXPECT_EQ(file["there"].get<bool>(), there(work, file["file"])) << file["file"];
      }
    }
    EXPECT_EQ(files, 4 * 36);
    EXPECT_EQ(present, 4 + 2 + 1);  // the shd file for each event, two rain files, the linked temperature file
  }
  fs::remove_all(work);
}

// --plan --json with --extend shows the new events, and the chain list now
// and after; --json asks nothing; --json alone is a usage error.
TEST(Inputs, PlanAsJsonAndWhatJsonRefuses) {
  fs::path work = fresh_directory("plan-json");
  ASSERT_EQ(run_with(work, capa_series({"--events=2", "--yes"})).status, 0);
  BinaryRun run = run_with(work, {"--extend", "2", "--plan", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto doc = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(doc.dump(2) + "\n", run.out);
  ASSERT_EQ(doc["events"].size(), 2u);
  EXPECT_EQ(doc["events"][0]["number"], 3);
  EXPECT_EQ(doc["events"][0]["now"], "absent");
  EXPECT_EQ(doc["chain_list"]["now"].size(), 2u);
  EXPECT_EQ(doc["chain_list"]["after"].size(), 4u);
  EXPECT_FALSE(doc.contains("inputs"));
  // --inputs with --extend looks at the whole series, new events included.
  run = run_with(work, {"--extend", "2", "--inputs", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto grown = nlohmann::ordered_json::parse(run.out);
  ASSERT_EQ(grown["inputs"].size(), 4u);
  EXPECT_EQ(grown["inputs"][3]["files"][22]["file"], "radcl\\20100901_CaPA_pcp.r2c");
  // Arrays left empty close as a whole dump closes them.
  run = run_with(work, capa_series({"--events=0", "--plan", "--json"}));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto empty = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(empty.dump(2) + "\n", run.out);
  EXPECT_TRUE(empty["events"].empty());
  EXPECT_EQ(empty["chain_list"]["now"].size(), 2u);

  run = run_with(work, {"--plan", "--json", "--events=1"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "serigen: --json asks nothing, and the answer to \"enter special event class designation\" is not given; "
            "give --designation NAME, or designation = \"NAME\" in the answer file\n");
  run = run_with(work, {"--json"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "serigen: --json goes with --plan, --inputs or --check; see serigen --help\n");
  fs::remove_all(work);
}

// Memory flat in the length of the series, for every way of looking at
// it: a run over 20,000 events peaks within 2 MB of one over 2,000.
class FlatMemory : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(FlatMemory, TwentyThousandEventsTakeNoMoreThanTwoThousand) {
  // The sanitizers hold freed memory back for later checks; here they hold
  // none, so that the peak is what the run itself keeps.
  const char* before = std::getenv("ASAN_OPTIONS");
  const std::string kept = before != nullptr ? before : "";
  ::setenv("ASAN_OPTIONS", (kept + (kept.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(), 1);
  long peak[2] = {};
  const int events[2] = {2000, 20000};
  for (int i = 0; i < 2; ++i) {
    fs::path work = fresh_directory("flat-memory");
    // An old list of as many lines, as long as a list line may be, which
    // --plan reads and compares with its own.
    fs::create_directories(work / "event");
    std::ofstream list(work / "event/events_to_follow.txt", std::ios::binary);
    for (int e = 0; e < events[i]; ++e) {
      const std::string number = std::to_string(100000 + e);
      list << " event\\" << number << std::string(72 - 6 - number.size() - 4, 'x') << ".evt\r\n";
    }
    list.close();
    RunOptions options;
    options.event_dir = false;
    options.args = with_options(answer_options({"--events=" + std::to_string(events[i])}), GetParam());
    options.measure_memory = true;
    options.stdout_discarded = true;
    options.timeout_seconds = 300;  // long series, slow under the sanitizers on a busy machine
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, 0) << run.err;
    peak[i] = run.peak_kib;
    fs::remove_all(work);
  }
  before != nullptr ? ::setenv("ASAN_OPTIONS", before, 1) : ::unsetenv("ASAN_OPTIONS");
  EXPECT_GT(peak[0], 0);
  EXPECT_LE(peak[1] - peak[0], 2048) << "KiB: " << peak[0] << " for 2,000 events, " << peak[1] << " for 20,000";
}

INSTANTIATE_TEST_SUITE_P(Modes, FlatMemory,
                         testing::Values(std::vector<std::string>{"--plan", "--json"},
                                         std::vector<std::string>{"--inputs"},
                                         std::vector<std::string>{"--inputs", "--json"},
                                         std::vector<std::string>{"--inputs", "--grid"},
                                         std::vector<std::string>{"--missing"}));

}  // namespace
}  // namespace serigen::test
