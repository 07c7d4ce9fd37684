// --extend: the series that the chain list names, read back from its
// first line and its last event file.
#include "serigen/extension.h"

#include <filesystem>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "serigen/answer_rules.h"
#include "serigen/chain_list.h"
#include "serigen/read_back.h"
#include "serigen/series.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

// `reader` is the option that reads the list: --extend, or --inputs alone.
[[noreturn]] void cannot_extend(std::string_view reader, const std::string& why) {
  stop_with_message("serigen: " + std::string(reader) + ": " + why);
}

std::vector<std::string> chain_lines(std::string_view reader) {
  const std::string list(kChainListPath);
  const std::string native = native_path(list);
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(native, ec);
  if (!std::filesystem::exists(status)) {
    cannot_extend(reader, "there is no chain list " + list + " here; run serigen " + std::string(reader) +
                              " in the working directory of the series");
  }
  std::string text;
  if (!std::filesystem::is_regular_file(status) || read_whole_file(native, kMaxChainListBytes + 1, text) != 0) {
    cannot_extend(reader, list + " is not a regular file");
  }
  if (text.size() > kMaxChainListBytes) cannot_extend(reader, list + " is too large for a chain list");
  std::vector<std::string> lines;
  for_each_line(text, [&](std::string_view line) {
    // What serigen never writes in a list is named as such.
    if (lines.empty() && line.starts_with(kUtf8ByteOrderMark)) {
      cannot_extend(reader,
                    list + " begins with a byte-order mark, which serigen never writes; save the list without one");
    }
    if (line.find('\t') != std::string_view::npos) {
      cannot_extend(reader, "line " + std::to_string(lines.size() + 1) + " of " + list +
                                " holds a TAB, which serigen never writes; write blanks or give the file names alone");
    }
    if (len_trim(line) > 0) lines.emplace_back(line.substr(0, len_trim(line)));
  });
  if (lines.empty()) cannot_extend(reader, "the chain list " + list + " is empty; there is no series to extend");
  return lines;
}

// A chain line without its leading blank.
std::string named_file(const std::string& line) { return line.substr(line.find_first_not_of(' ')); }

}  // namespace

Extension series_to_extend(std::int32_t more) {
  const std::string_view reader = more > 0 ? "--extend" : "--inputs";
  const std::vector<std::string> lines = chain_lines(reader);
  const std::string last = named_file(lines.back());
  std::error_code ec;
  if (!last.ends_with(".evt") || !std::filesystem::is_regular_file(native_path(last), ec)) {
    cannot_extend(reader, "the last line of " + std::string(kChainListPath) + " names no event file here (\"" +
                              excerpt(last) + "\")");
  }
  ReadBack back;
  try {
    back = read_back_event_file(last);
  } catch (const ReadBackError& e) {
    stop_with_message(read_back_report(e) + "; serigen " + std::string(reader) +
                      " reads the answers of the series from it");
  }
  // The series starts on the date of the first event's name.
  const std::string first = named_file(lines.front());
  const std::size_t at = first.find('\\');
  Date start;
  const std::string digits = at == std::string::npos ? std::string() : first.substr(at + 1, 8);
  if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos) {
    cannot_extend(reader, "the first line of " + std::string(kChainListPath) + " names no event of a series (\"" +
                              excerpt(first) + "\")");
  }
  start.year = std::stoi(digits.substr(0, 4));
  start.month = std::stoi(digits.substr(4, 2));
  start.day = std::stoi(digits.substr(6, 2));
  start.hour = std::stoi(std::string(back.event.hour_text.view()));
  Answers answers = back.answers;
  answers.start = start;
  answers.event_count = static_cast<std::int32_t>(lines.size());
  try {
    check_start(start, true, first);
  } catch (const Refusal&) {
    cannot_extend(reader, "the first line of " + std::string(kChainListPath) + " names no event of a series (\"" +
                              excerpt(first) + "\")");
  }
  // Every line must name the file that the series gives it.
  Extension x;
  for (const SeriesEvent& e : Series(answers)) {
    const std::string& line = lines[static_cast<std::size_t>(e.number - 1)];
    if (named_file(line) != e.file.trimmed()) {
      cannot_extend(reader, std::string(kChainListPath) + " is not one series: line " + std::to_string(e.number) +
                                " names " + excerpt(named_file(line)) + " where the series from " +
                                excerpt(named_file(lines.front())) + " has " + std::string(e.file.trimmed()));
    }
    x.listed.push_back(e.file);
  }
  const std::int64_t all = std::int64_t{answers.event_count} + more;
  if (all > INT32_MAX) cannot_extend(reader, "too many events");
  answers.event_count = static_cast<std::int32_t>(all);
  try {
    check_series_length(answers.start, answers.event_count, answers.months_per_event);
  } catch (const Refusal& r) {
    cannot_extend(reader, "the series would go past the year 9999 (" + r.accepted + ")");
  }
  for (const Question& q : kQuestions) {
    if (is_asked(q, answers)) x.given[index_of(q)] = GivenAnswer{answer_of(answers, q), std::string(q.key), ""};
  }
  x.warnings = std::move(back.warnings);
  return x;
}

}  // namespace serigen
