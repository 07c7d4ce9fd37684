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
// The most that the chain list of any series serigen writes holds: a line
// of 75 bytes for each month from the year 1000 to the year 9999.
inline constexpr std::int64_t kMaxChainListBytes = 108'000 * 75;
// A line of the list is kept to this many bytes; serigen writes 75.
inline constexpr std::size_t kMaxChainLineBytes = 1024;

// The chain list there now, read line by line: every reader of the list
// reads it through this one, so that no list costs more memory than one
// line, and none is read past kMaxChainListBytes. A list larger than that
// is refused by its size before any of its lines is read. Only a regular
// file is read (a link there is not the run's own list).
class ChainListReader {
 public:
  enum class State { Open, Missing, NotAFile, TooLarge, Unreadable };

  ChainListReader();
  ~ChainListReader();
  ChainListReader(const ChainListReader&) = delete;
  ChainListReader& operator=(const ChainListReader&) = delete;

  State state() const { return state_; }
  // The list's size in bytes as found at the open (TooLarge: at least that).
  std::int64_t size() const { return size_; }
  // The next line, without its line end, kept to kMaxChainLineBytes;
  // false at the end of the list, or when it cannot be read further
  // (state() then says why).
  bool next(std::string& line);
  // The number of the line last given, from 1.
  std::int64_t line_number() const { return line_number_; }

 private:
  bool fill();

  State state_ = State::Open;
  int fd_ = -1;
  int error_ = 0;
  std::int64_t size_ = 0;
  std::int64_t read_ = 0;
  std::int64_t line_number_ = 0;
  std::string buffer_;
  std::size_t at_ = 0;
  bool at_end_ = false;

  friend std::string chain_list_trouble(const ChainListReader& list, const std::string& directory);
};

// Why a list cannot be read, for a report: "there is no chain list
// event\events_to_follow.txt here" (or "in DIR" where -C gave `directory`),
// "event\events_to_follow.txt is not a regular file", ... Empty when it can
// be.
std::string chain_list_trouble(const ChainListReader& list, const std::string& directory = {});

// Stops the run (exit 1) with one line naming `reader` (--extend, --check)
// when the list cannot be read, or, when `lines` is 0, names no event.
void stop_unless_readable(const ChainListReader& list, std::string_view reader, const std::string& directory = {});
void stop_if_empty(std::int64_t lines, std::string_view reader);

// Opens the list before the first event, never through a link; the list is
// made or replaced by its first line, so a run that writes no event leaves
// it as it was. A link or
// a FIFO there is an open error; a list that cannot be opened otherwise is
// reported on the error stream and the run goes on without it. Returns
// whether it is open.
bool open_chain_list(Console& con, FileUnit& chain);

// What the list there now names that the series' list will not (another
// series, or a shorter one): its lines that name no event file of the
// series, compared as text (blanks around them and blank lines aside, in
// any order), how many, and the first and the last in the list's order,
// kept to kMaxChainLineBytes. A list too large to be any series' is not
// compared: `too_large` holds its size.
struct DroppedLines {
  std::int64_t count = 0;
  std::string first = {};
  std::string last = {};
  std::int64_t too_large = 0;
};
DroppedLines lines_dropped_from_the_list(const Series& series);

// "event\events_to_follow.txt names 2 events that the new list will not:
// event\20101101.evt to event\20101201.evt", or that the list is too large
// to compare; empty when nothing is dropped.
std::string dropped_lines_text(const DroppedLines& dropped);

// The chain line of an event file, waiting for the next flush.
void list_event(FileUnit& chain, const FileName& event_file);

// After the event file is written: the "... created" line (unless `quiet`)
// and the chain line.
void confirm_event(Console& con, const FileName& event_file, FileUnit& chain, bool quiet = false);

}  // namespace serigen
