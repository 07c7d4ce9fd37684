// The command line: options made from the question table, answer-file
// arguments, --from and --extend, and the help text.
#include "serigen/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <vector>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "serigen/answer_file.h"
#include "serigen/answer_rules.h"
#include "serigen/nearest.h"
#include "serigen/options.h"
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
         "whole series. serigen --until now adds the events up to the one that\n"
         "covers this month (--until \"YYYY MM\" up to that month's), and nothing when\n"
         "the series holds it: a scheduled task that runs each month\n"
         "  serigen -C DIR --until now --yes --quiet\n"
         "catches up a month that a failed run missed and never adds one twice. It\n"
         "prints nothing when all goes well: only warnings and failures.\n"
         "serigen --check says whether the series that the list names is whole and\n"
         "ready to run, and names every problem of it; so a script gates a model run:\n"
         "  serigen -C DIR --check --inputs --quiet && run_model\n"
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
         "     file that cannot be opened, a series --extend cannot grow, a chain\n"
         "     list --check cannot read\n"
         "  2  an input/output error (an answer that cannot be read, end of the\n"
         "     answers, a failed write) or a bad command line\n"
         "  3  --check found the series broken";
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
      if (arg == "-" + s || (arg.starts_with("-" + s) && arg.size() > 2)) return "-" + s;
    }
  }
  return option;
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
  const OptionRow& row = row_of(Option::Directory);
  const std::string long_name(row.name);
  const std::string short_name(row.short_name);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string dir;
    std::string named = short_name;
    if (arg == "--") return;
    if ((arg == short_name || arg == long_name) && i + 1 < args.size()) {
      dir = args[i + 1];
      named = std::string(arg);
    } else if (arg.starts_with(long_name + "=")) {
      dir = arg.substr(long_name.size() + 1);
      named = long_name;
    } else if (arg.starts_with(short_name) && arg.size() > short_name.size()) {
      dir = arg.substr(short_name.size());
    } else {
      continue;
    }
    if (dir.empty()) throw UsageError{"serigen: " + named + " needs a value, not an empty one; see serigen --help"};
    std::error_code ec;
    std::filesystem::current_path(native_path(dir), ec);
    if (ec) throw UsageError{"serigen: " + named + ": cannot work in " + shown_name(dir) + ": " + ec.message()};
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
// value that is one of serigen's options is taken for a forgotten value, in
// `--basin=--quiet` as in `--basin --quiet`. And it reads `--basin=` as
// `--basin` followed by the next argument: `--name=` is the empty value it
// shows.
std::vector<std::string> arguments_as_meant(const CLI::App& app, const std::vector<std::string>& given) {
  std::vector<std::string> args;
  const auto refuse_option_as_value = [&](const std::string& option, const std::string& value) {
    if (names_an_option(app, value)) {
      throw UsageError{"serigen: " + option + " needs a value, not the option " + shown_name(value) +
                       "; see serigen --help"};
    }
  };
  for (std::size_t i = 0; i < given.size(); ++i) {
    const std::string& arg = given[i];
    if (arg == "--") {
      args.insert(args.end(), given.begin() + static_cast<std::ptrdiff_t>(i), given.end());
      break;
    }
    const std::size_t eq = arg.find('=');
    if (arg.starts_with("--") && eq != std::string::npos && option_with_value(app, arg.substr(0, eq))) {
      refuse_option_as_value(arg.substr(0, eq), arg.substr(eq + 1));
      args.push_back(arg.substr(0, eq));
      args.push_back(arg.substr(eq + 1));
      continue;
    }
    args.push_back(arg);
    if (option_with_value(app, arg) == nullptr || i + 1 == given.size()) continue;
    refuse_option_as_value(arg, given[i + 1]);
    args.push_back(given[++i]);
  }
  return args;
}

// The names of a row as the option library takes them: "-q,--quiet".
std::string library_names(const OptionRow& row) {
  return row.short_name.empty() ? std::string(row.name) : std::string(row.short_name) + "," + std::string(row.name);
}

// "bash, zsh, fish or powershell".
std::string listed_words(std::span<const std::string_view> words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// --extend N: a count of events from 1, in decimal digits.
std::int32_t events_to_add(const std::string& text) {
  std::int32_t n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || ec != std::errc() ||
      end != text.data() + text.size()) {
    throw UsageError{"serigen: bad value for --extend: expected a whole number of events from 1, not \"" +
                     shown_name(text) + "\"; see serigen --help"};
  }
  if (n < 1) throw UsageError{"serigen: --extend takes a number of events from 1; see serigen --help"};
  return n;
}

// --until "YYYY MM", YYYY-MM or now: the month, as its first day at hour 0.
// A month more than twelve months after this one is taken for a typo:
// --extend N is there for more.
Date month_until(const std::string& text) {
  const std::time_t t = std::time(nullptr);
  const std::tm* local = std::localtime(&t);
  const Date now{local->tm_year + 1900, local->tm_mon + 1, 1, 0};
  Date month = now;
  if (text != "now") {
    const bool form = text.size() == 7 && (text[4] == ' ' || text[4] == '-') &&
                      std::isdigit(static_cast<unsigned char>(text[0])) &&
                      text.find_first_not_of("0123456789", 5) == std::string::npos &&
                      text.substr(0, 4).find_first_not_of("0123456789") == std::string::npos;
    if (form) month = Date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), 1, 0};
    if (!form || month.month < 1 || month.month > 12 || month.year < 1000) {
      throw UsageError{"serigen: bad value for --until: expected a month as \"YYYY MM\" or YYYY-MM, or now, not \"" +
                       shown_name(text) + "\"; see serigen --help"};
    }
  }
  if ((month.year - now.year) * 12 + (month.month - now.month) > 12) {
    throw UsageError{"serigen: --until " + text + " is more than twelve months after this month (" +
                     start_text(now).substr(0, 7) + "); to add that many events give --extend N"};
  }
  return month;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine result;
  RunOptions& options = result.options;
  CLI::App app{kDescription, "serigen"};
  app.footer(help_footer());
  std::vector<std::string> files;
  app.add_option("FILE", files, "answers: an answer file (.toml) or answer lines; - is standard input")->type_name("");
  // The table's options, by their rows; each value is kept as given.
  std::array<std::string, kOptionCount> values;
  std::array<bool, kOptionCount> flags{};
  std::array<CLI::Option*, kOptionCount> registered{};
  for (const OptionRow& row : kOptions) {
    const std::size_t i = static_cast<std::size_t>(row.id);
    const std::string help(row.help);
    if (row.id == Option::Help) {
      registered[i] = app.set_help_flag(library_names(row), help);
    } else if (row.id == Option::Version) {
      registered[i] =
          app.set_version_flag(library_names(row),
                               "serigen " SERIGEN_VERSION
                               "\nCopyright (c) 2026 the serigen authors"
                               "\nLicense MIT: free to use, change and share, with no warranty; see the file LICENSE.",
                               help);
    } else if (row.value_name.empty()) {
      registered[i] = app.add_flag(library_names(row), flags[i], help);
    } else {
      registered[i] = app.add_option(library_names(row), values[i], help)->type_name(std::string(row.value_name));
    }
  }
  std::array<std::string, kQuestionCount> texts;
  std::array<CLI::Option*, kQuestionCount> answer_options{};
  for (const Question& q : kQuestions) {
    answer_options[index_of(q)] = app.add_option("--" + std::string(q.key), texts[index_of(q)], question_help(q))
                                      ->type_name(std::string(q.value_name));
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
  GivenCommandLine cl;
  for (const OptionRow& row : kOptions) {
    const std::size_t i = static_cast<std::size_t>(row.id);
    if (registered[i] == nullptr || registered[i]->count() == 0) continue;
    cl.options[i] = values[i];
    if (row.value_name.empty()) continue;
    // A value is needed wherever one is taken: a file, a directory, a count.
    if (values[i].empty()) {
      throw UsageError{"serigen: " + as_typed(std::string(row.name), app, args) +
                       " needs a value, not an empty one; see serigen --help"};
    }
    if (row.value == ValueKind::Words && std::find(row.words.begin(), row.words.end(), values[i]) == row.words.end()) {
      throw UsageError{"serigen: " + std::string(row.name) + " takes " + listed_words(row.words) + ", not \"" +
                       shown_name(values[i]) + "\""};
    }
  }
  const auto value_of = [&](Option id) -> const std::string& { return values[static_cast<std::size_t>(id)]; };
  const auto has = [&](Option id) { return cl.options[static_cast<std::size_t>(id)].has_value(); };
  if (has(Option::Completions)) {
    result.print_only = true;
    result.text = completion_script(value_of(Option::Completions), completed_options());
    return result;
  }
  if (has(Option::Schema)) {
    result.print_only = true;
    result.text = schema_text(value_of(Option::Schema));
    return result;
  }
  std::string config_file = value_of(Option::Config);
  const std::string& from_file = value_of(Option::From);
  if (files.size() > 1) {
    throw UsageError{"serigen: one answer file at a time, not " + shown_name(files[0]) + " and " +
                     shown_name(files[1]) + "; see serigen --help"};
  }
  if (!files.empty()) {
    const std::string& file = files[0];
    if (is_event_file(file)) {
      throw UsageError{"serigen: " + shown_name(file) +
                       " is an event file, not answers; to take the answers from it give --from " + shown_name(file) +
                       ", to add events to its series give --extend N"};
    }
    if (ends_with_any_case(file, ".toml")) {
      if (!config_file.empty()) {
        throw UsageError{"serigen: two answer files, " + shown_name(file) + " and --config " +
                         shown_name(config_file) + "; give one; see serigen --help"};
      }
      config_file = file;
    } else if (file != "-") {
      result.answer_lines = file;
    }
  }
  // The answers given, as the reports of the table's rules name them: the
  // strongest source first.
  if (!result.answer_lines.empty()) cl.answers.emplace_back("answer lines");
  if (!config_file.empty()) cl.answers.emplace_back("an answer file");
  if (!from_file.empty()) cl.answers.emplace_back("--from");
  for (auto q = kQuestions.rbegin(); q != kQuestions.rend(); ++q) {
    if (answer_options[index_of(*q)]->count() > 0) cl.answers.push_back("--" + std::string(q->key));
  }
  add_implied(cl.options);
  if (has(Option::Extend) && cl.answers.size() == 1 && cl.answers.front() == "--events") {
    const std::string& events = texts[index_of(*find_question("events"))];
    throw UsageError{
        "serigen: --extend takes every answer from the series, so --events cannot be given with it; to add " +
        shown_name(events) + " events give --extend " + shown_name(events)};
  }
  if (const std::optional<std::string> broken = broken_rule(cl)) throw UsageError{"serigen: " + *broken};
  if (has(Option::Extend)) options.extend = events_to_add(value_of(Option::Extend));
  if (has(Option::Until)) options.until = month_until(value_of(Option::Until));
  for (const Question& q : kQuestions) {
    if (answer_options[index_of(q)]->count() == 0) continue;
    const std::string name = "--" + std::string(q.key);
    try {
      options.given[index_of(q)] = GivenAnswer{read_given_answer(q, texts[index_of(q)]), name, ""};
    } catch (const Refusal& r) {
      throw bad_value("", name, r.accepted, r.answer);
    }
  }
  options.save_config = value_of(Option::SaveConfig);
  options.directory = value_of(Option::Directory);
  options.yes = has(Option::Yes);
  options.no_clobber = has(Option::NoClobber);
  options.quiet = has(Option::Quiet);
  options.plan = has(Option::Plan);
  options.check = has(Option::Check);
  options.inputs = has(Option::Inputs);
  options.missing = has(Option::Missing);
  options.grid = has(Option::Grid);
  options.json = has(Option::Json);
  options.series_of_the_list =
      (options.inputs || options.check) && options.extend == 0 && !options.until && cl.answers.empty();
  if (!options.save_config.empty()) {
    refuse_own_file(options.save_config, files_of_every_run(config_file, result.answer_lines, from_file));
  }
  if (!config_file.empty()) options.given = read_answer_file(config_file, std::move(options.given));
  if (!from_file.empty()) read_answers_from_event_file(from_file, options);
  check_given_answers(options.given);
  return result;
}

}  // namespace serigen
