// --extend and --until: the series that the chain list names, read back
// from its lines and its last event file, and checked before it grows.
#include "serigen/extension.h"

#include <algorithm>
#include <filesystem>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "serigen/answer_rules.h"
#include "serigen/chain_list.h"
#include "serigen/check.h"
#include "serigen/check_report.h"
#include "serigen/questions.h"
#include "serigen/read_back.h"
#include "serigen/series.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

// `reader` is the option that reads the list: --extend, --until, or
// --inputs alone.
[[noreturn]] void cannot_extend(std::string_view reader, const std::string& why) {
  // This stops the run with one line of the form "serigen: <reader>: <why>". It is declared
  // noreturn, so callers need no path after it.
  stop_with_message("serigen: " + std::string(reader) + ": " + why);
}

// What the first reading of the list gives: how many lines name events,
// and the first and the last of them, without their blanks.
struct ListEnds {
  std::int64_t count = 0;
  std::string first;
  std::string last;
};

ListEnds list_ends(std::string_view reader, const std::string& directory) {
  ChainListReader list;
  stop_unless_readable(list, reader, directory);
  const std::string name(kChainListPath);
  ListEnds ends;
  std::string line;
  while (list.next(line)) {
    // What serigen never writes in a list is named as such.
    if (list.line_number() == 1 && line.starts_with(kUtf8ByteOrderMark)) {
      cannot_extend(reader,
                    name + " begins with a byte-order mark, which serigen never writes; save the list without one");
    }
    if (line.find('\t') != std::string::npos) {
      cannot_extend(reader, "line " + std::to_string(list.line_number()) + " of " + name +
                                " holds a TAB, which serigen never writes; write blanks or give the file names alone");
    }
    const std::string_view text = strip_blanks(line);
    if (text.empty()) continue;
    // Because of the post-increment, this is true only for the first non-blank line.
    if (ends.count++ == 0) ends.first = text;
    ends.last = text;
  }
  stop_unless_readable(list, reader);
  stop_if_empty(ends.count, reader);
  return ends;
}

}  // namespace

// This counts the months from the series start to `month`, converts them to the number of events
// needed to cover it, and subtracts the events already held. Example: a start in March and a month
// in May of the next year give 14 months. A monthly series then needs 15 events and, holding 10,
// adds 5; a yearly one needs 1 + 14/12 = 2 and, holding 1, adds 1.
std::int64_t events_until(const Answers& series, const Date& month) {
  const Date& s = series.start;
  const std::int64_t months = (std::int64_t{month.year} - s.year) * 12 + month.month - s.month;
  if (months < 0) return 0;
  const std::int64_t covering = 1 + months / series.months_per_event;
  // The result is clamped at zero when the series already reaches past `month`.
  return std::max<std::int64_t>(0, covering - series.event_count);
}

Extension series_to_extend(std::int32_t more, const std::optional<Date>& until, const std::string& directory) {
  // --until wins over a positive `more`, here and again for x.more.
  const std::string_view reader = until ? "--until" : more > 0 ? "--extend" : "--inputs";
  const std::string list(kChainListPath);
  const ListEnds ends = list_ends(reader, directory);
  std::error_code ec;
  // The error code is not examined, so a path that cannot be looked at counts as no event file.
  if (!ends.last.ends_with(".evt") || !std::filesystem::is_regular_file(native_path(ends.last), ec)) {
    cannot_extend(reader, "the last line of " + list + " names no event file " +
                              (directory.empty() ? "here" : "in " + shown_place(directory, "")) + " (\"" +
                              excerpt(ends.last) +
                              "\"), whose answers it would take: restore that file, or take "
                              "the line out of the list to grow the series from the event before");
  }
  ReadBack back;
  try {
    back = read_back_event_file(ends.last);
  } catch (const ReadBackError& e) {
    stop_with_message(read_back_report(e) + "; serigen " + std::string(reader) +
                      " reads the answers of the series from it");
  }
  // The series starts on the date of the first event's name.
  const std::size_t at = ends.first.find('\\');
  Date start;
  const std::string digits = at == std::string::npos ? std::string() : ends.first.substr(at + 1, 8);
  if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos) {
    cannot_extend(reader,
                  "the first line of " + list + " names no event of a series (\"" + excerpt(ends.first) + "\")");
  }
  start.year = std::stoi(digits.substr(0, 4));
  start.month = std::stoi(digits.substr(4, 2));
  start.day = std::stoi(digits.substr(6, 2));
  start.hour = std::stoi(std::string(back.event.hour_text.view()));
  try {
    check_start(start, true, ends.first);
  } catch (const Refusal&) {
    cannot_extend(reader,
                  "the first line of " + list + " names no event of a series (\"" + excerpt(ends.first) + "\")");
  }
  Answers answers = back.answers;
  answers.start = start;
  if (ends.count > INT32_MAX) cannot_extend(reader, "too many events");
  // At this point the series spans exactly the listed events, so the walk below compares one
  // non-blank line per event.
  answers.event_count = static_cast<std::int32_t>(ends.count);
  // Every line must name the file that the series gives it.
  {
    // This is the second reading of the list, walked in step with a series rebuilt from the
    // answers. The number in the message is the event's number in the series, which counts only
    // non-blank lines.
    const Series series(answers);
    auto e = series.begin();
    ChainListReader lines;
    std::string line;
    while (lines.next(line)) {
      const std::string_view text = strip_blanks(line);
      if (text.empty()) continue;
      if (e == std::default_sentinel) break;
      if (text != e->file.trimmed()) {
        cannot_extend(reader, list + " is not one series: line " + std::to_string(e->number) + " names " +
                                  excerpt(text) + " where the series from " + excerpt(ends.first) + " has " +
                                  std::string(e->file.trimmed()) + "; serigen --check names every problem");
      }
      ++e;
    }
    stop_unless_readable(lines, reader);
  }
  Extension x;
  x.listed = ends.count;
  x.warnings = std::move(back.warnings);
  x.more = until ? events_until(answers, *until) : more;
  if (until && x.more == 0) {
    const std::string month = start_text(*until).substr(0, 7);
    // Months are compared as year*12 + month, so any month in an earlier year counts as before.
    const bool before = std::int64_t{until->year} * 12 + until->month < std::int64_t{start.year} * 12 + start.month;
    x.nothing_to_add = before
                           ? month + " is before the series, which starts " + start_text(start) + "; nothing is added"
                           : "the series holds the event that covers " + month + " already; nothing is added";
  }
  const std::int64_t all = answers.event_count + x.more;
  if (all > INT32_MAX) cannot_extend(reader, "too many events");
  answers.event_count = static_cast<std::int32_t>(all);
  // The length is checked with the added events counted in, before any file is looked at.
  try {
    check_series_length(answers.start, answers.event_count, answers.months_per_event);
  } catch (const Refusal& r) {
    cannot_extend(reader, "the series would go past the year 9999 (" + r.accepted + ")");
  }
  // The listed files that are there, before the series grows.
  if (x.more > 0) {
    const SeriesCheck check = check_series(CheckFor::Extend, reader, false, directory);
    if (const auto stop = first_break(check, reader)) stop_with_message(*stop);
    for (std::string& w : difference_warnings(check)) x.warnings.push_back(std::move(w));
  }
  for (const Question& q : kQuestions) {
    // Each question the grown series asks is recorded under its key with an empty place, the form
    // an option's answer takes.
    if (is_asked(q, answers)) x.given[index_of(q)] = GivenAnswer{answer_of(answers, q), std::string(q.key), ""};
  }
  return x;
}

}  // namespace serigen
