// --extend N and --until: the series that the chain list names, grown by
// the events that follow it; --inputs alone looks at it as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "serigen/answers.h"
#include "serigen/given_answers.h"

namespace serigen {

struct Extension {
  GivenAnswers given;          // every answer of the whole series, the new events counted in
  std::int64_t listed = 0;     // the events the chain list names
  std::int64_t more = 0;       // the events added
  std::string nothing_to_add;  // --until: why no event is added, when none is
  std::vector<std::string> warnings;
};

// Reads event\events_to_follow.txt and the event file on its last line:
// the series starts at the event named on the first line, with the hour,
// answers and months per event of the last file, and every line must name
// the file the series gives it. Before events are added, every listed file
// that is there is checked as --check checks it: a break stops the run, a
// difference is a warning. Anything that stops the run stops it (exit 1)
// with one line, before anything is written. `more` events are added, or
// with `until` those that the series lacks up to the event that covers that
// month; with neither (--inputs alone), none: the series as the list names
// it.
// `directory`: -C DIR as given, for the places its reports name.
Extension series_to_extend(std::int32_t more, const std::optional<Date>& until = std::nullopt,
                           const std::string& directory = {});

// The events to add so that the series holds the event that covers
// `month` (its year and month): a monthly series the month's event, a
// yearly one the year event that the month falls in, the first event its
// own start month. 0 when it holds it, or when the month is before it.
std::int64_t events_until(const Answers& series, const Date& month);

}  // namespace serigen
