// The series walked one event at a time, and --plan's table of it.
#include "serigen/series.h"

#include <filesystem>

#include "format/file_unit.h"
#include "format/os.h"
#include "format/pattern.h"
#include "serigen/answer_rules.h"

namespace serigen {

namespace {

constexpr Pattern kPlanRow{"(1X,A8,2X,A13,2X,I5,2X,A,2X,A28,1X,A)"};

// What stands at an event file's path now, and what a run will do with it.
const char* what_is_there(const FileName& file) {
  const std::string path = native_path(file.trimmed());
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return "nothing: a new file";
  if (std::filesystem::is_directory(status)) return "a directory: stops the run";
  if (!os::may_write(path)) return "a locked file: stops the run";
  if (!std::filesystem::is_regular_file(status)) return "a device: written in place";
  return "a file: replaced";
}

}  // namespace

Series::Series(const Answers& answers) : answers_(answers) {}

Series::Iterator::Iterator(const Series& series) : series_(&series) {
  event_.number = 1;
  if (series.answers_.event_count < 1) return;
  start_ = split_start(series.answers_.start);
  event_.event = start_.first;
  work_out();
}

Series::Iterator& Series::Iterator::operator++() {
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
  e.start = Date{e.event.year, e.event.month, e.number == 1 ? start_.day : 1, start_.hour};
  e.end = add_hours(e.start, e.event.hours);
  e.file = event_file_name(a.designation, e.event.name);
}

void show_plan(Console& con, const Series& series, std::int64_t listed) {
  say(con, {});
  say(con, {"event     start          hours  end            event file                   now"});
  for (const SeriesEvent& p : series) {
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
