// --inputs: the data files the event files name, read back from the event
// file's own lines, and one listing per data directory.
#include "serigen/inputs.h"

#include <filesystem>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "serigen/event_writer.h"
#include "serigen/name_table.h"

namespace serigen {

namespace {

// The lines of the basin's and the data files: 54 to 95.
constexpr std::size_t kFirstFileLine = 54;
constexpr std::size_t kLastFileLine = 95;

std::string folded(std::string name) {
#ifdef _WIN32
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
#endif
  return name;
}

}  // namespace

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

bool DataDirectories::has(const std::string& path) {
  const std::size_t cut = path.find_last_of('\\');
  const std::string directory = cut == std::string::npos ? std::string() : path.substr(0, cut);
  auto [at, added] = listed_.try_emplace(directory);
  if (added) {
    namespace fs = std::filesystem;
    const fs::path native = directory.empty() ? fs::path(".") : fs::path(native_path(directory));
    std::error_code ec;
    const bool there = fs::is_directory(native, ec);
    fs::directory_iterator it(native, ec);
    if (there && ec) unreadable_.push_back(directory);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code type;
      if (it->is_regular_file(type)) at->second.insert(folded(it->path().filename().string()));
    }
  }
  return at->second.contains(folded(cut == std::string::npos ? path : path.substr(cut + 1)));
}

InputsReport find_inputs(const Series& series, const Answers& answers, bool per_event) {
  InputsReport report;
  DataDirectories directories;
  std::string text;
  for (const SeriesEvent& e : series) {
    text.clear();
    format_event(text, answers, e.event, build_name_table(answers.basin, answers.designation, e.event.name).files);
    const std::vector<DataFileNamed> files = data_files_named(text);
    if (report.keywords.empty()) {
      for (const DataFileNamed& f : files) {
        const std::size_t cut = f.path.find_last_of('\\');
        report.keywords.push_back({f.keyword, cut == std::string::npos ? "" : f.path.substr(0, cut + 1)});
      }
    }
    EventInputs event{e.number, {}};
    for (std::size_t k = 0; k < files.size() && k < report.keywords.size(); ++k) {
      KeywordInputs& tally = report.keywords[k];
      const bool there = directories.has(files[k].path);
      ++tally.named;
      if (there) {
        ++tally.there;
      } else if (files[k].path != tally.last_missing) {
        // The basin's files are the same for every event: named once.
        tally.last_missing = files[k].path;
        ++tally.missing_names;
        if (tally.first_missing.size() < 3) tally.first_missing.push_back(files[k].path);
      }
      if (per_event) event.files.emplace_back(files[k], there);
    }
    if (per_event) report.events.push_back(std::move(event));
  }
  report.unreadable = directories.unreadable();
  return report;
}

std::vector<std::string> inputs_table(const InputsReport& report) {
  std::vector<std::string> lines;
  std::int64_t there = 0;
  std::int64_t named = 0;
  for (const KeywordInputs& k : report.keywords) {
    std::string line = k.keyword;
    line.resize(std::max<std::size_t>(line.size() + 1, kKeywordColumns), ' ');
    std::string directory = k.directory;
    directory.resize(std::max<std::size_t>(directory.size(), 6), ' ');
    line += directory + "  " + std::to_string(k.there) + " of " + std::to_string(k.named);
    if (k.there < k.named) {
      line += "  missing: ";
      for (std::size_t i = 0; i < k.first_missing.size(); ++i)
        line += (i > 0 ? ", " : "") + excerpt(k.first_missing[i], 80);
      const std::int64_t more = k.missing_names - static_cast<std::int64_t>(k.first_missing.size());
      if (more > 0) line += " and " + std::to_string(more) + " more";
    }
    lines.push_back(line);
    there += k.there;
    named += k.named;
  }
  lines.push_back(std::to_string(there) + " of the " + std::to_string(named) + " data files named are there; " +
                  std::to_string(named - there) + " missing");
  return lines;
}

}  // namespace serigen
