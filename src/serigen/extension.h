// --extend N: the series that the chain list names, grown by the events
// that follow it; --inputs alone looks at it as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serigen/answers.h"
#include "serigen/given_answers.h"

namespace serigen {

struct Extension {
  GivenAnswers given;       // every answer of the whole series, the new events counted in
  std::int64_t listed = 0;  // the events the chain list names
  std::vector<std::string> warnings;
};

// Reads event\events_to_follow.txt and the event file on its last line:
// the series starts at the event named on the first line, with the hour,
// answers and months per event of the last file, and every line must name
// the file the series gives it. Before events are added, every listed file
// that is there is checked as --check checks it: a break stops the run, a
// difference is a warning. Anything that stops the run stops it (exit 1)
// with one line, before anything is written. With `more` 0 (--inputs alone)
// the series as the list names it; reports then name --inputs.
Extension series_to_extend(std::int32_t more);

}  // namespace serigen
