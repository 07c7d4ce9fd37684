// What the program takes as an answer: one function per rule, called by
// every way an answer comes in (the console, an option, an answer file).
// Answers that would write a file the model cannot read, a wrong file or an
// ambiguous one are refused; where the meaning is certain (a start typed
// without leading zeros) the answer is put in its usual form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "serigen/answers.h"

namespace serigen {

// Thrown by a rule: what is accepted there, and the answer as given.
struct Refusal {
  std::string accepted;
  std::string answer;
};

// "na" in the first two characters of the designation selects legacy names:
// no designation in the event file's name and the legacy gridded names.
bool legacy_naming(const Name& designation);

// Names: no character that cannot stand in a file name on Windows or
// Linux. A designation is not blank. A basin name is not blank nor a device
// name of Windows, since it becomes a file name of its own.
void check_designation(const Name& designation);
void check_basin(const Name& basin);

// Why a name of `text` bytes would be cut to the 8 bytes of its field;
// empty when it fits.
std::string name_cut(std::string_view text);

// A designation that begins with "na" selects legacy names; one that is more
// than "na" does so too, which is never what was meant.
std::string legacy_lookalike(const Name& designation);

// Why the basin's files would not be named by the whole basin name (they
// are named by the characters before its first blank); empty when they are.
std::string basin_blank(const Name& basin);

// A y/n answer at the console: an empty line or a line of blanks (a blank:
// no), or a line whose first column is y or n. The first column is kept.
YesNo take_yes_no(std::string_view line);

// The start as typed at the console: yyyy mm dd hh by column (digits in
// 1-4, 6-7, 9-10, 12-13), or three or four whole numbers separated by
// blanks (a missing hour is 00). `dropped` is what stands after the 13
// columns of the first form, which is not read.
struct TypedStart {
  Date date;
  std::string_view dropped;
};
TypedStart take_start(std::string_view line);

// The date must be real: year 1000 to 9999, day within its month, hour 0 to
// 23. A month outside 1 to 12 is refused only when `month_required`;
// otherwise the run stops on it at the first event, as it always has.
void check_start(const Date& start, bool month_required, std::string_view as_given);

// A series of `events` of `months_per_event` from `start` must begin its
// last event by the year 9999.
void check_series_length(const Date& start, std::int32_t events, std::int32_t months_per_event);

// Months per event: 1 or 12.
void check_months_per_event(std::int32_t months);

// Numbers written into fixed fields: a reporting step of 1 to 99999 hours,
// a disaggregation rate that fits its five columns (two decimals: -9.99 to
// 99.99).
inline constexpr std::int32_t kLeastReportStep = 1;
inline constexpr std::int32_t kMostReportStep = 99999;
inline constexpr double kLeastRate = -9.99;
inline constexpr double kMostRate = 99.99;
void check_report_step(std::int32_t hours);
void check_rate(float rate);

// The rate's field holds two decimals: a rate with more would be rounded.
bool rounded_by_its_field(double rate);

// The words of a y/n answer given whole; an empty one gives no answer.
inline constexpr std::string_view kYesWords[] = {"y", "yes", "true"};
inline constexpr std::string_view kNoWords[] = {"n", "no", "false"};

// Values given whole, by an option or in an answer file.
std::int32_t exact_whole_number(std::string_view text, std::string_view what);
double exact_number(std::string_view text, std::string_view what);
YesNo exact_yes_no(std::string_view text);
Date exact_start(std::string_view text);
// A name: at most 8 bytes, nothing cut, trailing blanks refused (the files
// cannot show them).
Name exact_name(std::string_view text, std::string_view what);


}  // namespace serigen
