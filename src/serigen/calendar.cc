// The event calendar: each event's date texts, name and hours, and the
// scratch records of its date.
#include "serigen/calendar.h"

#include <array>
#include <string>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/pattern.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

constexpr Pattern kMonthOneDigit{"(I4,'0',I1,'01')"};
constexpr Pattern kMonthTwoDigits{"(I4,I2,'01')"};
constexpr Pattern kDateLine{"(A4,1X,3(A2,1X))"};
constexpr Pattern kNameLine{"(A4,3A2)"};

// Month lengths in days of a year that is not a leap year, January first.
constexpr std::array<std::int32_t, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool is_leap_year(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// A year never wraps round, however long the series.
std::int32_t next_year(std::int32_t year) { return year < INT32_MAX ? year + 1 : year; }

Fixed<8> name_of(const Event& e) {
  std::string name;
  name.append(e.year_text.view()).append(e.month_text.view()).append(e.day_text.view());
  return Fixed<8>(name);
}

[[noreturn]] void abort_series(Console& con, std::string_view why) {
  say(con, {why});
  say(con, {});
  stop_with_message("Program aborted in evt @ 130");
}

}  // namespace

SeriesStart split_start(const Date& start) {
  SeriesStart r;
  Event& e = r.first;
  const std::string text = start_text(start);  // yyyy mm dd hh
  e.year_text = text.substr(0, 4);
  e.month_text = text.substr(5, 2);
  e.day_text = text.substr(8, 2);
  e.hour_text = text.substr(11, 2);
  e.name = name_of(e);
  e.year = start.year;
  e.month = start.month;
  r.day = start.day;
  r.hour = start.hour;
  return r;
}

Event step_event(const Event& previous, std::int32_t months_per_event, const SeriesStart& start, std::string& records) {
  Event e = previous;
  if (months_per_event == 1) {
    e.month = previous.month % 12 + 1;
    if (e.month == 1) e.year = next_year(previous.year);
  } else {
    e.year = next_year(previous.year);
  }
  // The date line is written to temp5.fls, and the same write goes on with
  // the start day and hour: a second line that nothing reads. The event's
  // name and date texts are the first line's columns, as written: a year
  // outside 1000 to 9999 comes out as its four-column field gives it.
  records.clear();
  if (e.month <= 9) {
    write_checked<kMonthOneDigit>(records, kFileRecordEnd, e.year, e.month, start.day, start.hour);
  } else {
    write_checked<kMonthTwoDigits>(records, kFileRecordEnd, e.year, e.month, start.day, start.hour);
  }
  std::string_view line = std::string_view(records).substr(0, 8);
  e.name = line;
  e.year_text = line.substr(0, 4);
  e.month_text = line.substr(4, 2);
  e.day_text = line.substr(6, 2);
  return e;
}

bool can_be_reckoned(std::int32_t months_per_event, const Date& start) {
  return (months_per_event == 1 || months_per_event == 12) && start.month >= 1 && start.month <= 12;
}

void check_series(Console& con, std::int32_t months_per_event, const Date& start) {
  if (months_per_event != 1 && months_per_event != 12) abort_series(con, "No of months per event not eq to 1 or 12");
  if (start.month < 1 || start.month > 12) abort_series(con, "Start month not in 1 to 12");
}

std::int32_t event_length(std::int32_t months_per_event, const Event& event) {
  if (months_per_event == 1) return 24 * days_in_month(event.year, event.month);
  // Twelve months from any start hold 365 days, and a 29 February when they
  // take in the February of a leap year: this year's when they start by
  // February, else next year's.
  std::int64_t february_year = event.month <= 2 ? event.year : std::int64_t{event.year} + 1;
  return 24 * (365 + (is_leap_year(february_year) ? 1 : 0));
}

std::int32_t old_rule_event_length(std::int32_t months_per_event, const Event& event) {
  const bool leap = event.year % 4 == 0;
  if (months_per_event == 12) return 24 * (365 + (leap ? 1 : 0));
  return 24 * (kMonthDays[static_cast<std::size_t>(event.month - 1)] + (event.month == 2 && leap ? 1 : 0));
}

std::int32_t days_in_month(std::int64_t year, std::int32_t month) {
  return kMonthDays[static_cast<std::size_t>(month - 1)] + (month == 2 && is_leap_year(year) ? 1 : 0);
}

Date add_hours(const Date& from, std::int64_t hours) {
  Date d = from;
  std::int64_t total = std::int64_t{d.hour} + hours;
  d.hour = static_cast<std::int32_t>(total % 24);
  for (std::int64_t days = total / 24; days > 0; --days) {
    if (++d.day > days_in_month(d.year, d.month)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
  return d;
}

std::string date_records(const Event& event) {
  std::string records;
  write_checked<kDateLine>(records, kFileRecordEnd, event.year_text, event.month_text, event.day_text, event.hour_text);
  return records;
}

std::string name_records(const Event& event) {
  std::string records;
  write_checked<kNameLine>(records, kFileRecordEnd, event.year_text, event.month_text, event.day_text);
  return records;
}

}  // namespace serigen
