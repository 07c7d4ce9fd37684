// --inputs: the data files the event files name, read back from the event
// file's own lines, each looked at where it stands, and counted per keyword.
#include "serigen/inputs.h"

#include <algorithm>
#include <filesystem>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/os.h"
#include "serigen/event_writer.h"
#include "serigen/name_table.h"

namespace serigen {

namespace {

// The lines of the basin's and the data files: 54 to 95.
constexpr std::size_t kFirstFileLine = 54;
constexpr std::size_t kLastFileLine = 95;
// Missing files a keyword's line names before "and N more".
constexpr std::size_t kMissingNamed = 3;

std::string directory_of(const std::string& path) {
  const std::size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

// The text is read line by line, keeping each keyed line in the file range whose value after the
// keyword columns is not blank. The keyword is the first 30 columns with blanks stripped. A
// keyword-only line is blank past column 30, so it yields nothing.
std::vector<DataFileNamed> data_files_named(std::string_view text) {
  std::vector<DataFileNamed> files;
  std::size_t number = 0;
  for_each_line(text, [&](std::string_view line) {
    ++number;
    if (number < kFirstFileLine || number > kLastFileLine || !line.starts_with(':')) return;
    const std::string_view file = line.size() > kKeywordColumns ? strip_blanks(line.substr(kKeywordColumns)) : "";
    if (file.empty()) return;  // a keyword-only line
    files.push_back(
        {std::string(strip_blanks(line.substr(0, std::min(line.size(), kKeywordColumns)))), std::string(file)});
  });
  return files;
}

FoundAt look_at_data_file(const std::string& path) {
  namespace fs = std::filesystem;
  const std::string native = native_path(path);
  std::error_code ec;
  // symlink_status does not follow links, so a link is told apart from its target. not_found is
  // tested before ec because a missing path also sets ec.
  fs::file_status status = fs::symlink_status(native, ec);
  if (status.type() == fs::file_type::not_found) return {Found::Absent};
  if (ec) {
    // The third value records a permission refusal, which walk_inputs reads back as unsearchable.
    return {Found::Unreadable, ec.default_error_condition().value(), ec == std::errc::permission_denied};
  }
  if (fs::is_symlink(status)) {
    status = fs::status(native, ec);
    if (status.type() == fs::file_type::not_found) return {Found::DanglingLink};
    if (ec) return {Found::Unreadable, ec.default_error_condition().value()};  // a loop of links
  }
  if (fs::is_directory(status)) return {Found::Directory};
  if (!fs::is_regular_file(status)) return {Found::Unreadable, os::kNotAFile};
  // Only a regular file is tried for reading, and a nonzero code from os::readable_file marks it
  // unreadable.
  if (const int code = os::readable_file(native); code != 0) return {Found::Unreadable, code};
  return {Found::There};
}

// This indexes kFoundRows by the enumerator's value, so that table must list its rows in the order
// of Found.
const FoundRow& found_row(Found found) { return kFoundRows[static_cast<std::size_t>(found)]; }

std::string missing_reason(const FoundAt& at) {
  switch (at.found) {
    case Found::Directory:
    case Found::DanglingLink:
      return std::string(found_row(at.found).said);
    case Found::Unreadable:
      return std::string(found_row(at.found).said) + ": " + unreadable_reason(at);
    case Found::There:
    case Found::Absent:
      break;
  }
  // The result is empty for a file that is there or simply absent.
  return {};
}

std::string unreadable_reason(const FoundAt& at) {
  if (at.found != Found::Unreadable) return {};
  return at.code == os::kNotAFile ? "not a regular file" : os::error_text(at.code);
}

// Each event's text is formatted in memory with format_event, and its file names are read back
// from that text. A file whose keyword and path match those at the same place in the event before
// is marked repeated and reuses that look. A basin file shared by every event is therefore looked
// at once, but a path that recurs after a change is looked at again.
std::vector<std::string> walk_inputs(const Series& series, const Answers& answers, const EventInputsVisitor& visit) {
  std::vector<std::string> unreadable;
  std::string text;
  // What each line named for the event before, and what stood there.
  std::vector<DataFileSeen> before;
  std::vector<DataFileSeen> files;
  for (const SeriesEvent& e : series) {
    text.clear();
    format_event(text, answers, e.event, build_name_table(answers.basin, answers.designation, e.event.name).files);
    files.clear();
    for (DataFileNamed& named : data_files_named(text)) {
      const std::size_t k = files.size();
      DataFileSeen seen;
      seen.named = std::move(named);
      seen.repeated =
          k < before.size() && before[k].named.keyword == seen.named.keyword && before[k].named.path == seen.named.path;
      seen.at = seen.repeated ? before[k].at : look_at_data_file(seen.named.path);
      // Each directory that refused a fresh look is listed once, in the order it was first met.
      if (seen.at.unsearchable && !seen.repeated) {
        const std::string directory = directory_of(seen.named.path);
        if (!directory.empty() && std::find(unreadable.begin(), unreadable.end(), directory) == unreadable.end()) {
          unreadable.push_back(directory);
        }
      }
      files.push_back(std::move(seen));
    }
    visit(e, files);
    // The swap keeps this event's files as the ones before, and files is cleared at the top of the
    // next pass.
    before.swap(files);
  }
  return unreadable;
}

void count_event_inputs(InputsReport& report, const std::vector<DataFileSeen>& files) {
  const bool first = report.events++ == 0;
  // The first event fixes the keywords and their directories, each directory given a trailing
  // backslash when there is one. Later events are matched to these keywords by place.
  if (first) {
    for (const DataFileSeen& f : files) {
      const std::string directory = directory_of(f.named.path);
      KeywordInputs keyword;
      keyword.keyword = f.named.keyword;
      keyword.directory = directory.empty() ? directory : directory + '\\';
      report.keywords.push_back(std::move(keyword));
    }
  }
  for (std::size_t k = 0; k < files.size() && k < report.keywords.size(); ++k) {
    const DataFileSeen& f = files[k];
    KeywordInputs& tally = report.keywords[k];
    const bool there = f.at.found == Found::There;
    tally.last = f.at;
    // Any later event that does not repeat the file clears one_path.
    if (!first && !f.repeated) tally.one_path = false;
    // A repeated file is not counted again, so a path named by consecutive events counts once;
    // tally.last still takes its look.
    if (f.repeated) continue;
    ++tally.paths;
    tally.there += there;
    ++report.paths;
    report.there += there;
    if (!there && tally.first_missing.size() < kMissingNamed) tally.first_missing.push_back({f.named.path, f.at});
  }
}

InputsReport find_inputs(const Series& series, const Answers& answers) {
  InputsReport report;
  report.unreadable = walk_inputs(series, answers, [&](const SeriesEvent&, const std::vector<DataFileSeen>& files) {
    count_event_inputs(report, files);
  });
  return report;
}

std::vector<std::string> inputs_table(const InputsReport& report) {
  std::vector<std::string> lines;
  for (const KeywordInputs& k : report.keywords) {
    std::string line = k.keyword;
    // The keyword is padded to 30 columns, or given one blank after it when it is longer, and the
    // directory is padded to six.
    line.resize(std::max<std::size_t>(line.size() + 1, kKeywordColumns), ' ');
    std::string directory = k.directory;
    directory.resize(std::max<std::size_t>(directory.size(), 6), ' ');
    line += directory + "  there " + std::to_string(k.there) + " of " + std::to_string(k.paths);
    if (k.missing() > 0) {
      line += "  missing " + std::to_string(k.missing()) + ": ";
      for (std::size_t i = 0; i < k.first_missing.size(); ++i) {
        const MissingFile& m = k.first_missing[i];
        line += (i > 0 ? ", " : "") + excerpt(m.path, 80);
        if (const std::string why = missing_reason(m.at); !why.empty()) line += " (" + why + ")";
      }
      // Missing files beyond the ones named are given only as a count.
      const std::int64_t more = k.missing() - std::ssize(k.first_missing);
      if (more > 0) line += " and " + std::to_string(more) + " more";
    }
    lines.push_back(line);
  }
  lines.push_back(inputs_totals(report));
  return lines;
}

std::string inputs_totals(const InputsReport& report) {
  return "there " + std::to_string(report.there) + " of the " + std::to_string(report.paths) +
         " data files named; missing " + std::to_string(report.paths - report.there);
}

std::vector<std::string> for_each_missing_path(const Series& series, const Answers& answers,
                                               const std::function<void(const std::string&)>& each) {
  return walk_inputs(series, answers, [&](const SeriesEvent&, const std::vector<DataFileSeen>& files) {
    for (const DataFileSeen& f : files) {
      // Repeated files are skipped, so each run of one path is handed over once, in native form;
      // the walk's unreadable directories are returned.
      if (f.at.found != Found::There && !f.repeated) each(native_path(f.named.path));
    }
  });
}

}  // namespace serigen
