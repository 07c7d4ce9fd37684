// The series walked one event at a time, and --plan's table of it.
#include "serigen/series.h"

#include <filesystem>

#include "format/file_unit.h"
#include "format/os.h"
#include "format/pattern.h"
#include "serigen/answer_rules.h"

namespace serigen {

namespace {

// One row of the table: a leading blank, the name in 8 columns, the start in 13, the hours in 5,
// then the end, the file in 28 and what stands there, with fixed gaps between them; the end has no
// width, so its caller pads it.
constexpr Pattern kPlanRow{"(1X,A8,2X,A13,2X,I5,2X,A,2X,A28,1X,A)"};

// What stands at an event file's path now, and what a run will do with it.
const char* what_is_there(const FileName& file) {
  const std::string path = native_path(file.trimmed());
  std::error_code ec;
  // The error code keeps a path that cannot be looked at from throwing, and status follows a link,
  // so a link is judged by what it points to.
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return "nothing: a new file";
  if (std::filesystem::is_directory(status)) return "a directory: stops the run";
  // Writability is asked before the regular-file test, so a device the user may not write also
  // reads as locked.
  if (!os::may_write(path)) return "a locked file: stops the run";
  if (!std::filesystem::is_regular_file(status)) return "a device: written in place";
  return "a file: replaced";
}

}  // namespace

Series::Series(const Answers& answers) : answers_(answers) {}

Series::Iterator::Iterator(const Series& series, std::int64_t number) : series_(&series) {
  event_.number = number;
  // Out of range, only the number is set; with no events, begin() already equals the sentinel.
  if (number < 1 || number > series.answers_.event_count) return;
  start_ = split_start(series.answers_.start);
  event_.event = start_.first;
  if (number > 1) {
    // The event after the one before it, as the walk reaches it.
    const std::int32_t months = series.answers_.months_per_event;
    // The month index (year × 12 + month − 1) of event number − 1, e.g. start 2010 month 7,
    // monthly, number 3: 24120 + 6 + 1 = 24127, year 2010, month 8, so the step below gives month
    // 9.
    const std::int64_t before = months == 1
                                    ? std::int64_t{start_.first.year} * 12 + start_.first.month - 1 + number - 2
                                    : std::int64_t{start_.first.year} * 12 + start_.first.month - 1 + (number - 2) * 12;
    // Only year and month are set; the other fields stay those of the first event.
    Event previous = start_.first;
    previous.year = static_cast<std::int32_t>(before / 12);
    previous.month = static_cast<std::int32_t>(before % 12 + 1);
    event_.event = step_event(previous, months, start_, event_.step_records);
  }
  work_out();
}

Series::Iterator& Series::Iterator::operator++() {
  // The number moves first, so the iterator that reaches the sentinel is not stepped past the last
  // event.
  ++event_.number;
  if (*this == std::default_sentinel) return *this;
  event_.event = step_event(event_.event, series_->answers_.months_per_event, start_, event_.step_records);
  work_out();
  return *this;
}

void Series::Iterator::work_out() {
  const Answers& a = series_->answers_;
  SeriesEvent& e = event_;
  e.event.hours = event_length(a.months_per_event, e.event);
  // Only the first event starts on the start day; every later one starts on day 1, all at the
  // start hour.
  e.start = Date{e.event.year, e.event.month, e.number == 1 ? start_.day : 1, start_.hour};
  e.end = add_hours(e.start, e.event.hours);
  e.file = event_file_name(a.designation, e.event.name);
}

// Built at that number without walking from 1; out of range it carries only the number.
SeriesEvent Series::event(std::int64_t number) const { return *Iterator(*this, number); }

std::int64_t Series::number_of(std::string_view file) const {
  const std::optional<EventPath> parts = event_path_parts(file);
  if (!parts || answers_.event_count < 1 || !can_be_reckoned(answers_.months_per_event, answers_.start)) return 0;
  const Date& s = answers_.start;
  const std::int64_t months = (std::int64_t{parts->year} - s.year) * 12 + parts->month - s.month;
  std::int64_t number = 1;
  if (parts->name != split_start(s).first.name.view()) {
    // A yearly series has files only whole years from the start.
    if (answers_.months_per_event == 12 && months % 12 != 0) return 0;
    // E.g. start in month 7 of 2010, monthly, a file of month 9 of 2010: months 2, number 3.
    number = 1 + months / answers_.months_per_event;
  }
  if (number < 1 || number > answers_.event_count) return 0;
  // The event is rebuilt and its file compared whole, so a path that parses to the right month but
  // differs in any other character gives 0.
  return event(number).file.trimmed() == file ? number : 0;
}

void show_plan(Console& con, const Series& series, std::int64_t listed) {
  say(con, {});
  say(con, {"event     start          hours  end            event file                   now"});
  for (const SeriesEvent& p : series) {
    // The skipped events are still walked, one step each.
    if (p.number <= listed) continue;
    // An end in the year 10000 is shown whole: that row alone is wider.
    std::string end = start_text(p.end);
    if (end.size() < 13) end.resize(13, ' ');
    say_formatted<kPlanRow>(con, p.event.name, Fixed<13>(start_text(p.start)), p.event.hours, end,
                            Fixed<28>(p.file.view()), what_is_there(p.file));
  }
  say(con, {});
}

}  // namespace serigen
