// --json: the plan and the data files as one JSON document for scripts,
// made a piece at a time as the series is walked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "serigen/answers.h"
#include "serigen/chain_list.h"
#include "serigen/series.h"

namespace serigen {

struct JsonContent {
  const Series* series = nullptr;   // the events shown: those after `listed`
  std::int64_t listed = 0;          // events of the series that --extend keeps
  const Answers* inputs = nullptr;  // with --inputs: the series' answers, whose data files are looked at
  const DroppedLines* dropped = nullptr;  // what the list now names that the new one will not
};

// The document, version 1, with its fields in a fixed order, handed to
// `put` a piece at a time: each piece is one or more whole lines, without
// the line end of its last line; an event's object is made whole, the
// document never is. The chain list's lines now are read from the list as
// they are put. Returns the data directories that cannot be searched
// (with --inputs).
std::vector<std::string> json_document(const JsonContent& content, const std::function<void(const std::string&)>& put);

// What stands at an event file's path now, as "now" says it.
inline constexpr std::string_view kWhatStands[] = {"absent", "link", "file", "directory", "other"};

// A date in ISO 8601 on the minute: 2010-06-15T00:00, +10000-01-01T00:00.
std::string iso_date(const Date& date);

}  // namespace serigen
