#include "serigen/series.h"

#include <filesystem>

#include "format/file_unit.h"
#include "format/os.h"
#include "format/pattern.h"
#include "serigen/answer_rules.h"

namespace serigen {

namespace {

constexpr Pattern kPlanRow{"(1X,A8,2X,A13,2X,I5,2X,A13,2X,A28,1X,A)"};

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

std::vector<SeriesEvent> series_events(const Answers& answers) {
  std::vector<SeriesEvent> events;
  if (answers.event_count < 1) return events;
  events.reserve(static_cast<std::size_t>(answers.event_count));
  const SeriesStart start = split_start(answers.start);
  SeriesEvent e;
  e.event = start.first;
  for (std::int64_t number = 1; number <= answers.event_count; ++number) {
    e.number = number;
    if (number > 1) e.event = step_event(e.event, answers.months_per_event, start, e.step_records);
    e.event.hours = event_length(answers.months_per_event, e.event);
    e.start = Date{e.event.year, e.event.month, number == 1 ? start.day : 1, start.hour};
    e.end = add_hours(e.start, e.event.hours);
    e.file = event_file_name(answers.designation, e.event.name);
    events.push_back(e);
  }
  return events;
}

void show_plan(Console& con, const std::vector<SeriesEvent>& events) {
  say(con, {});
  say(con, {"event     start          hours  end            event file                   now"});
  for (const SeriesEvent& p : events) {
    say_formatted<kPlanRow>(con, p.event.name, Fixed<13>(start_text(p.start)), p.event.hours,
                            Fixed<13>(start_text(p.end)), Fixed<28>(p.file.view()), what_is_there(p.file));
  }
  say(con, {});
}

}  // namespace serigen
