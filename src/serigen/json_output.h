// --json: the plan and the data files as one JSON document for scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serigen/answers.h"
#include "serigen/series.h"

namespace serigen {

struct JsonContent {
  const Series* series = nullptr;     // the events shown: those after `listed`
  std::int64_t listed = 0;            // events of the series that --extend keeps
  std::vector<std::string> list_now;  // the chain list's lines now
  const Answers* inputs = nullptr;    // with --inputs: the series' answers, whose data files are looked at
};

// The document, version 1, with its fields in a fixed order; `unreadable`
// gets the data directories that cannot be searched (with --inputs).
std::string json_document(const JsonContent& content, std::vector<std::string>& unreadable);

// A date in ISO 8601 on the minute: 2010-06-15T00:00, +10000-01-01T00:00.
std::string iso_date(const Date& date);

}  // namespace serigen
