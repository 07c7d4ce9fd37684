// Event files read back by keyword and column: the file and its identity,
// its answers, and the file written again in memory to compare.
#include "serigen/read_back.h"

#include <algorithm>
#include <cerrno>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/os.h"
#include "format/pattern.h"
#include "format/utf8.h"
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
// A line kept for a script (--check --json) is cut after this many bytes.
constexpr std::size_t kKeptLine = 200;

constexpr std::size_t keyword_index(std::string_view keyword) {
  for (std::size_t i = 0; i < kReadKeywords.size(); ++i) {
    if (kReadKeywords[i] == keyword) return i;
  }
  return kReadKeywords.size();
}

static_assert(
    [] {
      for (const Question& q : kQuestions) {
        if (!q.carried_on.empty() && keyword_index(q.carried_on) == kReadKeywords.size()) return false;
      }
      return true;
    }(),
    "every line that carries an answer is read");

// A file's keyword lines, read by column.
struct Lines {
  const EventFileText& e;

  [[noreturn]] void fail(std::size_t index, const std::string& why) const {
    throw ReadBackError{e.file, index + 1, why, ReadBackFailure::NotAnEventFile};
  }
  std::size_t at(std::string_view key) const {
    const std::size_t line = e.at[keyword_index(key)];
    if (line == EventFileText::kNoLine) {
      throw ReadBackError{e.file, 0, "no " + std::string(key) + " line: not an event file serigen writes"};
    }
    return line;
  }
  // The value's columns of a keyword's line, as many as asked for.
  std::string value(std::string_view key, std::size_t width) const {
    const std::string_view line = e.lines[at(key)];
    std::string v(line.size() > kKeywordColumns ? line.substr(kKeywordColumns, width) : std::string_view());
    v.resize(width, ' ');
    return v;
  }
  std::string rest(std::string_view key) const {
    const std::string_view line = e.lines[at(key)];
    return line.size() > kKeywordColumns ? std::string(strip_blanks(line.substr(kKeywordColumns))) : "";
  }
};

// The file's own name, after its last separator.
std::string base_name(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A line as a report or a script is given it: blanks around it taken off,
// cut.
std::string kept(std::string_view line) { return std::string(strip_blanks(line).substr(0, kKeptLine)); }

// The keyword of a line serigen writes: the text before its first blank.
std::string keyword_of(std::string_view line) {
  return line.starts_with(':') ? std::string(line.substr(0, line.find(' '))) : std::string();
}

// A name that answer lines in a code page gave (bytes that are not UTF-8)
// was written by the console's rule: it is taken back by that rule, as it
// was typed, or not at all. Every other answer is taken as a value given
// whole.
AnswerValue written_answer(const Question& q, const std::string& text) {
  const bool name = q.kind == AnswerKind::Designation || q.kind == AnswerKind::Basin;
  if (!name || is_utf8(text)) return read_given_answer(q, text);
  const std::string accepted = "a name of at most 8 bytes without blanks";
  ConsoleReading typed;
  try {
    typed = read_console_answer(q, text, {}, true);
  } catch (const IoFailure&) {
    throw Refusal{accepted, text};
  }
  if (!typed.change.empty()) throw Refusal{accepted, text};
  return typed.value;
}

struct Reader {
  const Lines& e;
  FileAnswers& r;

  void not_taken(std::size_t index, std::string_view key, const std::string& why, const std::string& accepted) {
    const Question* q = find_question(key);
    if (q != nullptr) r.not_taken_questions |= 1u << index_of(*q);
    r.not_taken.push_back({index + 1, keyword_of(e.e.lines[index]), kept(e.e.lines[index]), accepted, why});
  }

  // A value read back, taken by the rule that wrote it. One that is not
  // taken is noted, and `fallback` stands in for it, so that the file can
  // still be written again and compared.
  void take(std::string_view key, const std::string& text, std::size_t index, const AnswerValue& fallback) {
    const Question& q = *find_question(key);
    try {
      set_answer(r.answers, q, written_answer(q, text));
    } catch (const Refusal& refusal) {
      set_answer(r.answers, q, fallback);
      // A flag's column holds what serigen writes there, not every word
      // an answer file may give.
      const std::string accepted =
          q.kind == AnswerKind::YesNo ? std::string("y, n, or a blank for no answer") : refusal.accepted;
      not_taken(index, key,
                std::string(key) + " \"" + excerpt(text) + "\" is not an answer serigen takes: expected " + accepted,
                accepted);
    }
  }
};

bool whole_number(const std::string& field, std::int32_t& value) { return parse_integer_field(field, value); }

}  // namespace

void read_event_file(const std::string& path, EventFileText& e) {
  e.file = path;
  e.text.clear();
  e.lines.clear();
  e.at.fill(EventFileText::kNoLine);
  const std::string native = native_path(path);
  int fd = -1;
  int code = os::open_for_reading(native, fd, true);
  os::FileInfo info;
  if (code == 0) code = os::describe(fd, info);
  if (code == 0 && !info.regular) code = os::kNotAFile;
  // As large as the file says it is, and one byte more to find it longer
  // than that; never more than the bound.
  std::size_t filled = 0;
  const std::size_t limit = kMaxEventFileBytes + 1;
  e.text.resize(
      code == 0 ? std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(info.size, 0)) + 1, limit) : 0);
  while (code == 0 && filled < limit) {
    if (filled == e.text.size()) e.text.resize(limit);
    std::size_t got = 0;
    code = os::read_some(fd, e.text.data() + filled, e.text.size() - filled, got);
    if (got == 0) break;
    filled += got;
  }
  e.text.resize(filled);
  if (fd >= 0) os::close_quietly(fd);
  if (code == 0) code = os::file_identity(native, e.identity);
  if (code == ENOENT) throw ReadBackError{path, 0, no_such_file(path), ReadBackFailure::Missing};
  // Windows opens no directory for reading: what stands there says why.
  if (code == os::kNotAFile || (code != 0 && regular_file_at(native) == os::kNotAFile)) {
    throw ReadBackError{path, 0, "not a regular file", ReadBackFailure::NotAFile};
  }
  if (code != 0) throw ReadBackError{path, 0, os::error_text(code), ReadBackFailure::NotAFile};
  if (e.text.size() > kMaxEventFileBytes) throw ReadBackError{path, 0, "too large for an event file"};
  for_each_line(e.text, [&](std::string_view line) {
    // The model reads by column: what serigen never writes is named, not
    // left to show as a missing keyword.
    if (e.lines.empty() && line.starts_with(kUtf8ByteOrderMark)) {
      throw ReadBackError{path, 1,
                          "begins with a byte-order mark, which serigen never writes; save the file without one"};
    }
    if (line.find('\t') != std::string_view::npos) {
      throw ReadBackError{path, e.lines.size() + 1,
                          "holds a TAB, which serigen never writes; the model reads columns, so write blanks"};
    }
    if (line.starts_with(':')) {
      const std::size_t k = keyword_index(line.substr(0, line.find(' ')));
      if (k < kReadKeywords.size() && e.at[k] == EventFileText::kNoLine) e.at[k] = e.lines.size();
    }
    e.lines.push_back(line);
  });
}

FileAnswers answers_of(const EventFileText& text) {
  const Lines e{text};
  FileAnswers r;
  Reader read{e, r};
  e.at(":filetype");
  Event& ev = r.event;
  ev.year_text = e.value(":year", 4);
  ev.month_text = e.value(":month", 2);
  ev.day_text = e.value(":day", 2);
  ev.hour_text = e.value(":hour", 2);
  ev.name = std::string(ev.year_text.view()) + std::string(ev.month_text.view()) + std::string(ev.day_text.view());
  if (!parse_integer_field(ev.year_text.view(), ev.year) || !parse_integer_field(ev.month_text.view(), ev.month) ||
      !parse_integer_field(ev.day_text.view(), r.day) || !parse_integer_field(ev.hour_text.view(), r.hour) ||
      ev.month < 1 || ev.month > 12 || r.day < 1 || r.day > 31 || r.hour < 0 || r.hour > 23) {
    e.fail(e.at(":year"), "the date lines do not hold a date");
  }
  if (!whole_number(e.value(":hoursraindata", 5), ev.hours)) {
    e.fail(e.at(":hoursraindata"), "not a whole number: \"" + excerpt(e.value(":hoursraindata", 5)) + "\"");
  }

  Answers& a = r.answers;
  std::int32_t step = 0;
  if (const std::string field = e.value(":deltat_report", 5); !whole_number(field, step)) {
    read.not_taken(e.at(":deltat_report"), "report-step", "not a whole number: \"" + excerpt(field) + "\"",
                   "a whole number of hours from 1 to 99999");
  } else {
    read.take("report-step", std::to_string(step), e.at(":deltat_report"), std::int32_t{0});
  }
  for (const Question& q : kQuestions) {
    if (q.carried_on.empty()) continue;
    const std::string field = e.value(q.carried_on, 1);
    read.take(q.key, std::string(strip_blanks(field)), e.at(q.carried_on), YesNo(field));
  }
  if (is_yes(a.snow)) a.snow_factor = 1.0f;  // no file carries it, and it changes no file
  if (is_yes(a.disaggregation)) {
    read.take("rate", std::string(strip_blanks(e.value(":disaggregate", 5))), e.at(":disaggregate"), 0.0f);
  }

  // The basin: basin\<basin>_shd.r2c.
  const std::string basin_file = e.rest(":basinfilename");
  const bool basin_form =
      basin_file.starts_with("basin\\") && basin_file.ends_with("_shd.r2c") && basin_file.size() > 6 + 8;
  const std::string basin = basin_form ? basin_file.substr(6, basin_file.size() - 6 - 8) : std::string();
  const Name basin_as_is(basin.size() <= Name::size() ? std::string_view(basin) : std::string_view());
  if (!basin_form) {
    read.not_taken(e.at(":basinfilename"), "basin", "not basin\\<basin>_shd.r2c", "basin\\<basin>_shd.r2c");
  } else {
    read.take("basin", basin, e.at(":basinfilename"), basin_as_is);
  }

  // The designation: model\<name>_capa.r2c with legacy names, else
  // model\<name>_<designation>_pcp.r2c, <name> the event's as its date
  // lines give it, or as the file's own name does where they were changed.
  // Where it cannot be taken, the file's own name gives it, for writing the
  // file again.
  const std::string model = e.rest(":griddedmodelfile");
  const std::optional<EventPath> path = event_path_parts(text.file);
  const std::string name(ev.name.view());
  std::string designation;
  bool designation_form = false;
  for (const std::string_view event_name : {ev.name.view(), path ? path->name : ev.name.view()}) {
    const std::string prefix = "model\\" + std::string(event_name) + "_";
    if (model == prefix + "capa.r2c") {
      designation = "na";
    } else if (model.starts_with(prefix) && model.ends_with("_pcp.r2c") && model.size() > prefix.size() + 8) {
      designation = model.substr(prefix.size(), model.size() - prefix.size() - 8);
    } else {
      continue;
    }
    designation_form = true;
    break;
  }
  const Name own_designation(path && !path->designation.empty() ? path->designation : std::string_view("na"));
  if (!designation_form) {
    set_answer(a, *find_question("designation"), own_designation);
    read.not_taken(e.at(":griddedmodelfile"), "designation",
                   "not model\\" + name + "_capa.r2c nor model\\" + name + "_<designation>_pcp.r2c",
                   "model\\" + name + "_capa.r2c or model\\" + name + "_<designation>_pcp.r2c");
  } else {
    read.take("designation", designation, e.at(":griddedmodelfile"), own_designation);
  }

  // Months per event, from the event's hours and date.
  if (ev.hours == event_length(1, ev)) {
    a.months_per_event = 1;
  } else if (ev.hours == event_length(12, ev)) {
    a.months_per_event = 12;
  } else if (ev.hours == old_rule_event_length(1, ev) || ev.hours == old_rule_event_length(12, ev)) {
    a.months_per_event = ev.hours == old_rule_event_length(1, ev) ? 1 : 12;
    r.old_leap_rule = true;
  }
  return r;
}

std::vector<LineDifference> unwritten_lines(EventFileText& file, const FileAnswers& r, std::size_t most,
                                            std::int64_t& count) {
  std::vector<LineDifference> found;
  count = 0;
  const auto add = [&](LineDifference d) {
    if (found.size() < most) found.push_back(std::move(d));
    ++count;
  };
  const auto not_taken_at = [&](std::size_t index) -> const LineDifference* {
    const auto d = std::find_if(r.not_taken.begin(), r.not_taken.end(),
                                [&](const LineDifference& n) { return n.line == index + 1; });
    return d == r.not_taken.end() ? nullptr : &*d;
  };
  std::string& again = file.written;
  again.clear();
  format_event(again, r.answers, r.event, build_name_table(r.answers.basin, r.answers.designation, r.event.name).files);
  std::size_t index = 0;
  for (std::size_t pos = 0; pos < again.size(); ++index) {
    const std::size_t end = again.find(kFileRecordEnd, pos);
    const std::string_view line = std::string_view(again).substr(pos, end - pos);
    pos = end + kFileRecordEnd.size();
    // An answer not taken is its line's difference.
    if (const LineDifference* d = not_taken_at(index)) {
      add(*d);
      continue;
    }
    if (index >= file.lines.size()) {
      add({index + 1, keyword_of(line), "", kept(line),
           "the file ends here; serigen would write \"" + excerpt(strip_blanks(line), kQuotedLine) + "\""});
      return found;
    }
    if (!same_text(file.lines[index], line)) {
      add({index + 1, keyword_of(line), kept(file.lines[index]), kept(line),
           "\"" + excerpt(strip_blanks(file.lines[index]), kQuotedLine) +
               "\" is not what serigen writes from these answers (\"" + excerpt(strip_blanks(line), kQuotedLine) +
               "\")"});
    }
  }
  for (; index < file.lines.size(); ++index) {
    if (const LineDifference* d = not_taken_at(index)) {
      add(*d);
    } else if (len_trim(file.lines[index]) > 0) {
      add({index + 1, "", kept(file.lines[index]), "", "a line after the end of the event file"});
    }
  }
  return found;
}

std::string read_back_report(const ReadBackError& e) {
  std::string report = "serigen: " + shown_name(e.file);
  if (e.line > 0) report.append(":").append(std::to_string(e.line));
  return report.append(": ").append(e.why);
}

std::string old_leap_rule_text(const std::string& file, std::int32_t hours) {
  return file + " reckons its " + std::to_string(hours) +
         " hours by the old leap rule (every fourth year); serigen reckons leap years as the calendar does";
}

ReadBack read_back_event_file(const std::string& path) {
  EventFileText text;
  read_event_file(path, text);
  FileAnswers r = answers_of(text);
  const auto refuse = [&](const LineDifference& d, ReadBackFailure failure) {
    throw ReadBackError{path, d.line, d.why, failure};
  };
  if (!r.not_taken.empty()) refuse(r.not_taken.front(), ReadBackFailure::NotTaken);
  const Event& ev = r.event;
  const std::string own = std::string(event_file_name(r.answers.designation, ev.name).trimmed());
  if (base_name(own) != base_name(path)) {
    throw ReadBackError{path, 0,
                        "its lines are those of " + own + ", and a copy must keep that name: give --from " + own +
                            " (with --start for another start)",
                        ReadBackFailure::NotWritten};
  }
  if (r.answers.months_per_event == 0) {
    throw ReadBackError{path, Lines{text}.at(":hoursraindata") + 1,
                        std::to_string(ev.hours) + " hours are neither the month nor the year from " +
                            std::string(ev.year_text.view()) + " " + std::string(ev.month_text.view())};
  }
  ReadBack back{r.answers, r.event, {}};
  if (r.old_leap_rule) back.warnings.push_back(old_leap_rule_text(path, ev.hours));
  // Written again from what was read, the file must be the same, but for
  // trailing blanks and line ends.
  std::int64_t count = 0;
  if (const auto differences = unwritten_lines(text, r, 1, count); !differences.empty()) {
    refuse(differences.front(), ReadBackFailure::NotWritten);
  }
  return back;
}

}  // namespace serigen
