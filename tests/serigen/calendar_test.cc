/*
 * Tests the event calendar. Series, built from Answers, yields SeriesEvents whose names, hour
 * counts, date texts, scratch records, starts and ends follow from the start date and the months
 * per event. The series helper builds those events from a typed start through take_start, so each
 * case reads like an answer. A wrong months count or start month stops the run with a ProgramStop
 * from check_series, and a step past the largest year does not wrap.
 */
#include "serigen/calendar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "serigen/answer_rules.h"
#include "serigen/series.h"
#include "serigen/stop.h"
#include "test_support.h"

namespace serigen {
namespace {

using test::ScratchDir;
using test::slurp;

// Pairs an event's name with its hours, so a whole series compares in one EXPECT_EQ and prints as
// name/hours on failure.
struct Named {
  std::string name;
  std::int32_t hours;
};
bool operator==(const Named& a, const Named& b) { return a.name == b.name && a.hours == b.hours; }
std::ostream& operator<<(std::ostream& o, const Named& e) { return o << e.name << "/" << e.hours; }

// The series of n events from a start answer.
std::vector<SeriesEvent> series(const char* start_answer, std::int32_t months, int n) {
  // Only the designation, count, months and start are set; the rest of Answers keeps its defaults.
  Answers answers;
  answers.designation = "na";
  answers.event_count = n;
  answers.months_per_event = months;
  answers.start = take_start(start_answer).date;
  std::vector<SeriesEvent> events;
  for (const SeriesEvent& e : Series(answers)) events.push_back(e);
  return events;
}

TEST(EventCalendar, NamesAndLengthsOfASeries) {
  struct Case {
    const char* start;
    std::int32_t months;
    std::vector<Named> expected;
  };
  // A mid-month start counts its whole month: 15 June gives 720 hours (30 × 24), and later events
  // start on the 1st. February has 696 hours (29 × 24) in 2000 and 2012, but 672 in 1900, 2100 and
  // 2011. Twelve-month events keep the start month.
  const std::vector<Case> cases = {
      {"2010 06 15 00", 1, {{"20100615", 720}, {"20100701", 744}, {"20100801", 744}}},
      {"2010 08 01 00", 1, {{"20100801", 744}, {"20100901", 720}, {"20101001", 744}}},
      {"2010 11 01 00", 1, {{"20101101", 720}, {"20101201", 744}, {"20110101", 744}}},
      {"2011 12 05 00", 1, {{"20111205", 744}, {"20120101", 744}, {"20120201", 696}, {"20120301", 744}}},
      {"2011 02 01 00", 1, {{"20110201", 672}}},
      {"1900 02 01 00", 1, {{"19000201", 672}}},
      {"2100 02 01 00", 1, {{"21000201", 672}}},
      {"2000 02 01 00", 1, {{"20000201", 696}}},
      // Twelve months get the extra day when they hold a 29 February.
      {"2010 06 15 00", 12, {{"20100615", 8760}, {"20110601", 8784}, {"20120601", 8760}}},
      {"2012 01 01 00", 12, {{"20120101", 8784}, {"20130101", 8760}}},
      {"2011 03 01 00", 12, {{"20110301", 8784}, {"20120301", 8760}}},
      {"2012 02 01 00", 12, {{"20120201", 8784}}},
      {"2099 06 01 00", 12, {{"20990601", 8760}, {"21000601", 8760}}},
      // April and May: 720 and 744 hours.
      {"2011 04 01 00", 1, {{"20110401", 720}, {"20110501", 744}}},
  };
  for (const Case& c : cases) {
    std::vector<Named> named;
    // Exactly as many events are asked for as the case expects, so a surplus or shortfall shows in
    // the comparison.
    for (const SeriesEvent& e : series(c.start, c.months, static_cast<int>(c.expected.size()))) {
      named.push_back({std::string(e.event.name.view()), e.event.hours});
    }
    EXPECT_EQ(named, c.expected) << c.start;
  }
}

TEST(EventCalendar, DateTextsAndScratchRecords) {
  // Start hour 12, so the test can check that later events keep it.
  auto events = series("2010 06 15 12", 1, 2);
  const Event& e = events[1].event;
  EXPECT_EQ(e.year_text.view(), "2010");
  EXPECT_EQ(e.month_text.view(), "07");
  EXPECT_EQ(e.day_text.view(), "01");
  EXPECT_EQ(e.hour_text.view(), "12");                            // every event keeps the start hour
  EXPECT_EQ(events[1].step_records, "20100701\r\n  150*01\r\n");  // the start day line; 12 overflows I1
  EXPECT_EQ(date_records(e), "2010 07 01 12\r\n");
  EXPECT_EQ(name_records(events[0].event), "20100615\r\n");
  EXPECT_EQ(series("2010 09 15 00", 1, 2)[1].step_records, "20101001\r\n  15 001\r\n");  // two-digit month
  EXPECT_EQ(date_records(series("2010 06 15", 1, 1)[0].event), "2010 06 15 00\r\n");     // hour 00
}

// Each event's end is its start plus its hours: the first event of a
// mid-month start runs past the start of the second.
TEST(EventCalendar, StartsAndEnds) {
  // Each case is a start answer, the months per event, the index k of the event checked, and that
  // event's expected start and end.
  const std::vector<std::tuple<const char*, int, int, const char*, const char*>> cases = {
      {"2010 06 15 00", 1, 0, "2010 06 15 00", "2010 07 15 00"},
      {"2010 06 15 00", 1, 1, "2010 07 01 00", "2010 08 01 00"},
      {"2010 12 01 06", 1, 0, "2010 12 01 06", "2011 01 01 06"},
      {"2011 03 01 00", 12, 0, "2011 03 01 00", "2012 03 01 00"},  // through 29 February 2012
      {"2012 02 29 23", 12, 0, "2012 02 29 23", "2013 03 01 23"},
  };
  for (const auto& [start, months, k, from, to] : cases) {
    // k + 1 events are built, so that index k exists.
    const SeriesEvent e = series(start, months, k + 1)[static_cast<std::size_t>(k)];
    EXPECT_EQ(start_text(e.start), from) << start;
    EXPECT_EQ(start_text(e.end), to) << start;
  }
}

TEST(EventCalendar, WrongMonthsOrStartMonthStop) {
  // A months count other than 1 or 12 and a start month outside 1 to 12 stop with the same message
  // and failure status. Only the console text differs between them.
  for (const auto& [start, months, message] : std::vector<std::tuple<const char*, int, const char*>>{
           {"2010 06 15 00", 6, " No of months per event not eq to 1 or 12\n\n"},
           {"2010 13 15 00", 1, " Start month not in 1 to 12\n\n"},
           {"2010 00 15 00", 12, " Start month not in 1 to 12\n\n"}}) {
    std::istringstream in;
    std::ostringstream out, err;
    Console con(in, out, err);
    try {
      // The reason lands on the console's output, while the ProgramStop carries the fixed abort
      // message.
      check_series(con, months, take_start(start).date);
      // Reached only when check_series returns without stopping.
      ADD_FAILURE() << start << " was accepted";
    } catch (const ProgramStop& stop) {
      EXPECT_EQ(stop.message, "Program aborted in evt @ 130");
      EXPECT_EQ(stop.status, kExitFailureStop);
    }
    EXPECT_EQ(out.str(), message);
  }
}

// Stepping twelve months from year INT32_MAX leaves the year at INT32_MAX instead of overflowing,
// and the four-character year text shows ****.
TEST(EventCalendar, YearDoesNotWrapRound) {
  Event e;
  e.year = INT32_MAX;
  e.month = 6;
  std::string records;
  // An empty SeriesStart and a records string that collects the step records written by the step.
  e = step_event(e, 12, SeriesStart{}, records);
  EXPECT_EQ(e.year, INT32_MAX);
  EXPECT_EQ(e.year_text.view(), "****");
}

}  // namespace
}  // namespace serigen
