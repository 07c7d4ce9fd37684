// --check: the problems of the series that the chain list names, found by
// reading the list and every event file it names once. The series costs a
// small record per event and one entry per distinct set of answers, never
// the files' text. Nothing here prints or writes; --extend and --until ask
// the same questions before they write.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serigen/answers.h"
#include "serigen/inputs.h"

namespace serigen {

enum class ProblemKind : std::uint8_t {
  // Breaks: the series cannot run as it is.
  MissingFile,
  NotAFile,
  OneFile,
  NotAnEventFile,
  NotAnEventPath,
  NotTheNext,
  MissingDataFile,
  // Differences: reported, but perhaps made on purpose.
  OtherAnswers,
  UnwrittenLine,
  OldLeapRule,
  Unlisted,
};

// One row per kind: whether it breaks the series, its name for scripts, the
// heading of its group, and how a count of it reads.
struct ProblemKindRow {
  ProblemKind kind;
  bool breaks;
  std::string_view name;
  std::string_view heading;
  std::string_view one;
  std::string_view many;
};

inline constexpr std::array<ProblemKindRow, 11> kProblemKinds = {{
    {ProblemKind::MissingFile, true, "missing_event_file", "missing event files", "missing event file",
     "missing event files"},
    {ProblemKind::NotAFile, true, "not_a_file", "event paths that are not regular files",
     "event path that is not a regular file", "event paths that are not regular files"},
    {ProblemKind::OneFile, true, "one_file", "event paths that are one file", "pair of event paths that are one file",
     "pairs of event paths that are one file"},
    {ProblemKind::NotAnEventFile, true, "not_an_event_file", "files that are not event files",
     "file that is not an event file", "files that are not event files"},
    {ProblemKind::NotAnEventPath, true, "not_an_event_path", "list lines that name no event file",
     "list line that names no event file", "list lines that name no event file"},
    {ProblemKind::NotTheNext, true, "not_the_next_event", "events that are not the next of the series",
     "event that is not the next of the series", "events that are not the next of the series"},
    {ProblemKind::MissingDataFile, true, "missing_data_file", "missing data files", "missing data file",
     "missing data files"},
    {ProblemKind::OtherAnswers, false, "other_answers", "answers that differ from the series'",
     "answer that differs from the series'", "answers that differ from the series'"},
    {ProblemKind::UnwrittenLine, false, "unwritten_line", "lines serigen would not write",
     "line serigen would not write", "lines serigen would not write"},
    {ProblemKind::OldLeapRule, false, "old_leap_rule", "hours by the old leap rule",
     "event with hours by the old leap rule", "events with hours by the old leap rule"},
    {ProblemKind::Unlisted, false, "unlisted_event_file", "event files the list does not name",
     "event file the list does not name", "event files the list does not name"},
}};

constexpr const ProblemKindRow& kind_row(ProblemKind kind) { return kProblemKinds[static_cast<std::size_t>(kind)]; }

struct Problem {
  ProblemKind kind;
  std::int64_t event = 0;  // the event: its place among the list's lines that are not blank, from 1; 0: none
  std::string file = {};   // the event file as the list names it; empty: none
  std::size_t line = 0;    // of the event file (a line, a file that is not one) or of the list (no event path)
  std::string text = {};   // the problem in one line, file text in it escaped and cut
  // What a script reads beyond the text, by kind:
  std::string what = {};   // the keyword (a line), the answer (other answers), gap, overlap, repeat, ... (not the next)
  std::string found = {};  // the line as it stands (a line), the value (other answers)
  std::string expected = {};     // what serigen writes (a line), the series' value, the event file the series has next
  std::int64_t other_event = 0;  // one file: the other event
  std::string other_file = {};
  std::vector<std::pair<std::int64_t, std::int64_t>> events =
      {};  // other answers: the events with the value, as ranges
};

// Whose answers are the series': for --check those that most of its files
// carry (on a tie, the last event's); for --extend those of its last event,
// which the new events take. --extend allows missing files.
enum class CheckFor { Check, Extend };

inline constexpr std::size_t kKeptProblems = 1000;  // of each kind; the rest are counted

struct SeriesCheck {
  std::int64_t events = 0;         // the list's lines that are not blank
  std::optional<Date> start;       // of the first event, where its line names one
  bool hour_known = false;         // whether an event file gave the series' hour
  std::optional<Date> end;         // of the last event, where its line names one
  std::optional<Answers> answers;  // the series' answers, start, months and events, where its files give them
  std::array<std::int64_t, kProblemKinds.size()> counts{};
  std::vector<Problem> problems;       // at most kKeptProblems of each kind, in the order found
  std::optional<InputsReport> inputs;  // with --inputs

  bool broken() const;
  bool differs() const;
};

// Reads the chain list and every event file it names; with `inputs` also
// every data file of the series. A list that cannot be read (missing,
// empty, too large) stops the run with one line, exit 1, naming `reader`.
// `directory`: -C DIR as given, for the places its reports name.
SeriesCheck check_series(CheckFor purpose, std::string_view reader, bool inputs = false,
                         const std::string& directory = {});

}  // namespace serigen
