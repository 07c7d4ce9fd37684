// The JSON Schemas: the answer file's made from the question table and the
// rules' own words and ranges, written with nlohmann's ordered_json so that
// the text is the same on every platform.
#include "serigen/schema.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "format/os.h"
#include "serigen/answer_rules.h"
#include "serigen/questions.h"

namespace serigen {

namespace {

using nlohmann::ordered_json;

constexpr const char* kDraft = "https://json-schema.org/draft/2020-12/schema";

// A character a name may hold: none that cannot stand in a file name on
// Windows or Linux, no control character.
constexpr std::string_view kNameCharacter = "[^\\\\/:*?\"<>|\\u0000-\\u001f\\u007f]";
constexpr std::string_view kNameEnd = "[^ \\\\/:*?\"<>|\\u0000-\\u001f\\u007f]";
// A number given as a text.
constexpr std::string_view kNumberText = "^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$";
constexpr std::string_view kWholeNumberText = "^[+-]?[0-9]+$";
// The start: yyyy mm dd hh by column (the separating columns are not
// read), three or four whole numbers between blanks, or a TOML date or
// local date and time on the hour.
constexpr std::string_view kStartText =
    "^([1-9][0-9]{3}.(0[1-9]|1[0-2]).(0[1-9]|[12][0-9]|3[01]).([01][0-9]|2[0-3]) *"
    "| *0*[1-9][0-9]{3} +0*([1-9]|1[0-2]) +0*([1-9]|[12][0-9]|3[01])( +0*(1?[0-9]|2[0-3]))? *"
    "|[1-9][0-9]{3}-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])(T([01][0-9]|2[0-3]):00:00)?)$";

// A name of one to eight characters, without a blank at either end.
std::string name_pattern(bool blanks_inside) {
  const std::string inner = blanks_inside ? std::string(kNameCharacter) : std::string(kNameEnd);
  return std::string(kNameEnd) + "(" + inner + "{0,6}" + std::string(kNameEnd) + ")?";
}

// A designation as it stands, or in the quotes that the console needs for
// one with a blank or a comma: in apostrophes, a doubled one standing for
// one, once or twice over (the shape answer files have always kept).
std::string designation_pattern() {
  const std::string quoted_end = "([^ '\\\\/:*?\"<>|\\u0000-\\u001f\\u007f]|'')";
  const std::string quoted_inner = "([^'\\\\/:*?\"<>|\\u0000-\\u001f\\u007f]|'')";
  const std::string quoted = quoted_end + "(" + quoted_inner + "{0,6}" + quoted_end + ")?";
  return "^(" + name_pattern(true) + "|'" + quoted + "'|''" + quoted + "'')$";
}

ordered_json yes_no_values(bool yes_too, bool no_too) {
  ordered_json values = ordered_json::array();
  if (yes_too) {
    for (std::string_view w : kYesWords) values.push_back(w);
    values.push_back(true);
  }
  if (no_too) {
    for (std::string_view w : kNoWords) values.push_back(w);
    values.push_back("");
    values.push_back(false);
  }
  return values;
}

// A number's range from its row: whole numbers for a whole-number kind.
ordered_json range(ordered_json p, const Question& q, bool whole) {
  if (q.least == q.most) return p;
  if (whole) {
    p["minimum"] = static_cast<std::int64_t>(q.least);
    p["maximum"] = static_cast<std::int64_t>(q.most);
  } else {
    p["minimum"] = q.least;
    p["maximum"] = q.most;
  }
  return p;
}

// The value of a key, by its question's kind and row.
ordered_json property(const Question& q) {
  ordered_json p;
  p["description"] = question_help(q);
  switch (q.kind) {
    case AnswerKind::Designation:
      p["type"] = "string";
      p["pattern"] = designation_pattern();
      // A designation that begins with na is na itself: legacy names.
      p["if"] = {{"pattern", "^na"}};
      p["then"] = {{"enum", {"na"}}};
      break;
    case AnswerKind::Basin:
      p["type"] = "string";
      p["pattern"] = std::string("^").append(name_pattern(false)).append("$");
      break;
    case AnswerKind::Count:
      p["type"] = {"integer", "string"};
      p["minimum"] = std::numeric_limits<std::int32_t>::min();
      p["maximum"] = std::numeric_limits<std::int32_t>::max();
      p["pattern"] = kWholeNumberText;
      break;
    case AnswerKind::ReportStep:
      p["type"] = {"integer", "string"};
      p = range(std::move(p), q, true);
      p["pattern"] = kWholeNumberText;
      break;
    case AnswerKind::Months: {
      // The values are the words of the value name, 1|12: as numbers, or
      // as texts with a sign or leading zeros.
      ordered_json values = ordered_json::array();
      for (std::size_t from = 0; from <= q.value_name.size();) {
        const std::size_t bar = std::min(q.value_name.find('|', from), q.value_name.size());
        values.push_back(std::stoi(std::string(q.value_name.substr(from, bar - from))));
        from = bar + 1;
      }
      p["type"] = {"integer", "string"};
      p["pattern"] = "^[+]?0*(" + std::string(q.value_name) + ")$";
      p["if"] = {{"type", "integer"}};
      p["then"] = {{"enum", values}};
      break;
    }
    case AnswerKind::Start:
      p["type"] = "string";
      p["pattern"] = kStartText;
      break;
    case AnswerKind::YesNo:
      p["enum"] = yes_no_values(true, true);
      break;
    case AnswerKind::Factor:
    case AnswerKind::Rate:
      p["type"] = {"number", "string"};
      p = range(std::move(p), q, false);
      p["pattern"] = kNumberText;
      break;
  }
  return p;
}

ordered_json answers_schema() {
  ordered_json s;
  s["$schema"] = kDraft;
  s["title"] = "serigen answer file";
  s["description"] =
      "The answers of a serigen run, one key per question, the key being the option's long name; a key left out "
      "is asked. Run them with: serigen --config FILE";
  s["type"] = "object";
  ordered_json properties = ordered_json::object();
  for (const Question& q : kQuestions) properties[std::string(q.key)] = property(q);
  s["properties"] = std::move(properties);
  s["additionalProperties"] = false;
  // An answer that follows another is given only after y to that one.
  ordered_json follow_ups = ordered_json::array();
  for (const Question& q : kQuestions) {
    if (q.follows.empty()) continue;
    const std::string leader(q.follows);
    follow_ups.push_back(
        {{"if", {{"properties", {{leader, {{"enum", yes_no_values(false, true)}}}}}, {"required", {leader}}}},
         {"then", {{"properties", {{std::string(q.key), false}}}}}});
  }
  s["allOf"] = std::move(follow_ups);
  return s;
}

// A path as a file:// URL: bytes outside the unreserved ones and the
// separators percent-encoded, a Windows drive after a third slash.
std::string file_url(std::string_view path) {
  std::string url = path.starts_with('/') ? "file://" : "file:///";
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::string_view("-._~/:").find(c) != std::string_view::npos) {
      url += c;
    } else {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", u);
      url += code;
    }
  }
  return url;
}

}  // namespace

std::string installed_schema_url(std::string_view name) {
  namespace fs = std::filesystem;
  const std::string program = os::executable_path();
  if (program.empty()) return "";
  const std::u8string u8(program.begin(), program.end());
  const fs::path directory = fs::path(u8).parent_path();
  const std::string file_name = std::string(name) + ".json";
#ifdef _WIN32
  const fs::path file = directory / "schema" / file_name;
#else
  const fs::path file = (directory / ".." / "share" / "serigen" / "schema" / file_name).lexically_normal();
#endif
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return "";
  const std::u8string generic = file.generic_u8string();
  return file_url(std::string(generic.begin(), generic.end()));
}

std::string schema_text(std::string_view name) {
  ordered_json schema;
  if (name == "answers") schema = answers_schema();
  return schema.dump(2) + "\n";
}

}  // namespace serigen
