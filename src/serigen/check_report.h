// What --check says of a series: the verdict line, the problems grouped by
// kind, and the JSON document for scripts; and what --extend and --until
// say of the series they grow, from the same check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/console.h"
#include "serigen/check.h"

namespace serigen {

// "the series of 4 events from 2010 06 15 00 to 2010 10 01 00 is whole",
// or the count of each kind of problem.
std::string verdict(const SeriesCheck& check);

// The verdict, then each kind's heading and problems; empty strings stand
// for empty lines. With `quiet`, only the verdict of a broken series.
std::vector<std::string> check_report(const SeriesCheck& check, bool quiet);

// The same as one JSON document, version 1.
std::string check_json(const SeriesCheck& check);

// Shows the report, or the document with `json`.
void show_check(Console& con, const SeriesCheck& check, bool quiet, bool json);

// --extend and --until: the one line that stops the run at the first break
// of the listed files, or nothing; and one warning per kind of difference
// they name (other answers, lines serigen would not write).
std::optional<std::string> first_break(const SeriesCheck& check, std::string_view reader);
std::vector<std::string> difference_warnings(const SeriesCheck& check);

}  // namespace serigen
