#include "serigen/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <vector>

#include "format/file_unit.h"
#include "serigen/answer_file.h"
#include "serigen/answer_rules.h"
#include "serigen/questionnaire.h"

#ifndef SERIGEN_VERSION
#define SERIGEN_VERSION "0.0.0"
#endif

namespace serigen {

namespace {

constexpr const char* kDescription =
    "serigen writes a series of event files for a distributed hydrological model:\n"
    "one 99-line event file per month or year under event\\, and the chain list\n"
    "event\\events_to_follow.txt. It asks for every answer not given as an option\n"
    "or in an answer file (--config), in the order of the options below.";

constexpr const char* kFooter =
    "Answers on standard input (serigen < answers.txt) are the lines typed at\n"
    "the questions, one per line, in the order above, each question asked only\n"
    "when no option answers it, then two empty lines for the two pauses.\n"
    "A y/n answer is y or n in its first column (yes, no) or an empty line for\n"
    "no. The start is yyyy mm dd hh, or 3 or 4 numbers (2010 6 15 0); it must\n"
    "be a real date from year 1000, and the last event must begin by 9999.\n"
    "Names may not hold \\ / : * ? \" < > | or control characters. From a file\n"
    "or a pipe the run stops at an answer it does not take; at a terminal it\n"
    "says why and asks again. serigen --save-config FILE writes the answers of\n"
    "a run as an answer file; serigen --config FILE --yes repeats the run.\n"
    "\n"
    "Exit status:\n"
    "  0  normal ending\n"
    "  1  a failure stop: a refused answer, months per event other than 1 or\n"
    "     12, a start month outside 1 to 12, no event directory, another run\n"
    "     in the directory, --no-clobber over existing event files, an event\n"
    "     file that cannot be opened\n"
    "  2  an input/output error (an answer that cannot be read, end of the\n"
    "     answers, a failed write) or a bad command line";

// -C DIR, -CDIR, --directory DIR, --directory=DIR: changes directory before
// anything else is read.
void change_directory_first(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string dir;
    if (arg == "--") return;
    if ((arg == "-C" || arg == "--directory") && i + 1 < argc) {
      dir = argv[i + 1];
    } else if (arg.starts_with("--directory=")) {
      dir = arg.substr(12);
    } else if (arg.starts_with("-C") && arg.size() > 2) {
      dir = arg.substr(2);
    } else {
      continue;
    }
    std::error_code ec;
    std::filesystem::current_path(native_path(dir), ec);
    if (ec) throw UsageError{"serigen: -C: cannot work in " + dir + ": " + ec.message()};
    return;
  }
}

// One line, whatever CLI11 says.
std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  change_directory_first(argc, argv);
  CommandLine result;
  RunOptions& options = result.options;
  CLI::App app{kDescription, "serigen"};
  app.footer(kFooter);
  app.set_help_flag("-h,--help", "show this help and end");
  app.set_version_flag("--version", "serigen " SERIGEN_VERSION, "show the version and end");
  std::string config_file;
  app.add_option("--config", config_file, "take answers from this answer file (TOML, keys as the options)")
      ->type_name("FILE");
  std::string directory;
  app.add_option("-C,--directory", directory, "work in DIR, as if started there")
      ->type_name("DIR");
  app.add_option("--save-config", options.save_config, "write the answers of this run to FILE as an answer file")
      ->type_name("FILE");
  app.add_flag("--yes", options.yes, "show the overwrite warning without pausing");
  app.add_flag("--no-clobber", options.no_clobber, "refuse to start when an event file of the series exists")
      ;
  app.add_flag("--plan", options.plan, "show the series and what is there now; write nothing");
  std::array<std::string, kQuestionCount> texts;
  std::array<CLI::Option*, kQuestionCount> answer_options{};
  for (const Question& q : kQuestions) {
    std::string help(q.help);
    if (q.kind == AnswerKind::YesNo) help += ": y, n, or empty for no answer";
    answer_options[index_of(q)] =
        app.add_option("--" + std::string(q.key), texts[index_of(q)], help)->type_name(std::string(q.value_name));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.print_only = true;
    result.text = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.print_only = true;
    result.text = std::string(e.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    throw UsageError{"serigen: " + one_line(e.what()) + "; see serigen --help"};
  }
  for (const Question& q : kQuestions) {
    if (answer_options[index_of(q)]->count() == 0) continue;
    const std::string name = "--" + std::string(q.key);
    try {
      options.given[index_of(q)] = GivenAnswer{read_given_answer(q, texts[index_of(q)]), name, ""};
    } catch (const Refusal& r) {
      throw bad_value("", name, r.accepted, r.answer);
    }
  }
  if (!config_file.empty()) options.given = read_answer_file(config_file, std::move(options.given));
  check_given_answers(options.given);
  return result;
}

}  // namespace serigen
