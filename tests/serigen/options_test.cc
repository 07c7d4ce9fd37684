// The option table: every row reaches --help and every completion script.
#include "serigen/options.h"

#include <gtest/gtest.h>

#include "serigen/command_line.h"
#include "serigen/questions.h"

namespace serigen {
namespace {

// Builds the list of spellings every completion script must offer: each option row's long name,
// its short name when it has one, and a "--key" option for each question, since any question's
// answer can also be given as an option.
std::vector<std::string> every_name() {
  std::vector<std::string> names;
  for (const OptionRow& row : kOptions) {
    names.emplace_back(row.name);
    if (!row.short_name.empty()) names.emplace_back(row.short_name);
  }
  for (const Question& q : kQuestions) names.push_back("--" + std::string(q.key));
  return names;
}

TEST(OptionTable, EveryRowIsInTheHelpAndEveryCompletionScript) {
  const char* const help_args[] = {"serigen", "--help"};
  const CommandLine help = parse_command_line(2, help_args);
  // Asking for --help makes parse_command_line return the help as text with print_only set, so the
  // rows can be searched in it without running the program.
  ASSERT_TRUE(help.print_only);
  for (const OptionRow& row : kOptions) {
    EXPECT_NE(help.text.find(std::string(row.name)), std::string::npos) << row.name;
    // Only the first 30 characters of a row's help are looked for, so the help may be wrapped
    // after that point in --help and still be found.
    EXPECT_NE(help.text.find(std::string(row.help.substr(0, 30))), std::string::npos) << row.name;
  }
  for (std::string_view shell : kShells) {
    const std::string script = completion_script(shell, completed_options());
    for (const std::string& name : every_name()) {
      // fish names an option by -l long or -s short.
      const std::string token = shell != "fish" ? name : name.starts_with("--") ? "-l " + name.substr(2)
                                                                                 : "-s " + name.substr(1);
      // For fish, "--basin" is looked for as "-l basin" and "-C" as "-s C"; in the other shells
      // the name is looked for as written.
      EXPECT_NE(script.find(token), std::string::npos) << shell << ": " << name;
    }
  }
}

}  // namespace
}  // namespace serigen
