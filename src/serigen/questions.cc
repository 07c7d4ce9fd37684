// Reading an answer by its question's row: from a console line, or given
// whole by an option or an answer file.
#include "serigen/questions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "format/io_error.h"
#include "format/list_directed.h"
#include "format/pattern.h"
#include "serigen/answer_rules.h"

namespace serigen {

namespace {

// The answer to a factor question is read through this pattern, and read_console_answer reports
// separately any text past the question's columns.
constexpr Pattern kFactorAnswer{"(F5.0)"};
// rate_field writes the rate through this pattern, so the text shown as taken matches the event
// file's field, with two decimals as the note at the Rate case says.
constexpr Pattern kRateField{"(F5.2)"};

// std::to_chars with no format gives the shortest text that reads back to the same float, e.g.
// 2.5f gives "2.5"; the factor's taken text and answer_text both use it.
std::string number_text(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// The rate as its field in the event file shows it.
std::string rate_field(float rate) {
  // The field is padded with leading blanks to its width; only the text from its first non-blank
  // character is kept, e.g. a padded "2.50" becomes "2.50".
  std::string field;
  write_checked<kRateField>(field, "", rate);
  return std::string(field.substr(field.find_first_not_of(' ')));
}

// What a list-directed read leaves unread on the line after its first
// value: text after a blank, a comma or a slash.
std::string_view unread_rest(std::string_view line, std::size_t end) {
  // Separators right after the value are skipped, so a trailing comma or slash alone counts as
  // nothing dropped; e.g. "12, 7" with end 2 leaves "7".
  std::string_view rest = line.substr(end);
  const std::size_t from = rest.find_first_not_of(" ,/");
  return from == std::string_view::npos ? std::string_view() : rest.substr(from);
}

// The first value of the line, read as the question's item; the reading
// notes text after it that is dropped.
template <class T>
T list_value(std::string_view line, ConsoleReading& r, ListValue& first) {
  // first_list_value finds where the first value's text ends; a read failure there, such as a
  // quote left open, becomes a Refusal that names what is accepted.
  LineReader source = LineReader::of_line(line, kUnitConsoleIn, "console input");
  try {
    first = first_list_value(source, line);
  } catch (const IoFailure& f) {
    throw Refusal{"a quoted text that ends on its line", std::string(line)};
  }
  T value{};
  // The value itself is read from the same source after the first value has been located.
  read_list(source, {value});
  // Trace "2,5" read as a float: the first value ends at 1, the rest is "5", and because line[1]
  // is a comma the decimal-point note is added too.
  if (first.found && !unread_rest(line, first.end).empty()) {
    r.change =
        "only the first value on the line is read; \"" + std::string(unread_rest(line, first.end)) + "\" is dropped";
    // "2,5": the comma is read as a separator, not as a decimal point.
    if (std::is_floating_point_v<T> && first.end < line.size() && line[first.end] == ',') {
      r.change += " (a comma separates values: write the decimal point as a point, e.g. 2.5)";
    }
  }
  return value;
}

std::string_view after_columns(std::string_view line, int columns) {
  // The min keeps a line shorter than `columns` from going out of range; a rest of blanks only
  // counts as nothing past the columns.
  std::string_view rest = line.substr(std::min(line.size(), static_cast<std::size_t>(columns)));
  return len_trim(rest) == 0 ? std::string_view() : rest;
}

}  // namespace

// A linear search that returns nullptr for an unknown key; is_asked and the questionnaire
// dereference the result, so every `follows` key must name a question.
const Question* find_question(std::string_view key) {
  for (const Question& q : kQuestions) {
    if (q.key == key) return &q;
  }
  return nullptr;
}

// The index comes from pointer arithmetic, so q must be an element of kQuestions itself, not a
// copy.
std::size_t index_of(const Question& q) { return static_cast<std::size_t>(&q - kQuestions.data()); }

// Takes the first prompt line that is not Empty, with blanks trimmed at both ends; falls back to
// the key when there is none.
std::string main_line(const Question& q) {
  for (const PromptLine& line : q.before) {
    if (line.style == LineStyle::Empty) continue;
    const std::string_view t = line.text;
    const std::size_t from = t.find_first_not_of(' ');
    return std::string(t.substr(from, len_trim(t) - from));
  }
  return std::string(q.key);
}

std::string question_help(const Question& q) {
  std::string help(q.help);
  if (q.kind == AnswerKind::YesNo) help += ": y, n, or empty for no answer";
  return help;
}

AnswerValue answer_of(const Answers& answers, const Question& q) {
  // slot holds a pointer to a member of Answers; the visit reads that member and wraps it in
  // AnswerValue.
  return std::visit([&](auto slot) { return AnswerValue(answers.*slot); }, q.slot);
}

void set_answer(Answers& answers, const Question& q, const AnswerValue& value) {
  std::visit(
      [&](auto slot) {
        using T = std::remove_reference_t<decltype(answers.*slot)>;
        // value must hold the member's own type; otherwise std::get throws
        // std::bad_variant_access.
        answers.*slot = std::get<T>(value);
      },
      q.slot);
}

bool is_asked(const Question& q, const Answers& answers) {
  if (q.follows.empty()) return true;
  // A follower is asked only when its leader's answer is yes, so the leader has to be a YesNo
  // question.
  return is_yes(std::get<YesNo>(answer_of(answers, *find_question(q.follows))));
}

// r.change is left empty when the line is taken exactly as typed; when it is set, the
// questionnaire warns about answers read from a file and asks again at a terminal.
ConsoleReading read_console_answer(const Question& q, std::string_view line, const Answers& so_far, bool strict) {
  ConsoleReading r;
  ListValue first;
  switch (q.kind) {
    case AnswerKind::Designation: {
      const Name designation = list_value<Name>(line, r, first);
      // A cut name wins over the lookalike note, so at most one change is reported.
      if (std::string cut = name_cut(first.text); !cut.empty()) r.change = cut;
      if (r.change.empty()) r.change = legacy_lookalike(designation);
      check_designation(designation);
      r.value = designation;
      r.taken = designation.trimmed();
      break;
    }
    case AnswerKind::Count:
    case AnswerKind::Months:
    case AnswerKind::ReportStep: {
      const std::int32_t n = list_value<std::int32_t>(line, r, first);
      // The months check runs only when strict, while the report-step check always runs.
      if (q.kind == AnswerKind::Months && strict) check_months_per_event(n);
      if (q.kind == AnswerKind::ReportStep) check_report_step(n);
      r.value = n;
      r.taken = std::to_string(n);
      break;
    }
    case AnswerKind::Rate: {
      const float rate = list_value<float>(line, r, first);
      check_rate(rate);
      // The rounding note is added only when no dropped-text note is already there.
      if (r.change.empty() && rounded_by_its_field(rate)) r.change = "the event files carry the rate with two decimals";
      r.value = rate;
      r.taken = rate_field(rate);
      break;
    }
    case AnswerKind::Start: {
      const TypedStart typed = take_start(line);
      check_start(typed.date, strict, line);
      if (!typed.dropped.empty()) {
        r.change = "only the first 13 columns are read; \"" + std::string(typed.dropped) + "\" is dropped";
      }
      r.value = typed.date;
      r.taken = start_text(typed.date);
      break;
    }
    case AnswerKind::YesNo:
      // "yes" is y: the rest of the word is not a change.
      r.value = take_yes_no(line);
      r.taken = std::string(1, std::get<YesNo>(r.value)[0]);
      break;
    case AnswerKind::Factor: {
      LineReader source = LineReader::of_line(line, kUnitConsoleIn, "console input");
      // factor is set to 1.0f before read_checked fills it.
      float factor = 1.0f;
      read_checked<kFactorAnswer>(source, factor);
      if (!after_columns(line, q.columns).empty()) {
        r.change =
            "only the first 5 columns are read; \"" + std::string(after_columns(line, q.columns)) + "\" is dropped";
      }
      r.value = factor;
      r.taken = number_text(factor);
      break;
    }
    case AnswerKind::Basin: {
      // The basin is the raw line up to Name::size() characters, with no list-directed reading, so
      // quotes and commas stay in it.
      const Name basin(line.substr(0, std::min(line.size(), Name::size())));
      check_basin(basin);
      r.value = basin;
      r.taken = basin.trimmed();
      if (!after_columns(line, q.columns).empty()) {
        r.change = name_cut(std::string_view(line).substr(0, len_trim(line)));
      } else if (std::string why = basin_blank(basin); !why.empty()) {
        // The files are named by what stands before the first blank.
        r.change = why;
        // E.g. a basin of "ab cd" is taken as "ab"; the max keeps at least one character when the
        // name begins with a blank.
        r.taken = basin.view().substr(0, std::max<std::size_t>(1, basin.view().find(' ')));
      }
      break;
    }
  }
  // The rule between answers runs last, after every check of the value alone.
  check_with_answers(q, r.value, so_far);
  return r;
}

// A given answer is read whole and strictly: anything the console reading would only warn about (a
// lookalike, extra decimals, blanks in a basin) is refused here instead.
AnswerValue read_given_answer(const Question& q, std::string_view text) {
  switch (q.kind) {
    case AnswerKind::Designation: {
      const Name designation = exact_name(text, "a designation");
      if (!legacy_lookalike(designation).empty()) {
        throw Refusal{"na, or a designation that does not begin with na", std::string(text)};
      }
      check_designation(designation);
      return designation;
    }
    case AnswerKind::Count:
      return exact_whole_number(text, "events");
    case AnswerKind::Months: {
      const std::int32_t months = exact_whole_number(text, "months");
      check_months_per_event(months);
      return months;
    }
    case AnswerKind::ReportStep: {
      const std::int32_t hours = exact_whole_number(text, "hours");
      check_report_step(hours);
      return hours;
    }
    case AnswerKind::Start: {
      const Date start = exact_start(text);
      check_start(start, true, text);
      return start;
    }
    case AnswerKind::YesNo:
      return exact_yes_no(text);
    case AnswerKind::Factor: {
      const double factor = exact_number(text, "the factor");
      // The range is checked in double, before narrowing, so a factor beyond float's range is
      // refused rather than converted.
      if (std::fabs(factor) > std::numeric_limits<float>::max()) {
        throw Refusal{"a factor from -3.4e38 to 3.4e38", std::string(text)};
      }
      return static_cast<float>(factor);
    }
    case AnswerKind::Rate: {
      const double rate = exact_number(text, "mm/hr");
      if (rounded_by_its_field(rate)) throw Refusal{"a rate with at most two decimals", std::string(text)};
      check_rate(static_cast<float>(rate));
      return static_cast<float>(rate);
    }
    case AnswerKind::Basin: {
      if (text.find(' ') != std::string_view::npos) throw Refusal{"a basin name without blanks", std::string(text)};
      const Name basin = exact_name(text, "a basin name");
      check_basin(basin);
      return basin;
    }
  }
  return {};
}

void check_with_answers(const Question& q, const AnswerValue& value, const Answers& so_far) {
  // Only Start has a rule between answers; it uses event_count and months_per_event from so_far,
  // so those answers must already be set when the start is checked.
  if (q.kind == AnswerKind::Start) {
    check_series_length(std::get<Date>(value), so_far.event_count, so_far.months_per_event);
  }
}

Answers example_answers() {
  Answers answers;
  // Each row's example goes through the strict given-answer reader, so an example that fails its
  // question's checks makes this throw a Refusal.
  for (const Question& q : kQuestions) set_answer(answers, q, read_given_answer(q, q.example));
  return answers;
}

std::string answer_text(const Question& q, const AnswerValue& value) {
  switch (q.kind) {
    case AnswerKind::Designation:
    case AnswerKind::Basin:
      return std::string(std::get<Name>(value).trimmed());
    case AnswerKind::Count:
    case AnswerKind::Months:
    case AnswerKind::ReportStep:
      return std::to_string(std::get<std::int32_t>(value));
    case AnswerKind::Start:
      return start_text(std::get<Date>(value));
    case AnswerKind::YesNo:
      return std::string(std::get<YesNo>(value).trimmed());
    case AnswerKind::Factor:
    case AnswerKind::Rate:
      // Rates appear here in shortest form (e.g. "2.5"), unlike rate_field's two-decimal field
      // text.
      return number_text(std::get<float>(value));
  }
  return {};
}

}  // namespace serigen
