// The command line: options made from the question table, answer-file
// arguments, --from and --extend, and the help text.
#include "serigen/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <vector>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "serigen/answer_file.h"
#include "serigen/answer_rules.h"
#include "serigen/completions.h"
#include "serigen/nearest.h"
#include "serigen/own_files.h"
#include "serigen/questionnaire.h"
#include "serigen/read_back.h"

// An event file in the examples of the help, in the form the platform's
// shell keeps: serigen takes either separator.
#ifdef _WIN32
#define kExampleEventFile "event\\20101201.evt"
#else
#define kExampleEventFile "event/20101201.evt"
#endif

#ifndef SERIGEN_VERSION
#define SERIGEN_VERSION "0.0.0"
#endif

namespace serigen {

namespace {

constexpr const char* kDescription =
    "serigen writes a series of event files for a distributed hydrological model:\n"
    "one 99-line event file per month or year under event\\, and the chain list\n"
    "event\\events_to_follow.txt. Run it in the model's working directory. It asks\n"
    "every question not answered by an option or an answer file.";

// The help's closing text: how answers come in, with a complete answer file
// made from the examples of the question table.
std::string help_footer() {
  std::string example = answer_file_text(example_answers());
  std::string indented = "  ";
  for (std::size_t i = 0; i < example.size(); ++i) {
    if (example[i] == '\r') continue;
    indented += example[i];
    if (example[i] == '\n' && i + 1 < example.size()) indented += "  ";
  }
  return "FILE holds the answers: an answer file (TOML) when its name ends in .toml,\n"
         "otherwise the lines typed at the questions, one per line, in the order of\n"
         "the options above, then two empty lines for the two pauses; - is\n"
         "standard input. Each question answered by an option or an answer file is\n"
         "not asked.\n"
         "\n"
         "An answer file has one key per question, the long option without its\n"
         "dashes; a key left out is asked. A complete one, for three monthly events\n"
         "from 2010 06 15 00 (serigen --save-config FILE writes one from a run):\n"
         "\n" +
         indented +
         "\n"
         "Names are texts in quotes of at most 8 bytes (the basin's without blanks),\n"
         "without \\ / : * ? \" < > | or control characters; numbers may be in quotes\n"
         "or not; a y/n answer is \"y\", \"n\", \"\" (no answer), true or false; the\n"
         "start is \"yyyy mm dd hh\", \"2010 6 15\" or a TOML date (2010-06-15, or\n"
         "2010-06-15T06:00:00). The last event must begin by the year 9999.\n"
         "At a terminal serigen says why an answer is not taken and asks again; from\n"
         "a file or a pipe it stops at an answer it does not take. At a pause, Enter,\n"
         "y or yes goes on, n or no stops with nothing written, and another line is\n"
         "run as a command.\n"
         "\n"
         "A series grows with serigen --extend N, run in its working directory: N\n"
         "more events after the last one that event\\events_to_follow.txt names, with\n"
         "the answers read back from that event file; the chain list then names the\n"
         "whole series. A scheduled task that adds each month's event runs\n"
         "  serigen -C DIR --extend 1 --yes --quiet\n"
         "which prints nothing when all goes well: only warnings and failures.\n"
         "\n"
         "serigen --from FILE takes every answer but the number of events and the\n"
         "start from an event file; to turn an old series into an answer file:\n"
         "  serigen --from " kExampleEventFile
         " --start \"2011 01 01\" --events 12 --save-config run.toml --plan\n"
         "\n"
         "Exit status:\n"
         "  0  normal ending\n"
         "  1  a failure stop: a refused answer, months per event other than 1 or\n"
         "     12, a start month outside 1 to 12, no event directory, another run\n"
         "     in the directory, --no-clobber over existing event files, an event\n"
         "     file that cannot be opened, a series --extend cannot grow\n"
         "  2  an input/output error (an answer that cannot be read, end of the\n"
         "     answers, a failed write) or a bad command line";
}

// --from FILE: every answer of the event file but the number of events and
// the start, where no option gives it.
void read_answers_from_event_file(const std::string& file, RunOptions& options) {
  ReadBack back;
  try {
    back = read_back_event_file(file);
  } catch (const ReadBackError& e) {
    throw UsageError{read_back_report(e)};
  }
  // What the options and the answer file give beats the file, and decides
  // which answers that follow another are asked: --snow n drops the file's
  // snow factor rather than carry it.
  Answers merged = back.answers;
  for (const Question& q : kQuestions) {
    if (options.given[index_of(q)]) set_answer(merged, q, options.given[index_of(q)]->value);
  }
  for (const Question& q : kQuestions) {
    if (q.key == "events" || q.key == "start" || options.given[index_of(q)] || !is_asked(q, merged)) continue;
    options.given[index_of(q)] = GivenAnswer{answer_of(back.answers, q), std::string(q.key), file + ": "};
  }
  for (std::string& w : back.warnings) options.warnings.push_back(std::move(w));
  // The factor, when asked, was filled from the file above unless given.
  const auto& factor = options.given[index_of(*find_question("snow-factor"))];
  if (factor && factor->where == file + ": ") {
    options.warnings.push_back(
        "no event file carries the snow conversion factor, so it is taken as 1.0; give "
        "--snow-factor to keep another");
  }
}

// A file that is there and begins as an event file does: "#", then the
// :filetype line.
bool is_event_file(const std::string& path) {
  std::string text;
  if (read_whole_file(native_path(path), 64, text) != 0) return false;
  return text.starts_with("#\r\n:filetype") || text.starts_with("#\n:filetype");
}

// /? and -?, the Windows habit, ask for the help on every platform.
bool asks_for_help(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "/?" || arg == "-?") return true;
  }
  return false;
}

bool ends_with_any_case(std::string_view s, std::string_view ending) {
  if (s.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = s[s.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

// The long names of the options, for "did you mean".
std::vector<std::string> option_names(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

// The name of an option as the command line gave it (-C for --directory).
std::string as_typed(const std::string& option, const CLI::App& app, const std::vector<std::string>& args) {
  const CLI::Option* o = app.get_option_no_throw(option);
  if (o == nullptr) return option;
  for (auto at = args.rbegin(); at != args.rend(); ++at) {
    const std::string& arg = *at;
    if (arg == option) return option;
    for (const std::string& s : o->get_snames()) {
      if (arg == "-" + s) return arg;
    }
  }
  return option;
}

// The options as completion scripts complete them, from their definitions:
// a value name of words (y|n, 1|12) completes to those words, FILE to file
// names, DIR to directories; a flag, which names no value, takes none.
std::vector<CompletedOption> completed_options(const CLI::App& app) {
  std::vector<CompletedOption> options;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_positional()) continue;
    CompletedOption o;
    for (const std::string& name : option->get_lnames()) o.names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) o.names.push_back("-" + name);
    o.help = option->get_description();
    const std::string type = option->get_type_name();
    if (type.empty()) {  // every option that takes a value names it
      o.value = ValueKind::None;
    } else if (type == "FILE") {
      o.value = ValueKind::File;
    } else if (type == "DIR") {
      o.value = ValueKind::Directory;
    } else if (type.find('|') != std::string::npos) {
      o.value = ValueKind::Words;
      for (std::size_t from = 0; from <= type.size();) {
        const std::size_t bar = std::min(type.find('|', from), type.size());
        o.words.push_back(type.substr(from, bar - from));
        from = bar + 1;
      }
    } else {
      o.value = ValueKind::Typed;
    }
    options.push_back(std::move(o));
  }
  return options;
}

// A parse error of the options library, in the program's words.
std::string usage_text(const CLI::ParseError& e, const CLI::App& app, const std::vector<std::string>& args) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    const std::string option = what.substr(0, what.find(':'));
    if (what.find("missing") != std::string::npos) return as_typed(option, app, args) + " needs a value";
    return option + " is given more than once";
  }
  if (dynamic_cast<const CLI::ConversionError*>(&e) != nullptr) {
    // "Could not convert: --extend = x": only --extend is read as a number.
    const std::size_t eq = what.find(" = ");
    const std::string value = eq == std::string::npos ? std::string() : what.substr(eq + 3);
    return "bad value for --extend: expected a whole number of events from 1, not \"" + excerpt(value) + "\"";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    // "The following argument(s) was/were not expected: a b"; the first is enough.
    std::string extra = what.substr(what.find(": ") + 2);
    extra = extra.substr(0, extra.find(' '));
    if (!extra.starts_with("-")) return "unexpected argument " + excerpt(extra);
    const std::string near = nearest_name(extra.substr(0, extra.find('=')), option_names(app));
    return "unknown option " + excerpt(extra) + (near.empty() ? "" : " (did you mean " + near + "?)");
  }
  std::string text = what;
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// -C DIR, -CDIR, --directory DIR, --directory=DIR: changes directory before
// anything else is read.
void change_directory_first(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string dir;
    if (arg == "--") return;
    if ((arg == "-C" || arg == "--directory") && i + 1 < args.size()) {
      dir = args[i + 1];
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

// The option of this name (--basin, -C) that takes a value, if any.
const CLI::Option* option_with_value(const CLI::App& app, const std::string& name) {
  if (!name.starts_with("-")) return nullptr;
  const CLI::Option* o = app.get_option_no_throw(name);
  return o != nullptr && o->get_items_expected_max() > 0 ? o : nullptr;
}

// Whether an argument is one of serigen's options (--yes, --basin=x, -q, -Cdir).
bool names_an_option(const CLI::App& app, const std::string& arg) {
  if (arg.starts_with("--")) return app.get_option_no_throw(arg.substr(0, arg.find('='))) != nullptr;
  return arg.size() >= 2 && arg[0] == '-' && app.get_option_no_throw(arg.substr(0, 2)) != nullptr;
}

// The arguments as the user meant them where the options library reads
// them otherwise. It gives an option that takes a value the next argument
// whatever that is, so `--basin --quiet` would name a basin "--quiet": a
// value that is one of serigen's options is taken for a forgotten value.
// And it reads `--basin=` as `--basin` followed by the next argument:
// `--name=` is the empty value it shows.
std::vector<std::string> arguments_as_meant(const CLI::App& app, const std::vector<std::string>& given) {
  std::vector<std::string> args;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string& arg = given[i];
    if (arg == "--") {
      args.insert(args.end(), given.begin() + static_cast<std::ptrdiff_t>(i), given.end());
      break;
    }
    if (arg.starts_with("--") && arg.ends_with('=') && option_with_value(app, arg.substr(0, arg.size() - 1))) {
      args.push_back(arg.substr(0, arg.size() - 1));
      args.emplace_back();
      continue;
    }
    args.push_back(arg);
    if (option_with_value(app, arg) == nullptr || i + 1 == given.size()) continue;
    if (names_an_option(app, given[i + 1])) {
      throw UsageError{"serigen: " + arg + " needs a value, not the option " + excerpt(given[i + 1]) +
                       "; see serigen --help"};
    }
    args.push_back(given[++i]);
  }
  return args;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine result;
  RunOptions& options = result.options;
  CLI::App app{kDescription, "serigen"};
  app.footer(help_footer());
  app.set_help_flag("-h,--help", "show this help and end (also /? and -?)");
  app.set_version_flag("--version",
                       "serigen " SERIGEN_VERSION
                       "\nCopyright (c) 2026 the serigen authors"
                       "\nLicense MIT: free to use, change and share, with no warranty; see the file LICENSE.",
                       "show the version, copyright and licence, and end");
  std::vector<std::string> files;
  app.add_option("FILE", files, "answers: an answer file (.toml) or answer lines; - is standard input")->type_name("");
  std::string config_file;
  app.add_option("--config", config_file, "take answers from this answer file (TOML, keys as the options)")
      ->type_name("FILE");
  std::string directory;
  app.add_option("-C,--directory", directory, "work in DIR, as if started there")->type_name("DIR");
  app.add_option("--save-config", options.save_config, "write the answers of this run to FILE as an answer file")
      ->type_name("FILE");
  app.add_flag("--yes", options.yes, "show the overwrite warning without pausing");
  app.add_flag("--no-clobber", options.no_clobber, "refuse to start when an event file of the series exists");
  app.add_flag("-q,--quiet", options.quiet,
               "say nothing when all goes well (no banners, confirmations or closing lines); for scheduled tasks");
  app.add_flag("--plan", options.plan, "show the series and what is there now; write nothing");
  app.add_flag("--inputs", options.inputs,
               "show which data files the event files of the series name are there; write nothing");
  app.add_flag("--json", options.json, "with --plan or --inputs: one JSON document on standard output");
  std::string from_file;
  app.add_option("--from", from_file, "take every answer but the number of events and the start from this event file")
      ->type_name("FILE");
  auto* extend = app.add_option("--extend", options.extend,
                                "add N events to the series that event\\events_to_follow.txt names, with its answers")
                     ->type_name("N");
  std::string shell;
  app.add_option("--completions", shell, "print the completion script of a shell (see the README for where it goes)")
      ->type_name("bash|zsh|fish|powershell");
  std::array<std::string, kQuestionCount> texts;
  std::array<CLI::Option*, kQuestionCount> answer_options{};
  for (const Question& q : kQuestions) {
    std::string help(q.help);
    if (q.kind == AnswerKind::YesNo) help += ": y, n, or empty for no answer";
    answer_options[index_of(q)] =
        app.add_option("--" + std::string(q.key), texts[index_of(q)], help)->type_name(std::string(q.value_name));
  }
  const std::vector<std::string> given(argv + 1, argv + argc);
  std::vector<std::string> args;
  try {
    if (asks_for_help(given)) throw CLI::CallForHelp();
    args = arguments_as_meant(app, given);
    change_directory_first(args);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // as the library takes them
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.print_only = true;
    result.text = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.print_only = true;
    result.text = std::string(e.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    throw UsageError{"serigen: " + usage_text(e, app, args) + "; see serigen --help"};
  }
  if (!shell.empty()) {
    if (std::find(std::begin(kShells), std::end(kShells), shell) == std::end(kShells)) {
      throw UsageError{"serigen: --completions takes bash, zsh, fish or powershell, not \"" + excerpt(shell) + "\""};
    }
    result.print_only = true;
    result.text = completion_script(shell, completed_options(app));
    return result;
  }
  if (files.size() > 1) {
    throw UsageError{"serigen: one answer file at a time, not " + files[0] + " and " + files[1] +
                     "; see serigen --help"};
  }
  if (!files.empty()) {
    const std::string& file = files[0];
    if (is_event_file(file)) {
      throw UsageError{"serigen: " + file + " is an event file, not answers; to take the answers from it give --from " +
                       file + ", to add events to its series give --extend N"};
    }
    if (ends_with_any_case(file, ".toml")) {
      if (!config_file.empty()) {
        throw UsageError{"serigen: two answer files, " + file + " and --config " + config_file +
                         "; give one; see serigen --help"};
      }
      config_file = file;
    } else if (file != "-") {
      result.answer_lines = file;
    }
  }
  if (extend->count() > 0) {
    if (options.extend < 1) throw UsageError{"serigen: --extend takes a number of events from 1; see serigen --help"};
    std::string fixed;
    for (const Question& q : kQuestions) {
      if (answer_options[index_of(q)]->count() > 0) fixed = "--" + std::string(q.key);
    }
    if (!from_file.empty()) fixed = "--from";
    if (!config_file.empty()) fixed = "an answer file";
    if (!result.answer_lines.empty()) fixed = "answer lines";
    if (fixed == "--events") {
      throw UsageError{
          "serigen: --extend takes every answer from the series, so --events cannot be given with it; "
          "to add " +
          texts[index_of(*find_question("events"))] + " events give --extend " +
          texts[index_of(*find_question("events"))]};
    }
    if (!fixed.empty()) {
      throw UsageError{"serigen: --extend takes every answer from the series, so " + fixed +
                       " cannot be given with it; start a new series to change the answers"};
    }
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
  if (options.json && !options.plan && !options.inputs) {
    throw UsageError{"serigen: --json goes with --plan or --inputs; see serigen --help"};
  }
  bool any_given = !result.answer_lines.empty() || !config_file.empty() || !from_file.empty();
  for (const Question& q : kQuestions) any_given = any_given || answer_options[index_of(q)]->count() > 0;
  options.series_of_the_list = options.inputs && options.extend == 0 && !any_given;
  if (!options.save_config.empty()) {
    refuse_own_file(options.save_config, files_of_every_run(config_file, result.answer_lines, from_file));
  }
  if (!config_file.empty()) options.given = read_answer_file(config_file, std::move(options.given));
  if (!from_file.empty()) read_answers_from_event_file(from_file, options);
  check_given_answers(options.given);
  return result;
}

}  // namespace serigen
