// The chain list event\events_to_follow.txt: one line per written event file,
// and the console line that confirms each one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/console.h"
#include "format/file_unit.h"
#include "serigen/name_table.h"
#include "serigen/series.h"

namespace serigen {

inline constexpr std::string_view kChainListPath = "event\\events_to_follow.txt";
// The largest chain list read whole: 200,000 lines of 75 bytes.
inline constexpr std::size_t kMaxChainListBytes = 16 * 1024 * 1024;

// Opens the list before the first event, never through a link; the list is
// made or replaced by its first line, so a run that writes no event leaves
// it as it was. A link or
// a FIFO there is an open error; a list that cannot be opened otherwise is
// reported on the error stream and the run goes on without it.
void open_chain_list(Console& con, FileUnit& chain);

// What the list there now names that the series' list will not (another
// series, or a shorter one): how many lines, the first and the last, each
// escaped and cut as reports quote text. Read line by line, compared as
// text: any content, in bounded memory.
struct DroppedLines {
  std::int64_t count = 0;
  std::string first;
  std::string last;
};
DroppedLines lines_dropped_from_the_list(const Series& series);

// "event\events_to_follow.txt names 2 events that the new list will not:
// event\20101101.evt to event\20101201.evt".
std::string dropped_lines_text(const DroppedLines& dropped);

// The chain line of an event file, waiting for the next flush.
void list_event(FileUnit& chain, const FileName& event_file);

// After the event file is written: the "... created" line (unless `quiet`)
// and the chain line.
void confirm_event(Console& con, const FileName& event_file, FileUnit& chain, bool quiet = false);

}  // namespace serigen
