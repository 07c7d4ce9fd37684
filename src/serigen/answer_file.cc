// Answer files: TOML read through toml++ after a pre-scan for what no answer
// file holds, each value taken by its question's rules; and written back.
#include "serigen/answer_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/os.h"
#include "format/utf8.h"
#include "serigen/answer_rules.h"
#include "serigen/nearest.h"

#ifndef SERIGEN_VERSION
#define SERIGEN_VERSION "0.0.0"
#endif

namespace serigen {

namespace {

[[noreturn]] void file_error(const std::string& name, const std::string& what) {
  throw UsageError{"serigen: " + name + ": " + what};
}

std::string place(const std::string& name, const toml::source_region& at) {
  return name + ":" + std::to_string(at.begin.line) + ":" + std::to_string(at.begin.column) + ": ";
}

// The text of line `n` (from 1) of the file.
std::string_view line_of(std::string_view text, std::size_t n) {
  std::size_t from = 0;
  for (std::size_t k = 1; k < n && from != std::string_view::npos; ++k) {
    from = text.find('\n', from);
    if (from != std::string_view::npos) ++from;
  }
  if (from == std::string_view::npos || from > text.size()) return {};
  std::string_view line = text.substr(from, text.find('\n', from) - from);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// `key = word` with an unquoted word, which TOML does not take but version
// 1.0.0 of the reader did: the report shows the quoted form.
std::string bare_word_hint(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view key = line.substr(0, eq);
  std::string_view value = line.substr(eq + 1);
  auto trim = [](std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t");
    return a == std::string_view::npos ? std::string_view() : s.substr(a, s.find_last_not_of(" \t") - a + 1);
  };
  key = trim(key);
  value = trim(value);
  if (key.empty() || value.empty()) return {};
  const char c = value[0];
  const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  if (!word || value == "true" || value == "false" || value == "inf" || value == "nan") return {};
  return "a text is written in quotes: write " + excerpt(key) + " = \"" + excerpt(value) + "\"";
}

// A designation as version 1.0.0 saved one that needed quotes at the
// console: in apostrophes, a doubled one standing for one, and in a second
// pair when it holds a blank or a comma.
std::optional<std::string> quoted_name(std::string_view s) {
  if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (s[i] == '\'') {
      if (i + 2 < s.size() && s[i + 1] == '\'') {
        ++i;
      } else {
        return std::nullopt;
      }
    }
    text += s[i];
  }
  return text;
}

std::string designation_as_meant(std::string_view s) {
  if (auto once = quoted_name(s)) return *once;
  if (s.size() >= 4 && s.starts_with("''") && s.ends_with("''")) {
    if (auto twice = quoted_name(s.substr(1, s.size() - 2))) return *twice;
  }
  return std::string(s);
}

const char* kind_of_value(const toml::node& v) {
  switch (v.type()) {
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a number with a decimal point";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date and time";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::table:
      return "a table";
    default:
      return "a value";
  }
}

const char* accepted_kinds(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::Designation:
    case AnswerKind::Basin:
      return "a text in quotes";
    case AnswerKind::Count:
    case AnswerKind::Months:
    case AnswerKind::ReportStep:
      return "a whole number";
    case AnswerKind::Start:
      return "a date (2010-06-15, 2010-06-15T06:00:00) or a text (\"2010 06 15 00\")";
    case AnswerKind::YesNo:
      return "\"y\", \"n\", \"\", true or false";
    case AnswerKind::Factor:
    case AnswerKind::Rate:
      return "a number";
  }
  return "";
}

std::string double_text(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The value of a key, as its question takes it.
AnswerValue value_of(const Question& q, const toml::node& v, const std::string& where) {
  auto wrong_kind = [&]() -> AnswerValue {
    throw UsageError{"serigen: " + where + "bad value for " + std::string(q.key) + ": expected " +
                     accepted_kinds(q.kind) + ", not " + kind_of_value(v)};
  };
  std::string text;
  if (const auto* s = v.as_string()) {
    text = s->get();
    if (q.kind == AnswerKind::Designation) text = designation_as_meant(text);
  } else if (const auto* b = v.as_boolean()) {
    if (q.kind != AnswerKind::YesNo) return wrong_kind();
    text = b->get() ? "y" : "n";
  } else if (const auto* i = v.as_integer()) {
    if (!holds_number(q.kind)) return wrong_kind();
    text = std::to_string(i->get());
  } else if (const auto* f = v.as_floating_point()) {
    if (q.kind != AnswerKind::Factor && q.kind != AnswerKind::Rate) return wrong_kind();
    text = double_text(f->get());
  } else if (const auto* d = v.as_date()) {
    if (q.kind != AnswerKind::Start) return wrong_kind();
    const toml::date& day = d->get();
    text = start_text(Date{day.year, day.month, day.day, 0});
  } else if (const auto* dt = v.as_date_time()) {
    const toml::date_time& t = dt->get();
    if (q.kind != AnswerKind::Start || t.offset || t.time.minute != 0 || t.time.second != 0 || t.time.nanosecond != 0) {
      throw UsageError{"serigen: " + where + "bad value for " + std::string(q.key) +
                       ": expected a local date and time on the hour, such as 2010-06-15T06:00:00"};
    }
    text = start_text(Date{t.date.year, t.date.month, t.date.day, t.time.hour});
  } else {
    return wrong_kind();
  }
  try {
    return read_given_answer(q, text);
  } catch (const Refusal& r) {
    // A TOML date in quotes is a text: say how to write it.
    const bool quoted_date = q.kind == AnswerKind::Start && v.is_string() &&
                             (text.size() == 10 || (text.size() == 19 && text[10] == 'T')) && text[4] == '-' &&
                             text[7] == '-';
    UsageError refused = bad_value(where, std::string(q.key), r.accepted, r.answer);
    if (quoted_date) refused.message += "; a date is written without quotes: write start = " + excerpt(text);
    throw refused;
  }
}

// A text as a TOML basic string.
std::string toml_string(std::string_view s) {
  std::string t = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      t += '\\';
      t += c;
    } else if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", u);
      t += buf;
    } else {
      t += c;
    }
  }
  return t + "\"";
}

// A designation in the shape version 1.0.0 wrote: as it stands, or quoted
// as the console would take it when it needs quotes there.
std::string designation_shape(std::string_view d) {
  if (!d.empty() && d.find_first_of(" ,/") == std::string_view::npos && d[0] != '\'' && d[0] != '"') {
    return std::string(d);
  }
  std::string listed = "'";
  for (char c : d) {
    listed += c;
    if (c == '\'') listed += c;
  }
  listed += '\'';
  return d.find_first_of(" ,") != std::string_view::npos ? "'" + listed + "'" : listed;
}

// Where an answer file holds what no answer file can: a table, a list, an
// inline table or a dotted key (the TOML reader recurses once per level, so
// a few kilobytes of them would exhaust the stack), or a byte outside ASCII
// outside quotes and comments (which the reader does not handle soundly).
// Answers are flat key = value lines of texts, numbers, booleans and dates.
struct ShapeFault {
  std::size_t line = 0;  // 0: none
  std::size_t column = 0;
  std::string why;
};

ShapeFault answer_file_shape_fault(std::string_view text) {
  enum class In { Key, Value, Comment, Basic, Literal };
  In in = In::Key;
  In outside = In::Key;     // where a string or comment returns to
  bool token_start = true;  // a quote opens a string only where a key or a value begins
  std::size_t line = 1;
  std::size_t line_start = 0;
  auto fault = [&](std::size_t at, const char* why) { return ShapeFault{line, at - line_start + 1, why}; };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const std::string_view rest = text.substr(at);
    if (c == '\n') {
      ++line;
      line_start = at + 1;
      in = In::Key;  // a string left open is the reader's to report
      token_start = true;
      continue;
    }
    switch (in) {
      case In::Comment:
        continue;
      case In::Basic:
        if (c == '\\' && rest.size() > 1 && rest[1] != '\n') {
          ++at;  // an escaped character
        } else if (c == '"') {
          in = outside;
        }
        continue;
      case In::Literal:
        if (c == '\'') in = outside;
        continue;
      case In::Key:
      case In::Value:
        break;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    const bool opens = token_start;
    token_start = false;
    if (static_cast<unsigned char>(c) >= 0x80) {
      return fault(at, "a character outside ASCII stands outside quotes; names are written in quotes");
    }
    if (c == '#') {
      outside = in;
      in = In::Comment;
    } else if (c == '[' || c == '{') {
      return fault(at, "an answer file holds one key = value per line: no [tables], lists or { } tables");
    } else if (c == '.' && in == In::Key) {
      return fault(at, "an answer file holds one key = value per line: no dotted keys");
    } else if (c == '=' && in == In::Key) {
      in = In::Value;
      token_start = true;
    } else if (opens && (c == '"' || c == '\'')) {
      // Multi-line texts are no answer; after a line-ending backslash the
      // reader tests the next character as Unicode white space, which it
      // does not do soundly.
      if (rest.starts_with(c == '"' ? "\"\"\"" : "\'\'\'")) {
        return fault(at, "an answer file holds one key = value per line: texts in \"\"\" or \'\'\' are not answers");
      }
      outside = in;
      in = c == '"' ? In::Basic : In::Literal;
    }
  }
  return {};
}

}  // namespace

GivenAnswers read_answer_file(const std::string& path, GivenAnswers given) {
  std::string text;
  // One byte past the bound shows a file that is too large.
  const int code = read_whole_file(native_path(path), kMaxAnswerFileBytes + 1, text);
  // Reports quote the name as the user gave it, escaped.
  const std::string name = shown_name(path);
  if (code == os::kNotAFile) file_error(name, "an answer file must be a regular file");
  if (code == ENOENT) file_error(name, no_such_file(path));
  if (code != 0) file_error(name, "cannot read the answer file: " + os::error_text(code));
  return read_answer_text(text, name, std::move(given));
}

GivenAnswers read_answer_text(std::string_view text, const std::string& name, GivenAnswers given) {
  if (text.size() > kMaxAnswerFileBytes) file_error(name, "larger than 1 MB; an answer file is a few lines");
  if (text.find('\0') != std::string_view::npos) {
    file_error(name, "holds NUL bytes (UTF-16 text?); save it as UTF-8 text");
  }
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  if (const ShapeFault f = answer_file_shape_fault(text); f.line > 0) {
    const std::string hint = bare_word_hint(line_of(text, f.line));
    file_error(name + ":" + std::to_string(f.line) + ":" + std::to_string(f.column), hint.empty() ? f.why : hint);
  }
  toml::table table;
  try {
    table = toml::parse(text, name);
  } catch (const toml::parse_error& e) {
    // The reader's description may quote the file's text.
    std::string what = excerpt(e.description(), 160);
    if (const std::string_view d = e.description(); d.find("cannot redefine existing") != std::string_view::npos) {
      // "cannot redefine existing integer 'events'": a key given twice.
      const std::size_t from = d.find('\'');
      const std::size_t to = d.rfind('\'');
      if (from != std::string_view::npos && to > from) {
        what =
            "the key " + excerpt(d.substr(from + 1, to - from - 1)) + " is given more than once; give each answer once";
      }
    }
    if (std::string hint = bare_word_hint(line_of(text, e.source().begin.line)); !hint.empty()) what = hint;
    file_error(name + ":" + std::to_string(e.source().begin.line) + ":" + std::to_string(e.source().begin.column),
               what);
  }
  for (auto&& [key, value] : table) {
    const std::string where = place(name, key.source());
    const Question* q = find_question(key.str());
    if (q == nullptr) {
      std::vector<std::string> keys;
      for (const Question& k : kQuestions) keys.emplace_back(k.key);
      const std::string near = nearest_name(key.str(), keys);
      throw UsageError{
          "serigen: " + where + "unknown key \"" + excerpt(key.str()) + "\"" +
          (near.empty() ? "; the keys are the long options of serigen --help" : " (did you mean \"" + near + "\"?)")};
    }
    // Every value is checked, even one that an option beats.
    AnswerValue taken = value_of(*q, value, where);
    auto& slot = given[index_of(*q)];
    if (!slot) slot = GivenAnswer{std::move(taken), std::string(q->key), where};
  }
  return given;
}

std::string answer_file_text(const Answers& answers) {
  std::string t = "# serigen " SERIGEN_VERSION " answers; run them with: serigen --config FILE";
  t += kFileRecordEnd;
  for (const Question& q : kQuestions) {
    if (!is_asked(q, answers)) continue;
    const AnswerValue value = answer_of(answers, q);
    std::string shown = answer_text(q, value);
    // The file must give back what the run took: an answer taken from the
    // console as it always was, but which an answer file refuses (a basin
    // name with a blank), cannot be kept.
    try {
      if (!(read_given_answer(q, shown) == value)) throw Refusal{"the same value when read back", shown};
    } catch (const Refusal& r) {
      throw UsageError{"serigen: --save-config: an answer file cannot keep the answer " + std::string(q.key) + " = \"" +
                       excerpt(shown) + "\": it takes " + r.accepted};
    }
    if (q.kind == AnswerKind::Designation || q.kind == AnswerKind::Basin) {
      if (!is_utf8(shown)) {
        throw UsageError{"serigen: --save-config: the " + std::string(q.key) + " \"" + excerpt(shown) +
                         "\" is not UTF-8 text, which an answer file cannot hold"};
      }
      if (q.kind == AnswerKind::Designation) shown = designation_shape(shown);
    }
    t.append(q.key).append(" = ").append(holds_number(q.kind) ? shown : toml_string(shown)).append(kFileRecordEnd);
  }
  return t;
}

}  // namespace serigen
