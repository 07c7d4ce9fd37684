// --from: the answers read back from an event file by keyword and column,
// and the file written again in memory to compare.
#include "serigen/read_back.h"

#include <cerrno>
#include <map>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/os.h"
#include "format/pattern.h"
#include "serigen/answer_rules.h"
#include "serigen/event_writer.h"
#include "serigen/name_table.h"
#include "serigen/questions.h"

namespace serigen {

namespace {

// An event file is 99 short lines; anything much larger is not one.
constexpr std::size_t kMaxEventFileBytes = 64 * 1024;
// A line of an event file, quoted in a report, is cut after this many
// characters: enough for any line serigen writes.
constexpr std::size_t kQuotedLine = 80;

struct EventLines {
  std::string file;
  std::vector<std::string> lines;              // without line ends
  std::map<std::string, std::size_t> keyword;  // keyword -> line index

  [[noreturn]] void fail(std::size_t index, const std::string& why) const { throw ReadBackError{file, index + 1, why}; }

  std::size_t at(const std::string& key) const {
    auto it = keyword.find(key);
    if (it == keyword.end()) throw ReadBackError{file, 0, "no " + key + " line: not an event file serigen writes"};
    return it->second;
  }
  // The value's columns of a keyword's line, as many as asked for.
  std::string value(const std::string& key, std::size_t width) const {
    const std::string& line = lines[at(key)];
    std::string v = line.size() > kKeywordColumns ? line.substr(kKeywordColumns, width) : std::string();
    v.resize(width, ' ');
    return v;
  }
  std::string rest(const std::string& key) const {
    const std::string& line = lines[at(key)];
    return line.size() > kKeywordColumns ? std::string(strip_blanks(std::string_view(line).substr(kKeywordColumns)))
                                         : "";
  }
};

EventLines read_lines(const std::string& path) {
  EventLines e{path, {}, {}};
  std::string text;
  const int code = read_whole_file(native_path(path), kMaxEventFileBytes + 1, text);
  if (code == os::kNotAFile) throw ReadBackError{path, 0, "not a regular file"};
  if (code == ENOENT) throw ReadBackError{path, 0, no_such_file(path)};
  if (code != 0) throw ReadBackError{path, 0, os::error_text(code)};
  if (text.size() > kMaxEventFileBytes) throw ReadBackError{path, 0, "too large for an event file"};
  for_each_line(text, [&](std::string_view line) {
    // The model reads by column: what serigen never writes is named, not
    // left to show as a missing keyword.
    if (e.lines.empty() && line.starts_with(kUtf8ByteOrderMark)) {
      e.fail(0, "begins with a byte-order mark, which serigen never writes; save the file without one");
    }
    if (line.find('\t') != std::string_view::npos) {
      e.fail(e.lines.size(), "holds a TAB, which serigen never writes; the model reads columns, so write blanks");
    }
    if (line.starts_with(':')) e.keyword.emplace(line.substr(0, line.find(' ')), e.lines.size());
    e.lines.emplace_back(line);
  });
  return e;
}

// The file's own name, after its last separator.
std::string base_name(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::int32_t integer_field(const EventLines& e, const std::string& key) {
  std::int32_t v = 0;
  if (!parse_integer_field(e.value(key, 5), v))
    e.fail(e.at(key), "not a whole number: \"" + excerpt(e.value(key, 5)) + "\"");
  return v;
}

// A value read back, taken by its question's rules as a value given whole.
void take(const EventLines& e, Answers& answers, std::string_view key, const std::string& text, std::size_t line) {
  const Question& q = *find_question(key);
  try {
    set_answer(answers, q, read_given_answer(q, text));
  } catch (const Refusal& r) {
    e.fail(line,
           std::string(key) + " \"" + excerpt(text) + "\" is not an answer serigen takes: expected " + r.accepted);
  }
}

}  // namespace

ReadBack read_back_event_file(const std::string& path) {
  const EventLines e = read_lines(path);
  ReadBack r;
  Event& ev = r.event;
  ev.year_text = e.value(":year", 4);
  ev.month_text = e.value(":month", 2);
  ev.day_text = e.value(":day", 2);
  ev.hour_text = e.value(":hour", 2);
  ev.name = std::string(ev.year_text.view()) + std::string(ev.month_text.view()) + std::string(ev.day_text.view());
  std::int32_t day = 0;
  std::int32_t hour = 0;
  if (!parse_integer_field(ev.year_text.view(), ev.year) || !parse_integer_field(ev.month_text.view(), ev.month) ||
      !parse_integer_field(ev.day_text.view(), day) || !parse_integer_field(ev.hour_text.view(), hour) ||
      ev.month < 1 || ev.month > 12) {
    e.fail(e.at(":year"), "the date lines do not hold a date");
  }
  ev.hours = integer_field(e, ":hoursraindata");

  Answers& a = r.answers;
  take(e, a, "report-step", std::to_string(integer_field(e, ":deltat_report")), e.at(":deltat_report"));
  for (const Question& q : kQuestions) {
    if (q.carried_on.empty()) continue;
    const std::string key(q.carried_on);
    take(e, a, q.key, std::string(strip_blanks(e.value(key, 1))), e.at(key));
  }
  if (is_yes(a.snow)) a.snow_factor = 1.0f;  // no file carries it, and it changes no file
  if (is_yes(a.disaggregation))
    take(e, a, "rate", std::string(strip_blanks(e.value(":disaggregate", 5))), e.at(":disaggregate"));

  // The basin: basin\<basin>_shd.r2c.
  const std::string basin_file = e.rest(":basinfilename");
  if (!basin_file.starts_with("basin\\") || !basin_file.ends_with("_shd.r2c")) {
    e.fail(e.at(":basinfilename"), "not basin\\<basin>_shd.r2c");
  }
  take(e, a, "basin", basin_file.substr(6, basin_file.size() - 6 - 8), e.at(":basinfilename"));

  // The designation: model\<name>_capa.r2c with legacy names, else
  // model\<name>_<designation>_pcp.r2c; the file's own name must agree.
  const std::string model = e.rest(":griddedmodelfile");
  const std::string name(ev.name.view());
  const std::string prefix = "model\\" + name + "_";
  std::string designation;
  if (model == prefix + "capa.r2c") {
    designation = "na";
  } else if (model.starts_with(prefix) && model.ends_with("_pcp.r2c") && model.size() > prefix.size() + 8) {
    designation = model.substr(prefix.size(), model.size() - prefix.size() - 8);
  } else {
    e.fail(e.at(":griddedmodelfile"), "not model\\" + name + "_capa.r2c nor model\\" + name + "_<designation>_pcp.r2c");
  }
  take(e, a, "designation", designation, e.at(":griddedmodelfile"));
  const std::string own = std::string(event_file_name(a.designation, ev.name).trimmed());
  if (base_name(own) != base_name(path)) {
    throw ReadBackError{path, 0,
                        "its lines are those of " + own + ", and a copy must keep that name: give --from " + own +
                            " (with --start for another start)"};
  }

  // Months per event, from the event's hours and date.
  if (ev.hours == event_length(1, ev)) {
    a.months_per_event = 1;
  } else if (ev.hours == event_length(12, ev)) {
    a.months_per_event = 12;
  } else if (ev.hours == old_rule_event_length(1, ev) || ev.hours == old_rule_event_length(12, ev)) {
    a.months_per_event = ev.hours == old_rule_event_length(1, ev) ? 1 : 12;
    r.warnings.push_back(path + " reckons its " + std::to_string(ev.hours) +
                         " hours by the old leap rule (every fourth year); serigen reckons leap years as the "
                         "calendar does");
  } else {
    e.fail(e.at(":hoursraindata"), std::to_string(ev.hours) + " hours are neither the month nor the year from " +
                                       std::string(ev.year_text.view()) + " " + std::string(ev.month_text.view()));
  }

  // Written again from what was read, the file must be the same, but for
  // trailing blanks and line ends.
  std::string again;
  format_event(again, a, ev, build_name_table(a.basin, a.designation, ev.name).files);
  std::size_t index = 0;
  for (std::size_t pos = 0; pos < again.size(); ++index) {
    const std::size_t end = again.find(kFileRecordEnd, pos);
    const std::string_view line = std::string_view(again).substr(pos, end - pos);
    pos = end + kFileRecordEnd.size();
    if (index >= e.lines.size()) e.fail(index, "the file ends here; serigen would write \"" + std::string(line) + "\"");
    if (!same_text(e.lines[index], line)) {
      e.fail(index, "\"" + excerpt(strip_blanks(e.lines[index]), kQuotedLine) +
                        "\" is not what serigen writes from these answers (\"" + std::string(strip_blanks(line)) +
                        "\")");
    }
  }
  for (; index < e.lines.size(); ++index) {
    if (len_trim(e.lines[index]) > 0) e.fail(index, "a line after the end of the event file");
  }
  return r;
}

std::string read_back_report(const ReadBackError& e) {
  std::string report = "serigen: " + shown_name(e.file);
  if (e.line > 0) report.append(":").append(std::to_string(e.line));
  return report.append(": ").append(e.why);
}

}  // namespace serigen
