// The option table: one row per option that is not a question (the
// questions' options are the rows of the question table). The option
// library's registration, --help and the manual page made from it, every
// completion script and the checks of which options go together all read
// it: an option is one row to read, to follow and to change.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "serigen/completions.h"
#include "serigen/schema.h"

namespace serigen {

enum class Option {
  Help,
  Version,
  Config,
  Directory,
  SaveConfig,
  Yes,
  NoClobber,
  Quiet,
  Plan,
  Check,
  Inputs,
  Missing,
  Grid,
  Json,
  From,
  Extend,
  Until,
  Completions,
  Schema,
};

// The answers of a run that an option can give: every question's option,
// an answer file (FILE or --config), answer lines (FILE) and --from.
inline constexpr std::string_view kAnswersGiven = "answers";

struct OptionRow {
  Option id;
  std::string_view name;             // --plan
  std::string_view short_name = {};  // -q; empty: none
  std::string_view value_name = {};  // FILE, DIR, N; empty: a flag, which takes no value
  ValueKind value = ValueKind::None;  // what the value completes to
  // With ValueKind::Words the values taken; with ValueKind::Typed the words
  // offered beside the values typed (--until now).
  std::span<const std::string_view> words = {};
  std::string_view help;
  // Given without one of these it means nothing: "--json goes with --plan,
  // --inputs or --check".
  std::span<const Option> goes_with = {};
  // "--check cannot be given with --plan".
  std::span<const Option> not_with = {};
  // Options it gives too: --missing looks at the data files as --inputs does.
  std::span<const Option> implies = {};
  // Every answer comes from the series the chain list names: no answer may
  // be given with it. A report says why, and what to do instead.
  std::string_view answers_from_the_series = {};
  std::string_view instead = {};
};

namespace option_lists {
using enum Option;
inline constexpr Option kJsonGoesWith[] = {Plan, Inputs, Check};
inline constexpr Option kCheckNotWith[] = {Plan, Extend, Until, SaveConfig};
inline constexpr Option kUntilNotWith[] = {Extend};
inline constexpr Option kMissingNotWith[] = {Json, Grid};
inline constexpr Option kGridNotWith[] = {Json};
inline constexpr Option kInputs[] = {Inputs};
inline constexpr std::string_view kUntilWords[] = {"now"};
}  // namespace option_lists

inline constexpr std::array<OptionRow, 19> kOptions = {{
    {.id = Option::Help, .name = "--help", .short_name = "-h", .help = "show this help and end (also /? and -?)"},
    {.id = Option::Version, .name = "--version", .help = "show the version, copyright and licence, and end"},
    {.id = Option::Config,
     .name = "--config",
     .value_name = "FILE",
     .value = ValueKind::File,
     .help = "take answers from this answer file (TOML, keys as the options)"},
    {.id = Option::Directory,
     .name = "--directory",
     .short_name = "-C",
     .value_name = "DIR",
     .value = ValueKind::Directory,
     .help = "work in DIR, as if started there"},
    {.id = Option::SaveConfig,
     .name = "--save-config",
     .value_name = "FILE",
     .value = ValueKind::File,
     .help = "write the answers of this run to FILE as an answer file"},
    {.id = Option::Yes, .name = "--yes", .help = "show the overwrite warning without pausing"},
    {.id = Option::NoClobber,
     .name = "--no-clobber",
     .help = "refuse to start when an event file of the series exists"},
    {.id = Option::Quiet,
     .name = "--quiet",
     .short_name = "-q",
     .help = "say nothing when all goes well (no banners, confirmations or closing lines); for scheduled tasks"},
    {.id = Option::Plan, .name = "--plan", .help = "show the series and what is there now; write nothing"},
    {.id = Option::Check,
     .name = "--check",
     .help = "say whether the series that event\\events_to_follow.txt names is whole and ready to run; exit 3 "
             "when it is broken; write nothing",
     .not_with = option_lists::kCheckNotWith,
     .answers_from_the_series = "looks at the series that event\\events_to_follow.txt names",
     .instead = "to look at the series of other answers give them to --plan or --inputs"},
    {.id = Option::Inputs,
     .name = "--inputs",
     .help = "show which data files the event files of the series name are there; write nothing"},
    {.id = Option::Missing,
     .name = "--missing",
     .help = "print the path of every missing data file of the series, one per line, and nothing else",
     .not_with = option_lists::kMissingNotWith,
     .implies = option_lists::kInputs},
    {.id = Option::Grid,
     .name = "--grid",
     .help = "show the data files of the series as a grid: a row per keyword, a column per event",
     .not_with = option_lists::kGridNotWith,
     .implies = option_lists::kInputs},
    {.id = Option::Json,
     .name = "--json",
     .help = "with --plan, --inputs or --check: one JSON document on standard output",
     .goes_with = option_lists::kJsonGoesWith},
    {.id = Option::From,
     .name = "--from",
     .value_name = "FILE",
     .value = ValueKind::File,
     .help = "take every answer but the number of events and the start from this event file"},
    {.id = Option::Extend,
     .name = "--extend",
     .value_name = "N",
     .value = ValueKind::Typed,
     .help = "add N events to the series that event\\events_to_follow.txt names, with its answers",
     .answers_from_the_series = "takes every answer from the series",
     .instead = "start a new series to change the answers"},
    {.id = Option::Until,
     .name = "--until",
     .value_name = "\"YYYY MM\"|now",
     .value = ValueKind::Typed,
     .words = option_lists::kUntilWords,
     .help = "add the events that the series lacks up to the event that covers that month (now: this month); "
             "nothing when it has it",
     .not_with = option_lists::kUntilNotWith,
     .answers_from_the_series = "takes every answer from the series",
     .instead = "start a new series to change the answers"},
    {.id = Option::Completions,
     .name = "--completions",
     .value_name = "bash|zsh|fish|powershell",
     .value = ValueKind::Words,
     .words = kShells,
     .help = "print the completion script of a shell (see the README for where it goes)"},
    {.id = Option::Schema,
     .name = "--schema",
     .value_name = "NAME",
     .value = ValueKind::Words,
     .words = kSchemas,
     .help = "print a JSON Schema: of an answer file (answers), or of the JSON of --plan, --inputs or --check"},
}};

inline constexpr std::size_t kOptionCount = kOptions.size();

const OptionRow& row_of(Option id);

// The options as given: the value of each (empty for a flag), in the
// order of the table.
using GivenOptions = std::array<std::optional<std::string>, kOptionCount>;

// What the command line gave, for the checks of which options go together.
struct GivenCommandLine {
  GivenOptions options;
  // The answers given, each as a report names it (--basin, --from, "an
  // answer file", "answer lines"), in the order they are looked at.
  std::vector<std::string> answers;
};

// Adds the options that the given ones imply.
void add_implied(GivenOptions& given);

// The first rule of the table that the command line breaks, as the one
// line of its report (without "serigen: "), or
// nothing.
std::optional<std::string> broken_rule(const GivenCommandLine& given);

// Every option with its names, help and completion, the table's rows first
// and then the questions', as the completion scripts complete them.
std::vector<CompletedOption> completed_options();

}  // namespace serigen
