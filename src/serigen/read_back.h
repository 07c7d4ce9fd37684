// Event files read back by keyword and column, as the model reads them: the
// file's text and identity, its event and every answer but the number of
// events and the start (which no one event file holds), and the lines that
// serigen would write otherwise from those answers. --from takes only a
// file that serigen itself would write; --extend and --check read every
// file of a series with the same functions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/os.h"
#include "serigen/answers.h"
#include "serigen/calendar.h"

namespace serigen {

// Why an event file does not read back.
enum class ReadBackFailure {
  Missing,         // nothing at the path
  NotAFile,        // a directory, a device, a FIFO, or a file that cannot be read
  NotAnEventFile,  // too large, a byte-order mark or a TAB, a keyword line missing, no date or hours there
  NotTaken,        // an answer serigen does not take
  NotWritten,      // a line serigen would not write from the file's answers, or its own name
};

// An event file that does not read back: its name, the line (0: the whole
// file) and why.
struct ReadBackError {
  std::string file;
  std::size_t line;
  std::string why;
  ReadBackFailure failure = ReadBackFailure::NotAnEventFile;
};

// "serigen: <file>:<line>: <why>"
std::string read_back_report(const ReadBackError& e);

// The keyword lines that serigen reads from an event file.
inline constexpr std::array<std::string_view, 18> kReadKeywords = {
    ":filetype",      ":year",    ":month",  ":day",          ":hour",          ":hoursraindata",
    ":deltat_report", ":snwflg",  ":smrflg", ":vapflg",       ":resinflg",      ":wetflg",
    ":divertflg",     ":lakeflg", ":iceflg", ":disaggregate", ":basinfilename", ":griddedmodelfile",
};

// An event file as read: its bytes, its lines and the line of each
// keyword read. A reader of many files keeps one and reads each into it,
// so that they cost the memory of one.
struct EventFileText {
  std::string file;  // as the program names it
  os::FileId identity;
  std::string text;
  std::vector<std::string_view> lines;               // into `text`, without line ends
  std::array<std::size_t, kReadKeywords.size()> at;  // the first line of each keyword, or kNoLine
  std::string written;                               // the file as serigen writes it, to compare
  static constexpr std::size_t kNoLine = SIZE_MAX;
};

// Reads the file at `path` (as the program names it) into `into`. Throws
// ReadBackError: Missing, NotAFile or NotAnEventFile.
void read_event_file(const std::string& path, EventFileText& into);

// A line that serigen would write otherwise, or an answer it does not take.
struct LineDifference {
  std::size_t line = 0;  // from 1
  std::string keyword;   // empty for a line without one
  std::string there;     // the line as it stands, blanks around it taken off; cut
  std::string writes;    // what serigen writes there, or the answers it takes there
  std::string why;       // in words, as a report gives it
};

// What an event file says: its event and its answers, each read by keyword
// and column and taken by the rule that wrote it.
struct FileAnswers {
  Answers answers;  // months_per_event by its hours: 1, 12, or 0 when neither
  Event event;      // date texts, name and hours as the file gives them
  std::int32_t day = 0;
  std::int32_t hour = 0;
  bool old_leap_rule = false;             // hours reckoned by the classic leap rule
  std::vector<LineDifference> not_taken;  // answers serigen does not take, in the order read; those keep their defaults
  std::uint32_t not_taken_questions = 0;  // the same, a bit per question of the question table
};

// Throws ReadBackError (NotAnEventFile) when a keyword line is missing or
// the date lines or hours hold no numbers.
FileAnswers answers_of(const EventFileText& file);

// The file written again in memory from its own answers and event, compared
// line by line but for trailing blanks: every line that differs (the lines
// of answers not taken give those instead), at most `most`. The total is
// returned in `count`.
std::vector<LineDifference> unwritten_lines(EventFileText& file, const FileAnswers& answers, std::size_t most,
                                            std::int64_t& count);

// "event\\19000201.evt reckons its 696 hours by the old leap rule ...".
std::string old_leap_rule_text(const std::string& file, std::int32_t hours);

struct ReadBack {
  Answers answers;  // all but event_count and start
  Event event;      // the file's own event: date texts, name, hours
  std::vector<std::string> warnings;
};

// --from: the answers of a file that serigen itself would write from them.
// `path` as the program names files (event\\20101201.evt); its own name must
// agree with its designation. Throws ReadBackError at the first difference.
ReadBack read_back_event_file(const std::string& path);

}  // namespace serigen
