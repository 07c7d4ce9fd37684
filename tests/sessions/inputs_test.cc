// --inputs and --json: the data files that a series names, and the plan
// as JSON, read back with the same library and held against a directory
// the test made.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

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

}  // namespace
}  // namespace serigen::test
