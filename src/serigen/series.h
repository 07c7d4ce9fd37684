// The series as data: every event the answers make, worked out one at a
// time as the series is walked, so that a series of any length costs the
// memory of one event. The run writes it, --plan shows it, --no-clobber and
// --extend look at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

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

// The events of the answers, in order. With one event or more, the months
// per event must be 1 or 12 and the start month 1 to 12 (check_series).
class Series {
 public:
  explicit Series(const Answers& answers);

  class Iterator {
   public:
    using value_type = SeriesEvent;
    using difference_type = std::ptrdiff_t;

    const SeriesEvent& operator*() const { return event_; }
    const SeriesEvent* operator->() const { return &event_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return event_.number > series_->answers_.event_count; }

   private:
    friend class Series;
    // At event `number`.
    Iterator(const Series& series, std::int64_t number);
    void work_out();

    const Series* series_;
    SeriesStart start_;
    SeriesEvent event_;
  };

  Iterator begin() const { return Iterator(*this, 1); }
  std::default_sentinel_t end() const { return {}; }

  // Event `number` (1 to the number of events), worked out directly.
  SeriesEvent event(std::int64_t number) const;
  // The number of the event whose file the text names as serigen names it
  // (event\20100701.evt); 0 when no event of the series has that file.
  std::int64_t number_of(std::string_view file) const;

 private:
  Answers answers_;
};

// The series as a table, from the event after the `listed` ones: name,
// start, hours, end, event file and what is there now.
void show_plan(Console& con, const Series& series, std::int64_t listed);

}  // namespace serigen
