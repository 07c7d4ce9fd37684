// The series as data: every event the answers make, worked out before
// anything is written. The run writes it, --plan shows it, --no-clobber
// and --extend look at it.
#pragma once

#include <cstdint>
#include <vector>

#include "format/console.h"
#include "serigen/answers.h"
#include "serigen/calendar.h"
#include "serigen/name_table.h"

namespace serigen {

struct SeriesEvent {
  std::int64_t number = 0;   // from 1
  Event event;               // name, date texts and hours
  std::string step_records;  // temp5.fls, for every event after the first
  Date start;                // when it starts
  Date end;                  // its start plus its hours
  FileName file;             // the event file
};

// Every event of the series. The months per event must be 1 or 12 and the
// start month 1 to 12 (check_series).
std::vector<SeriesEvent> series_events(const Answers& answers);

// The series as a table: name, start, hours, end, event file and what is
// there now.
void show_plan(Console& con, const std::vector<SeriesEvent>& events);

}  // namespace serigen
