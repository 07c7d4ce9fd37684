// Answers read back from an event file, by keyword and column as the model
// reads it: every answer but the number of events and the start, which no
// one event file holds. The file is written again in memory from what was
// read and compared, so that only a file serigen itself would write is
// taken.
#pragma once

#include <string>
#include <vector>

#include "serigen/answers.h"
#include "serigen/calendar.h"

namespace serigen {

struct ReadBack {
  Answers answers;  // all but event_count and start
  Event event;      // the file's own event: date texts, name, hours
  std::vector<std::string> warnings;
};

// An event file that does not read back: its name, the line (0: the whole
// file) and why.
struct ReadBackError {
  std::string file;
  std::size_t line;
  std::string why;
};

// `path` as the program names files (event\20101201.evt); its own name must
// agree with its designation. Throws ReadBackError.
ReadBack read_back_event_file(const std::string& path);

// "serigen: <file>:<line>: <why>"
std::string read_back_report(const ReadBackError& e);

}  // namespace serigen
