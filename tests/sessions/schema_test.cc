// The answer file's schema and serigen agree both ways, where a schema can
// say it: what serigen takes validates, and what it refuses does not, by a
// real validator. (Every answer file --save-config writes in the session
// tests, and every JSON document they print, is validated as it is made:
// see run_binary.)
#include <gtest/gtest.h>

#include <fstream>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(SERIGEN_TEST_DATA) / ".." / "examples" / "gr10k_monthly.toml";

// The example answer file with some keys' lines replaced or added; a change
// with an empty value removes the key.
std::string example_with(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string text = read_file(kExample);
  for (const auto& [key, value] : changes) {
    const std::size_t at = text.find("\n" + key + " = ");
    if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
    if (!value.empty()) text += key + " = " + value + "\n";
  }
  return text;
}

TEST(Schema, AnswerFilesSerigenTakesAndRefusesAreSoByTheSchema) {
  struct Case {
    std::string label;
    std::vector<std::pair<std::string, std::string>> changes;
    bool taken;
  };
  const std::vector<Case> cases = {
      {"the example", {}, true},
      {"what a person writes", {{"snow", "true"}, {"events", "\"+3\""}, {"months", "\"12\""}, {"rate", "\"2.50\""},
        {"start", "2010-06-15T06:00:00"}, {"designation", "\"CaPA\""}, {"ice", "\"\""}}, true},
      {"a TOML date", {{"start", "2010-06-15"}}, true},
      {"a designation with a blank, quoted", {{"designation", "\"''Ca PA''\""}}, true},
      {"no snow and no factor", {{"snow", "\"n\""}, {"snow-factor", ""}}, true},
      {"an unknown key", {{"report_step", "1"}}, false},
      {"a text for a number", {{"events", "\"three\""}}, false},
      {"months 6", {{"months", "6"}}, false},
      {"months \"6\"", {{"months", "\"6\""}}, false},
      {"a y/n answer maybe", {{"snow", "\"maybe\""}}, false},
      {"a y/n answer Y", {{"wetland", "\"Y\""}}, false},
      {"a snow factor without snow", {{"snow", "\"n\""}}, false},
      {"a rate without disaggregation", {{"disaggregate", "false"}}, false},
      {"a report step of 0", {{"report-step", "0"}}, false},
      {"a rate too large for its field", {{"rate", "100"}}, false},
      {"a basin name with a blank", {{"basin", "\"gr 10k\""}}, false},
      {"a basin name of nine letters", {{"basin", "\"gr10kgr10\""}}, false},
      {"a designation that begins with na", {{"designation", "\"narr\""}}, false},
      {"a slash in a designation", {{"designation", "\"Ca/PA\""}}, false},
      {"month 13", {{"start", "\"2010 13 01 00\""}}, false},
      {"a time off the hour", {{"start", "2010-06-15T06:30:00"}}, false},
      {"a start with more after it", {{"start", "\"2010 06 15 00 x\""}}, false},
  };
  for (const Case& c : cases) {
    fs::path work = fresh_directory("schema");
    std::ofstream(work / "run.toml", std::ios::binary) << example_with(c.changes);
    RunOptions options;
    options.args = {"--config", "run.toml", "--plan", "--quiet"};
    const BinaryRun run = run_binary(work, "", options);
    EXPECT_EQ(run.status, c.taken ? 0 : 2) << c.label << ": " << run.err;
    EXPECT_EQ(run.err.find("end-of-file"), std::string::npos) << c.label << ": " << run.err;
    EXPECT_EQ(schema_verdict("answers", {work / "run.toml"}, !c.taken), "") << c.label;
    fs::remove_all(work);
  }
}

// An answer file that --save-config writes names the schema installed
// beside the serigen that wrote it, for an editor; a build tree has none.
TEST(Schema, SavedAnswerFilesNameTheInstalledSchema) {
  const fs::path prefix = fresh_directory("pre fix");
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "serigen" / "schema");
  fs::copy_file(SERIGEN_BINARY, prefix / "bin" / "serigen");
  fs::copy_file(fs::path(SERIGEN_TEST_DATA) / ".." / "schema" / "answers.json",
                prefix / "share" / "serigen" / "schema" / "answers.json");
  const fs::path work = fresh_directory("saved");
  fs::create_directory(work / "event");
  std::string command = "cd '" + work.string() + "' && '" + (prefix / "bin" / "serigen").string() + "'";
  for (const std::string& a : answer_options({"--save-config=run.toml", "--plan", "--quiet"})) command += " '" + a + "'";
  ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0);
  const std::string saved = read_file(work / "run.toml");
  EXPECT_EQ(saved.substr(0, saved.find('\n') + 1),
            "#:schema file://" + (prefix / "share").string().replace(prefix.string().find("pre fix"), 7, "pre%20fix") +
                "/serigen/schema/answers.json\r\n");
  EXPECT_EQ(schema_verdict("answers", {work / "run.toml"}), "");
  RunOptions again;
  again.args = {"--config", "run.toml", "--plan", "--quiet"};
  EXPECT_EQ(run_binary(work, "", again).status, 0);
  RunOptions build_tree;
  build_tree.args = answer_options({"--save-config=tree.toml", "--plan", "--quiet"});
  ASSERT_EQ(run_binary(work, "", build_tree).status, 0);
  EXPECT_TRUE(read_file(work / "tree.toml").starts_with("# serigen ")) << read_file(work / "tree.toml");
  fs::remove_all(prefix);
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
