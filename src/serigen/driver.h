// The run from the start banner to "Normal ending", on an injected console.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/console.h"
#include "serigen/given_answers.h"
#include "serigen/questionnaire.h"

namespace serigen {

struct RunOptions {
  GivenAnswers given;                 // answers given before the run
  bool yes = false;                   // show the overwrite warning without pausing
  bool no_clobber = false;            // refuse to start over existing event files
  bool plan = false;                  // show the series; write nothing
  std::string save_config;            // write the answers to this answer file
  std::int32_t extend = 0;            // add this many events to the series of the chain list
  bool quiet = false;                 // say nothing when all goes well: for scheduled tasks
  bool inputs = false;                // show which data files the series names are there; write nothing
  bool json = false;                  // --plan, --inputs and --check as one JSON document
  bool check = false;                 // say whether the series of the chain list is whole; write nothing
  std::optional<Date> until;          // grow the series to the event that covers this month (day 1, hour 0)
  bool missing = false;               // --inputs: only the paths of the missing data files
  bool grid = false;                  // --inputs as a grid of keywords and events
  bool series_of_the_list = false;    // no answers given: --inputs looks at the series the chain list names
  std::vector<std::string> warnings;  // from reading the answers, shown when the run starts
  std::string directory;              // -C DIR as given, for the places reports name
};

// Asks the questions and writes the series in the working directory; the
// pause hands a command typed at a terminal to `run_command`. Returns the
// exit status: 0 normal ending, 1 a failure stop, 2 an input/output error or
// a bad option.
int run_serigen(Console& con, const RunOptions& options = {}, const CommandRunner& run_command = run_system_command);

}  // namespace serigen
