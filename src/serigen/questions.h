// The question table: one row per answer of a run. The console dialogue,
// the options, the answer-file reader and writer, --help and --plan all
// read it: a question is one row to read, to follow and to change.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "serigen/answer_rules.h"
#include "serigen/answers.h"

namespace serigen {

// The kinds of answer: how a value is read and the rules it must pass.
enum class AnswerKind { Designation, Count, Months, Start, ReportStep, YesNo, Factor, Rate, Basin };

using AnswerValue = std::variant<Name, std::int32_t, Date, YesNo, float>;
using AnswerSlot =
    std::variant<Name Answers::*, std::int32_t Answers::*, Date Answers::*, YesNo Answers::*, float Answers::*>;

// The series questions come before the first event, the model questions
// during it.
enum class Stage { Series, Model };

// How the console reads the answer line: its first value, free-form
// (further lines are read while a line holds none), or its first columns.
enum class Reading { ListDirected, Columns };

// A line of a question as the console shows it: after one blank (a
// list-directed line), as it stands, or empty.
enum class LineStyle { Listed, AsIs, Empty };
struct PromptLine {
  LineStyle style;
  std::string_view text;
};

struct Question {
  std::string_view key;  // the option's long name and the answer-file key
  AnswerKind kind;
  Stage stage;
  AnswerSlot slot;  // where the value goes in the answers
  Reading reading;
  int columns = 0;                         // with Reading::Columns: how many are read
  std::span<const PromptLine> before;      // shown before the answer is read
  std::span<const PromptLine> after = {};  // shown after it (and after the question that follows it)
  std::string_view follows = {};           // asked only after y to this question; empty: always
  std::string_view carried_on = {};        // the event-file line that carries a y/n answer as it stands
  // A number's range, as the answer file's schema gives it (the rules
  // hold it); least == most: none beyond the kind's.
  double least = 0;
  double most = 0;
  std::string_view value_name;             // --help: what the value is
  std::string_view example;                // --help: the answer of the example series
  std::string_view help;                   // --help: one line
};

namespace prompts {
using enum LineStyle;
inline constexpr PromptLine kDesignation[] = {{Listed, "enter special event class designation "},
                                              {Listed, "e.g.   CaPA, RDRS etc.  8chr max"},
                                              {Listed, "for legacy files enter:   na"}};
inline constexpr PromptLine kEvents[] = {{Listed, "Enter the no of events to create:"}};
inline constexpr PromptLine kMonths[] = {{Listed, "No. of months per event file (1 or 12)"},
                                         {Listed, "If you are going to run long sequences - e.g. 40 years"},
                                         {Listed, "use 12 months per event - i.e. yearly events"},
                                         {Listed, "If you do not, you will have many many files."},
                                         {Listed, "Use 12 month events unless you actually"},
                                         {Listed, "need month-long events for some reason"}};
inline constexpr PromptLine kStart[] = {{Listed, "type in start of event - eg. yyyy mm dd hh"},
                                        {Listed, "please stick with this convention so radar files work"}};
inline constexpr PromptLine kReportStep[] = {{Empty, ""},
                                             {Listed, "What reporting time step would you like in files?"},
                                             {Listed, "This should not be shorted than the str file Dt"}};
inline constexpr PromptLine kSnow[] = {{Listed, " will you be running the snow melt  routines? y/n"},
                                       {Listed, " Note: temperature data needed for this option"}};
inline constexpr PromptLine kSnowFactor[] = {{AsIs, " enter the snow conversion factor"},
                                             {AsIs, " e.g.  1.0 is snow wat. eq. in mm, 25. if in inches"},
                                             {Empty, ""}};
inline constexpr PromptLine kDisaggregation[] = {{Listed, " will you be disaggregating precipitation? y/n"}};
inline constexpr PromptLine kRate[] = {{Listed, "what is your disaggregation rate mm/hr ?"}};
inline constexpr PromptLine kEvaporation[] = {{Listed, " will you be running the evaporation routines? y/n"},
                                              {Listed, " Note: temperature data needed for this option"}};
inline constexpr PromptLine kReservoirInflow[] = {{Listed, " will you be using reservoir/lake inflow files? y/n"}};
inline constexpr PromptLine kWetland[] = {{Listed, " will you be using wetland coupling? y/n"}};
inline constexpr PromptLine kDiversions[] = {{Listed, " will you be using diversions? y/n"},
                                             {Listed, " Note: diversion data needed for this option"}};
inline constexpr PromptLine kLakeEvaporation[] = {{Listed, " will you be running lake evaporation? y/n"},
                                                  {Listed, " Note: diversion data needed for this option"}};
inline constexpr PromptLine kIce[] = {{Listed, " will you be using ice factors? y/n"},
                                      {Listed, " Note: diversion data needed for this option"}};
inline constexpr PromptLine kBasin[] = {
    {Empty, ""}, {AsIs, " name of shd & par files: eg. gr10k, saug 8 char max"}, {Empty, ""}};
inline constexpr PromptLine kOneEmpty[] = {{Empty, ""}};
inline constexpr PromptLine kTwoEmpty[] = {{Empty, ""}, {Empty, ""}};
}  // namespace prompts

// One row per question, field by field; a field left out holds nothing.
inline constexpr std::array<Question, 16> kQuestions = {{
    {.key = "designation",
     .kind = AnswerKind::Designation,
     .stage = Stage::Series,
     .slot = &Answers::designation,
     .reading = Reading::ListDirected,
     .before = prompts::kDesignation,
     .after = prompts::kOneEmpty,
     .value_name = "NAME",
     .example = "na",
     .help = "special event class designation, e.g. CaPA (at most 8 bytes); na for legacy names"},
    {.key = "events",
     .kind = AnswerKind::Count,
     .stage = Stage::Series,
     .slot = &Answers::event_count,
     .reading = Reading::ListDirected,
     .before = prompts::kEvents,
     .after = prompts::kOneEmpty,
     .value_name = "N",
     .example = "3",
     .help = "number of events to create"},
    {.key = "months",
     .kind = AnswerKind::Months,
     .stage = Stage::Series,
     .slot = &Answers::months_per_event,
     .reading = Reading::ListDirected,
     .before = prompts::kMonths,
     .value_name = "1|12",
     .example = "1",
     .help = "months per event: 1 (monthly events) or 12 (yearly events)"},
    {.key = "start",
     .kind = AnswerKind::Start,
     .stage = Stage::Series,
     .slot = &Answers::start,
     .reading = Reading::Columns,
     .columns = 13,
     .before = prompts::kStart,
     .value_name = "\"YYYY MM DD HH\"",
     .example = "2010 06 15 00",
     .help = "start of the first event, e.g. \"2010 06 15 00\" or \"2010 6 15\""},
    {.key = "report-step",
     .kind = AnswerKind::ReportStep,
     .stage = Stage::Model,
     .slot = &Answers::report_step,
     .reading = Reading::ListDirected,
     .before = prompts::kReportStep,
     .after = prompts::kTwoEmpty,
     .least = kLeastReportStep,
     .most = kMostReportStep,
     .value_name = "HOURS",
     .example = "1",
     .help = "reporting time step in hours, 1 to 99999"},
    {.key = "snow",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::snow,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kSnow,
     .after = prompts::kOneEmpty,
     .carried_on = ":snwflg",
     .value_name = "y|n",
     .example = "y",
     .help = "snow melt routines"},
    {.key = "snow-factor",
     .kind = AnswerKind::Factor,
     .stage = Stage::Model,
     .slot = &Answers::snow_factor,
     .reading = Reading::Columns,
     .columns = 5,
     .before = prompts::kSnowFactor,
     .follows = "snow",
     .least = -std::numeric_limits<float>::max(),
     .most = std::numeric_limits<float>::max(),
     .value_name = "FACTOR",
     .example = "1.0",
     .help = "snow conversion factor, after snow = y (no file carries it)"},
    {.key = "disaggregate",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::disaggregation,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kDisaggregation,
     .carried_on = ":smrflg",
     .value_name = "y|n",
     .example = "y",
     .help = "precipitation disaggregation"},
    {.key = "rate",
     .kind = AnswerKind::Rate,
     .stage = Stage::Model,
     .slot = &Answers::rate,
     .reading = Reading::ListDirected,
     .before = prompts::kRate,
     .follows = "disaggregate",
     .least = kLeastRate,
     .most = kMostRate,
     .value_name = "MM/HR",
     .example = "2.5",
     .help = "disaggregation rate in mm/hr, after disaggregate = y; at most two decimals"},
    {.key = "evaporation",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::evaporation,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kEvaporation,
     .after = prompts::kOneEmpty,
     .carried_on = ":vapflg",
     .value_name = "y|n",
     .example = "y",
     .help = "evaporation routines"},
    {.key = "reservoir-inflow",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::reservoir_inflow,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kReservoirInflow,
     .carried_on = ":resinflg",
     .value_name = "y|n",
     .example = "y",
     .help = "reservoir/lake inflow files"},
    {.key = "wetland",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::wetland,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kWetland,
     .after = prompts::kOneEmpty,
     .carried_on = ":wetflg",
     .value_name = "y|n",
     .example = "y",
     .help = "wetland coupling"},
    {.key = "diversions",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::diversions,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kDiversions,
     .after = prompts::kOneEmpty,
     .carried_on = ":divertflg",
     .value_name = "y|n",
     .example = "y",
     .help = "diversions"},
    {.key = "lake-evaporation",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::lake_evaporation,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kLakeEvaporation,
     .after = prompts::kOneEmpty,
     .carried_on = ":lakeflg",
     .value_name = "y|n",
     .example = "y",
     .help = "lake evaporation"},
    {.key = "ice",
     .kind = AnswerKind::YesNo,
     .stage = Stage::Model,
     .slot = &Answers::ice_factors,
     .reading = Reading::Columns,
     .columns = 1,
     .before = prompts::kIce,
     .after = prompts::kOneEmpty,
     .carried_on = ":iceflg",
     .value_name = "y|n",
     .example = "y",
     .help = "ice factors"},
    {.key = "basin",
     .kind = AnswerKind::Basin,
     .stage = Stage::Model,
     .slot = &Answers::basin,
     .reading = Reading::Columns,
     .columns = 8,
     .before = prompts::kBasin,
     .value_name = "NAME",
     .example = "gr10k",
     .help = "name of the basin's shd and par files, e.g. gr10k (at most 8 bytes, no blanks)"},
}};

inline constexpr std::size_t kQuestionCount = kQuestions.size();

// The row of a key, or null.
const Question* find_question(std::string_view key);
std::size_t index_of(const Question& q);

// The question's main prompt line, as reports name it: its first line of
// text without the blanks around it.
std::string main_line(const Question& q);

// The question's option as --help and the completion scripts describe it.
std::string question_help(const Question& q);

AnswerValue answer_of(const Answers& answers, const Question& q);
void set_answer(Answers& answers, const Question& q, const AnswerValue& value);

// Whether the question is asked, given the answers before it: one that
// follows another is asked only after a y to that one.
bool is_asked(const Question& q, const Answers& answers);

// The event-file line that carries a y/n answer: the answer slot of the
// question carried on `keyword`, or null for a line that always reads "n".
constexpr YesNo Answers::*carried_on(std::string_view keyword) {
  for (const Question& q : kQuestions) {
    if (q.carried_on == keyword) return std::get<YesNo Answers::*>(q.slot);
  }
  return nullptr;
}

// An answer read from a console line: the value taken, and when it is not
// what was typed, why (a cut, a dropped rest, a rounding) and how the value
// taken reads.
struct ConsoleReading {
  AnswerValue value;
  std::string change;
  std::string taken;
};

// Reads the answer from its console line by the question's reading. Throws
// Refusal for an answer refused by its rules (`strict`: also a month or
// months per event on which a run from a file would only stop later), and
// IoFailure for one that cannot be read as its kind.
ConsoleReading read_console_answer(const Question& q, std::string_view line, const Answers& so_far, bool strict);

// Reads a value given whole, by an option or in an answer file, and checks
// it by the same rules; nothing is cut or rounded. Throws Refusal.
AnswerValue read_given_answer(const Question& q, std::string_view text);

// The rules between answers: the series must end by 9999. Throws Refusal.
void check_with_answers(const Question& q, const AnswerValue& value, const Answers& so_far);

// Whether a kind's value is a number (written bare in an answer file).
constexpr bool holds_number(AnswerKind kind) {
  return kind == AnswerKind::Count || kind == AnswerKind::Months || kind == AnswerKind::ReportStep ||
         kind == AnswerKind::Factor || kind == AnswerKind::Rate;
}

// The answers of the example series, from the examples of the table.
Answers example_answers();

// The value as one text: as the answer file writes it and reports show it.
std::string answer_text(const Question& q, const AnswerValue& value);

}  // namespace serigen
