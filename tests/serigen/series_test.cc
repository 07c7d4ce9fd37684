// The series worked out event by event, and an event file's path taken back
// to its number.
#include "serigen/series.h"

#include <gtest/gtest.h>

namespace serigen {
namespace {

Answers series_of(const char* designation, std::int32_t months, Date start, std::int32_t events) {
  Answers a;
  a.designation = designation;
  a.months_per_event = months;
  a.start = start;
  a.event_count = events;
  return a;
}

// Any event worked out directly is the event the walk reaches, and the
// file of each names its number; no other path names one.
TEST(Series, EventsByNumberAreTheEventsOfTheWalk) {
  for (const Answers& a : {series_of("na", 1, {2010, 6, 15, 0}, 40), series_of("CaPA", 12, {2011, 3, 1, 6}, 12),
                           series_of("na", 1, {9998, 11, 1, 0}, 14)}) {
    const Series series(a);
    for (const SeriesEvent& e : series) {
      const SeriesEvent direct = series.event(e.number);
      EXPECT_EQ(direct.event.name, e.event.name) << e.number;
      EXPECT_EQ(direct.event.hours, e.event.hours) << e.number;
      EXPECT_EQ(direct.start, e.start) << e.number;
      EXPECT_EQ(direct.file, e.file) << e.number;
      EXPECT_EQ(direct.step_records, e.step_records) << e.number;
      EXPECT_EQ(series.number_of(e.file.trimmed()), e.number);
    }
  }
  const Series monthly(series_of("na", 1, {2010, 6, 15, 0}, 3));
  for (const char* other : {"event\\20100601.evt", "event\\20100901.evt", "event\\20100715.evt", "event\\20100701_na.evt",
                            " event\\20100701.evt", "event\\20100701.EVT", "event/20100701.evt", "20100701.evt"}) {
    EXPECT_EQ(monthly.number_of(other), 0) << other;
  }
  const Series yearly(series_of("CaPA", 12, {2011, 3, 1, 6}, 3));
  EXPECT_EQ(yearly.number_of("event\\20130301_CaPA.evt"), 3);
  EXPECT_EQ(yearly.number_of("event\\20120401_CaPA.evt"), 0);
  EXPECT_EQ(yearly.number_of("event\\20120301.evt"), 0);
}

}  // namespace
}  // namespace serigen
