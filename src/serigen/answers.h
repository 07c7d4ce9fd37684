// The answers of a run, as values. The questionnaire fills them in two
// stages: the series questions before the first event, the model questions
// and the basin name during it. From then on they are read, never changed,
// so every event file of a run carries the same answers.
#pragma once

#include <cstdint>
#include <string>

#include "format/fixed_text.h"

namespace serigen {

// A name as the files hold it: at most 8 bytes, blank-padded.
using Name = Fixed<8>;
// A y/n answer as the event file carries it: "y", "n", or a blank for no
// answer.
using YesNo = Fixed<1>;

// The start of the first event. The month may lie outside 1 to 12 only in
// answers from a file or a pipe, where the run stops on it at the first
// event, as it always has.
struct Date {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
  std::int32_t hour = 0;
  bool operator==(const Date&) const = default;
};

// A date as the calendar's texts, the answer files and the reports show it:
// yyyy mm dd hh (a year of five digits shown whole).
inline std::string start_text(const Date& d) {
  auto two = [](std::int32_t v) {
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
  };
  return std::to_string(d.year) + " " + two(d.month) + " " + two(d.day) + " " + two(d.hour);
}

struct Answers {
  // The series questions.
  Name designation;  // special event class, e.g. CaPA; "na" for legacy names
  std::int32_t event_count = 0;
  std::int32_t months_per_event = 0;  // 1 or 12
  Date start;
  // The model questions.
  std::int32_t report_step = 0;  // reporting time step, hours
  YesNo snow;                    // snow melt routines
  float snow_factor = 1.0f;      // snow conversion factor, asked after "y"; no file carries it
  YesNo disaggregation;          // precipitation disaggregation
  float rate = 0.0f;             // disaggregation rate, mm/hr, asked after "y"
  YesNo evaporation;
  YesNo reservoir_inflow;
  YesNo wetland;
  YesNo diversions;
  YesNo lake_evaporation;
  YesNo ice_factors;
  Name basin;  // name of the basin's shd and par files, e.g. gr10k
};

// Only a lower-case "y" is yes.
inline bool is_yes(const YesNo& answer) { return answer[0] == 'y'; }

}  // namespace serigen
