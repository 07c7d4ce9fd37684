// --inputs: the data files that the event files of a series name, and what
// stands at each one's path. The series is walked one event at a time and
// each file is looked at where it is named, so that nothing is kept per
// event: the memory of a walk is that of one event, however long the
// series.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "serigen/answers.h"
#include "serigen/series.h"

namespace serigen {

// A data file an event file names: the line's keyword and the path, as the
// file gives it (basin\gr10k_shd.r2c).
struct DataFileNamed {
  std::string keyword;
  std::string path;
};

// The data files that an event file's text names, in the order of its
// lines: the basin lines and every data-file line (keyword-only lines name
// none).
std::vector<DataFileNamed> data_files_named(std::string_view event_text);

// What stands where a data file should be. A file is there when it is a
// regular file, or a link to one, that may be read; everything else makes
// it missing, for the reason given.
enum class Found {
  There,
  Absent,        // nothing at the path
  Directory,     // a directory, or a link to one
  DanglingLink,  // a link to nothing
  Unreadable,    // a file that may not be read, anything that is not a file (a FIFO, a device), or a path
                 // the system cannot look at (a directory on the way that may not be searched)
};

struct FoundAt {
  Found found = Found::Absent;
  int code = 0;               // Unreadable: the system's reason, or os::kNotAFile
  bool unsearchable = false;  // Unreadable: the path cannot be looked at, for want of permission on a directory
};

// Looks at the path (relative to the working directory, with '\').
FoundAt look_at_data_file(const std::string& path);

// What stands at a data file's path, in each of the ways it is said: the
// word of --json ("" when it is there), the grid's mark, and the words of
// the grid's key, which a text gives as the reason a file is missing where
// it is more than absence.
struct FoundRow {
  Found found;
  std::string_view word;
  char mark;
  std::string_view said;
};
inline constexpr FoundRow kFoundRows[] = {
    {Found::There, "", '#', "there"},
    {Found::Absent, "absent", '.', "missing"},
    {Found::Directory, "directory", 'd', "a directory"},
    {Found::DanglingLink, "dangling_link", 'l', "a dangling link"},
    {Found::Unreadable, "unreadable", '?', "cannot be read"},
};
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kFoundRows); ++i) {
        if (kFoundRows[i].found != static_cast<Found>(i)) return false;
      }
      return true;
    }(),
    "a row of kFoundRows for each Found, in its order");
const FoundRow& found_row(Found found);

// Why a file that is not there is missing, for the text: "a directory", "a
// dangling link", "cannot be read: Permission denied"; empty when it is
// there or simply absent.
std::string missing_reason(const FoundAt& at);
// The system's reason why a file cannot be read: "Permission denied", "not
// a regular file"; empty for any other file.
std::string unreadable_reason(const FoundAt& at);

// A data file of one event, with what stands at its path.
struct DataFileSeen {
  DataFileNamed named;
  FoundAt at;
  bool repeated = false;  // the path this keyword named for the event before: counted already
};

// Walks the series, looking at every data file that each event file names,
// and hands each event with its files to `visit`. A keyword's file that is
// the one it named for the event before (the basin's files) is looked at
// once. Returns the data directories that cannot be searched.
using EventInputsVisitor = std::function<void(const SeriesEvent&, const std::vector<DataFileSeen>&)>;
std::vector<std::string> walk_inputs(const Series& series, const Answers& answers, const EventInputsVisitor& visit);

// A missing file as the text names it.
struct MissingFile {
  std::string path;
  FoundAt at;
};

// Per keyword, in the order of the event file: the distinct paths it names
// and how many of them are there. A keyword names either the same path for
// every event (the basin's files) or one path per event, which holds the
// event's name: comparing each path with the one before counts each once.
// No two lines of an event file name one path, so the sums over keywords
// count distinct paths too.
struct KeywordInputs {
  std::string keyword;
  std::string directory;                   // radcl\ ; empty when the files stand in the working directory
  std::int64_t paths = 0;                  // distinct paths named
  std::int64_t there = 0;                  // of them, there
  std::vector<MissingFile> first_missing;  // the first three missing, each once
  bool one_path = true;                    // the same path for every event of the series
  FoundAt last;                            // what stands at the last path named
  std::int64_t missing() const { return paths - there; }
};

struct InputsReport {
  std::int64_t events = 0;
  std::vector<KeywordInputs> keywords;
  std::int64_t paths = 0;               // distinct paths named
  std::int64_t there = 0;               // of them, there
  std::vector<std::string> unreadable;  // data directories that cannot be searched
};

// Adds one event's files to the counts.
void count_event_inputs(InputsReport& report, const std::vector<DataFileSeen>& files);

// Walks the series and counts its data files.
InputsReport find_inputs(const Series& series, const Answers& answers);

// The text of --inputs: one line per keyword ("there 11 of 12  missing 1:
// ..."), then the totals.
std::vector<std::string> inputs_table(const InputsReport& report);
// The totals line, of distinct paths: "there 35 of the 432 data files
// named; missing 397".
std::string inputs_totals(const InputsReport& report);

// --missing: walks the series and hands the path of every missing data
// file to `each`, once, in the order the events name them, in the
// platform's form (native separators), relative to the working directory.
// Returns the data directories that cannot be searched.
std::vector<std::string> for_each_missing_path(const Series& series, const Answers& answers,
                                               const std::function<void(const std::string&)>& each);

}  // namespace serigen
