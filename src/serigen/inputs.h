// --inputs: the data files that the event files of a series name, and
// whether each is there. A directory is listed once, however many files of
// the series stand in it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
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

// What stands in the data directories: each is listed once, when first
// asked about. A file is there when it is a regular file or a link to one
// (names compared without letter case on Windows).
class DataDirectories {
 public:
  bool has(const std::string& path);
  // Directories that are there but cannot be listed.
  const std::vector<std::string>& unreadable() const { return unreadable_; }

 private:
  std::map<std::string, std::set<std::string>> listed_;
  std::vector<std::string> unreadable_;
};

// Per keyword, in the order of the event file: how many events name a file
// there, and the first missing ones.
struct KeywordInputs {
  std::string keyword;
  std::string directory;  // radcl\ ; empty when the files stand in the working directory
  std::int64_t there = 0;
  std::int64_t named = 0;
  std::vector<std::string> first_missing{};  // at most three, each once
  std::int64_t missing_names = 0;            // missing files, a file named by several events counted once
  std::string last_missing{};
};

// Per event, for --json: every data file with whether it is there.
struct EventInputs {
  std::int64_t number = 0;
  std::vector<std::pair<DataFileNamed, bool>> files;
};

struct InputsReport {
  std::vector<KeywordInputs> keywords;
  std::vector<EventInputs> events;  // kept only when asked for
  std::vector<std::string> unreadable;
};

// Walks the series and looks for every data file it names.
InputsReport find_inputs(const Series& series, const Answers& answers, bool per_event);

// The table: one line per keyword, then the totals.
std::vector<std::string> inputs_table(const InputsReport& report);

}  // namespace serigen
