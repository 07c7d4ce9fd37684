// Shell completion made from the options: bash's own completion is run on
// the script, zsh's and fish's scripts are checked by those shells where
// they are installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

std::string script_of(const std::string& shell) {
  fs::path work = fresh_directory("completions");
  RunOptions options;
  options.args = {"--completions", shell};
  const BinaryRun run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 0) << run.err;
  fs::remove_all(work);
  return run.out;
}

// The output of a shell command.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    ::pclose(p);
  }
  return out;
}

bool installed(const std::string& shell) { return std::system(("command -v " + shell + " > /dev/null").c_str()) == 0; }

TEST(Completions, BashOffersOptionsAndValues) {
  fs::path work = fresh_directory("bash-completion");
  std::ofstream(work / "serigen.bash") << script_of("bash");
  std::ofstream(work / "run.toml") << "events = 3\n";
  struct Case {
    std::string words;  // the command line, the last word being completed
    std::string offered;
  };
  const std::vector<Case> cases = {
      {"serigen --ev", "--events --evaporation"}, {"serigen --snow ''", "y n"},        {"serigen --months ''", "1 12"},
      {"serigen --config ru", "run.toml"},        {"serigen --comp", "--completions"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output_of("cd '" + work.string() + "' && bash -c \"source serigen.bash; COMP_WORDS=(" + c.words +
                        "); COMP_CWORD=\\$((\\${#COMP_WORDS[@]} - 1)); _serigen; echo \\${COMPREPLY[*]}\""),
              c.offered + "\n")
        << c.words;
  }
  fs::remove_all(work);
}

TEST(Completions, OtherShellsReadTheirScripts) {
  fs::path work = fresh_directory("other-completion");
  std::ofstream(work / "_serigen") << script_of("zsh");
  std::ofstream(work / "serigen.fish") << script_of("fish");
  const std::string powershell = script_of("powershell");
  EXPECT_NE(powershell.find("'--snow' = @('y', 'n')"), std::string::npos);
  EXPECT_NE(powershell.find("'--months' = @('1', '12')"), std::string::npos);
  if (installed("zsh")) {
    EXPECT_EQ(std::system(("zsh -n '" + (work / "_serigen").string() + "'").c_str()), 0);
  }
  if (installed("fish")) {
    EXPECT_EQ(std::system(("fish -n '" + (work / "serigen.fish").string() + "'").c_str()), 0);
    EXPECT_EQ(output_of("fish -c \"source '" + (work / "serigen.fish").string() +
                        "'; complete -C 'serigen --snow '\" | cut -f1 | sort | tr '\\n' ' '"),
              "n y ");
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
