// The words of --check, its JSON document, and --extend's stop and
// warnings from a check.
#include "serigen/check_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "format/io_error.h"
#include "serigen/json_output.h"

namespace serigen {

namespace {

// The count picks the form: 1 reads "1 missing event file", while 0 and 2 both take the plural, as
// in "2 missing event files".
std::string counted(std::int64_t count, ProblemKind kind) {
  const ProblemKindRow& row = kind_row(kind);
  return std::to_string(count) + " " + std::string(count == 1 ? row.one : row.many);
}

// "1 missing event file, 2 events that are not the next of the series".
std::string counts_of(const SeriesCheck& check, bool breaks) {
  // Walks the table, so kinds come in the enum's order. Only kinds of the asked group (breaks or
  // differences) with a nonzero count are joined with ", ". The text is empty when there are none.
  std::string text;
  for (const ProblemKindRow& row : kProblemKinds) {
    const std::int64_t n = check.counts[static_cast<std::size_t>(row.kind)];
    if (row.breaks != breaks || n == 0) continue;
    text += (text.empty() ? "" : ", ") + counted(n, row.kind);
  }
  return text;
}

// When no event file gave the hour, this cuts the last three characters of start_text's form:
// "2010 06 15 00" becomes "2010 06 15".
std::string date_text(const Date& date, bool with_hour) {
  const std::string text = start_text(date);
  return with_hour ? text : text.substr(0, text.size() - 3);
}

}  // namespace

// Both dates are shown or neither, so a series with only one known end reads without a range. The
// differences are added after either verdict.
std::string verdict(const SeriesCheck& check) {
  std::string text = "the series of " + std::to_string(check.events) + (check.events == 1 ? " event" : " events");
  if (check.start && check.end) {
    text += " from " + date_text(*check.start, check.hour_known) + " to " + date_text(*check.end, check.hour_known);
  }
  text += check.broken() ? " is broken: " + counts_of(check, true) : " is whole";
  if (check.differs()) text += "; differences: " + counts_of(check, false);
  return text;
}

// With quiet, a whole series gives no lines at all, and a broken one gives only its verdict line.
std::vector<std::string> check_report(const SeriesCheck& check, bool quiet) {
  std::vector<std::string> lines;
  if (quiet && !check.broken()) return lines;
  lines.push_back(verdict(check));
  if (quiet) return lines;
  // Each kind with a count gets an empty line, then its heading, in table order. Only kept
  // problems are listed, so the count can exceed what is shown.
  for (const ProblemKindRow& row : kProblemKinds) {
    const std::int64_t count = check.counts[static_cast<std::size_t>(row.kind)];
    if (count == 0) continue;
    lines.emplace_back();
    lines.push_back(std::string(row.heading) + ":");
    std::int64_t shown = 0;
    for (const Problem& p : check.problems) {
      if (p.kind != row.kind) continue;
      lines.push_back("  " + p.text);
      ++shown;
    }
    // For missing data files under --inputs, the inputs totals take the place of the "and N more"
    // line.
    if (row.kind == ProblemKind::MissingDataFile && check.inputs) {
      lines.push_back("  " + inputs_totals(*check.inputs));
    } else if (count > shown) {
      // Example: a count of 1200 with 1000 kept ends the group with "and 200 more".
      lines.push_back("  and " + std::to_string(count - shown) + " more");
    }
  }
  return lines;
}

// ordered_json keeps keys in insertion order, so every document lists its fields in the order
// written here.
std::string check_json(const SeriesCheck& check) {
  using nlohmann::ordered_json;
  const auto or_null = [](const auto& value, bool there) { return there ? ordered_json(value) : ordered_json(); };
  ordered_json doc;
  doc["version"] = 1;
  doc["events"] = check.events;
  doc["start"] = check.start ? ordered_json(iso_date(*check.start)) : ordered_json();
  doc["end"] = check.end ? ordered_json(iso_date(*check.end)) : ordered_json();
  doc["whole"] = !check.broken();
  ordered_json counts = ordered_json::object();
  // Every kind is listed by its script name, zeros included, so a script can read any count
  // without testing for the key.
  for (const ProblemKindRow& row : kProblemKinds) counts[row.name] = check.counts[static_cast<std::size_t>(row.kind)];
  doc["counts"] = std::move(counts);
  ordered_json problems = ordered_json::array();
  // The problems are regrouped by kind in table order, not in the order they were found, to match
  // the text report.
  for (const ProblemKindRow& row : kProblemKinds) {
    for (const Problem& p : check.problems) {
      if (p.kind != row.kind) continue;
      ordered_json o;
      o["kind"] = row.name;
      o["breaks"] = row.breaks;
      // Zero and the empty string mean "none" in Problem, so or_null turns them into JSON null
      // here.
      o["event"] = or_null(p.event, p.event > 0);
      o["file"] = or_null(p.file, !p.file.empty());
      switch (p.kind) {
        case ProblemKind::NotAnEventFile:
          o["line"] = or_null(p.line, p.line > 0);
          break;
        case ProblemKind::NotAnEventPath:
          // For this kind the line number counts in the chain list, not in an event file, hence a
          // different key.
          o["list_line"] = p.line;
          break;
        case ProblemKind::NotTheNext:
          o["how"] = p.what;
          o["expected"] = or_null(p.expected, !p.expected.empty());
          break;
        case ProblemKind::OneFile:
          o["other_event"] = p.other_event;
          o["other_file"] = p.other_file;
          break;
        case ProblemKind::MissingDataFile:
          o["keyword"] = p.what;
          break;
        case ProblemKind::OtherAnswers: {
          o["answer"] = p.what;
          o["value"] = p.found;
          o["series_value"] = p.expected;
          ordered_json events = ordered_json::array();
          for (const auto& [from, to] : p.events) events.push_back({from, to});
          o["events"] = std::move(events);
          break;
        }
        case ProblemKind::UnwrittenLine:
          o["line"] = p.line;
          o["keyword"] = p.what;
          o["there"] = p.found;
          o["writes"] = p.expected;
          break;
        default:
          break;
      }
      o["text"] = p.text;
      problems.push_back(std::move(o));
    }
  }
  doc["problems"] = std::move(problems);
  if (check.inputs) doc["unreadable_directories"] = check.inputs->unreadable;
  // Text that is not UTF-8 (a code page's name) is replaced, never an error.
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

// Blank entries go out as empty lines; every other line is indented by one space.
void show_check(Console& con, const SeriesCheck& check, bool quiet, bool json) {
  if (json) {
    say_as_is(con, check_json(check));
    return;
  }
  for (const std::string& line : check_report(check, quiet)) {
    if (line.empty()) {
      say(con, {});
    } else {
      say_as_is(con, " " + line);
    }
  }
}

// Returns nothing when no breaking problem is kept, so the caller goes on to write.
std::optional<std::string> first_break(const SeriesCheck& check, std::string_view reader) {
  // The first of the first kind: two paths that are one file come before
  // what that does to the calendar.
  for (const ProblemKindRow& row : kProblemKinds) {
    if (!row.breaks) continue;
    for (const Problem& p : check.problems) {
      if (p.kind != row.kind) continue;
      return "serigen: " + std::string(reader) + ": " + p.text +
             "; nothing was written; serigen --check names every problem of the series";
    }
  }
  return std::nullopt;
}

std::vector<std::string> difference_warnings(const SeriesCheck& check) {
  std::vector<std::string> warnings;
  // Only these two kinds of difference warn. Old leap rule and unlisted files stay silent for
  // --extend and --until.
  for (ProblemKind kind : {ProblemKind::OtherAnswers, ProblemKind::UnwrittenLine}) {
    const std::int64_t count = check.counts[static_cast<std::size_t>(kind)];
    if (count == 0) continue;
    const auto first =
        std::find_if(check.problems.begin(), check.problems.end(), [&](const Problem& p) { return p.kind == kind; });
    // --extend compares with the last event, whose answers the new ones take.
    const std::string heading = kind == ProblemKind::OtherAnswers ? std::string("answers that differ from the last event's")
                                                                  : std::string(kind_row(kind).heading);
    std::string text = heading + ": " + first->text;
    // The count includes problems past the kept limit. Example: a count of 3 adds "; and 2 more"
    // after the first one's text.
    if (count > 1) text += "; and " + std::to_string(count - 1) + " more";
    warnings.push_back(text + "; serigen --check names every one");
  }
  return warnings;
}

}  // namespace serigen
