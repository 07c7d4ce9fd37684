// The event calendar: start date, name and length in hours of every event,
// and the scratch records that note them. Nothing here writes a file; the
// series questions' stop on months per event is the one thing printed.
#pragma once

#include <cstdint>
#include <string>

#include "format/console.h"
#include "format/fixed_text.h"
#include "serigen/answers.h"

namespace serigen {

struct Event {
  // The date texts written on the event file's date lines.
  Fixed<4> year_text;
  Fixed<2> month_text;
  Fixed<2> day_text;
  Fixed<2> hour_text;  // the start's hour, the same for every event
  std::int32_t year = 0;
  std::int32_t month = 0;
  Fixed<8> name;  // the year, month and day texts joined, e.g. 20100615
  std::int32_t hours = 0;
};

// The start taken apart: the first event, and the start's day and hour.
struct SeriesStart {
  Event first;
  std::int32_t day = 0;
  std::int32_t hour = 0;
};

// The first event of a series from its start: the date texts are the
// year in four digits and the month, day and hour in two.
SeriesStart split_start(const Date& start);

// The event after `previous`: one month or one year on, day "01", the start
// hour. `step_records` receives the lines of temp5.fls.
Event step_event(const Event& previous, std::int32_t months_per_event, const SeriesStart& start,
                 std::string& step_records);

// Whether a series can be reckoned: months per event 1 or 12, a start
// month from 1 to 12.
bool can_be_reckoned(std::int32_t months_per_event, const Date& start);

// Stops the run, with its lines on the console, when the series cannot be
// reckoned.
void check_series(Console& con, std::int32_t months_per_event, const Date& start);

// The length of the event in hours (months per event 1 or 12, a month from
// 1 to 12).
std::int32_t event_length(std::int32_t months_per_event, const Event& event);

// The length by the classic leap rule, which event files written before
// serigen reckoned leap years as the calendar does may carry: every fourth
// year is a leap year, and a
// twelve-month event's 29 February goes by its first month's year.
std::int32_t old_rule_event_length(std::int32_t months_per_event, const Event& event);

// Days in a month (1 to 12) of a year, 29 February in Gregorian leap years.
// The start check and the event lengths use this one rule.
std::int32_t days_in_month(std::int64_t year, std::int32_t month);

// `hours` after `from`.
Date add_hours(const Date& from, std::int64_t hours);

// The records of temp1.fls (the event's date) and temp2.fls (its name).
std::string date_records(const Event& event);
std::string name_records(const Event& event);

}  // namespace serigen
