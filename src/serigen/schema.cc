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
#include "serigen/check.h"
#include "serigen/inputs.h"
#include "serigen/json_output.h"
#include "serigen/questions.h"

namespace serigen {

namespace {

using nlohmann::ordered_json;

// The $schema value that opens each of the documents built here: answers, plan, inputs and check.
constexpr const char* kDraft = "https://json-schema.org/draft/2020-12/schema";

// A character a name may hold: none that cannot stand in a file name on
// Windows or Linux, no control character.
constexpr std::string_view kNameCharacter = "[^\\\\/:*?\"<>|\\u0000-\\u001f\\u007f]";
// The same set as kNameCharacter without the blank, for the first and last character of a name, so
// that no name begins or ends with one.
constexpr std::string_view kNameEnd = "[^ \\\\/:*?\"<>|\\u0000-\\u001f\\u007f]";
// A number given as a text.
constexpr std::string_view kNumberText = "^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$";
// Digits with an optional sign and nothing else, so a whole number given as a string such as "-12"
// matches but "1.0" or " 12" does not.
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
  // With blanks_inside false, the inner characters also exclude the blank, so a basin name holds
  // no blank at all.
  const std::string inner = blanks_inside ? std::string(kNameCharacter) : std::string(kNameEnd);
  // An end character alone, or an end character, up to six inner ones and another end character:
  // one to eight in all. The result is unanchored; callers add ^ and $.
  return std::string(kNameEnd) + "(" + inner + "{0,6}" + std::string(kNameEnd) + ")?";
}

// A designation as it stands, or in the quotes that the console needs for
// one with a blank or a comma: in apostrophes, a doubled one standing for
// one, once or twice over (the shape answer files have always kept).
std::string designation_pattern() {
  // Inside the quotes a doubled apostrophe is one alternative, so '' counts as a single character
  // toward the limit of eight, as in the bare form.
  const std::string quoted_end = "([^ '\\\\/:*?\"<>|\\u0000-\\u001f\\u007f]|'')";
  const std::string quoted_inner = "([^'\\\\/:*?\"<>|\\u0000-\\u001f\\u007f]|'')";
  const std::string quoted = quoted_end + "(" + quoted_inner + "{0,6}" + quoted_end + ")?";
  // Three alternatives: the bare name, the name in single apostrophes, or the name between doubled
  // apostrophes.
  return "^(" + name_pattern(true) + "|'" + quoted + "'|''" + quoted + "'')$";
}

// The yes words and true, then the no words, the empty string and false. Called with (false,
// true), it gives only the values that answer no.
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
  // Equal bounds mean the row gives no range: the property gets no minimum or maximum at all.
  if (q.least == q.most) return p;
  if (whole) {
    // Cast so that the JSON carries whole numbers, 1 rather than 1.0, for a whole-number kind.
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
  // Set first: ordered_json keeps insertion order, so each property's description comes before its
  // other keywords.
  p["description"] = question_help(q);
  switch (q.kind) {
    case AnswerKind::Designation:
      p["type"] = "string";
      p["pattern"] = designation_pattern();
      // A designation that begins with na is na itself: legacy names.
      p["if"] = {{"pattern", "^na"}};
      // So "nax" matches the designation pattern yet fails this branch, while "na" alone passes
      // both.
      p["then"] = {{"enum", {"na"}}};
      break;
    case AnswerKind::Basin:
      p["type"] = "string";
      p["pattern"] = std::string("^").append(name_pattern(false)).append("$");
      break;
    case AnswerKind::Count:
      // A number or a text: minimum and maximum constrain only numbers, and the pattern constrains
      // only strings.
      p["type"] = {"integer", "string"};
      // The int32 bounds, so that a count given as a number must fit 32 bits.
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
      // Splits value_name at each '|', the missing last bar clamped to the end. For "1|12": from 0
      // the bar is at 1 and 1 is pushed; from 2 find returns npos, clamped to 4, and 12 is pushed;
      // from becomes 5 and the loop ends.
      for (std::size_t from = 0; from <= q.value_name.size();) {
        const std::size_t bar = std::min(q.value_name.find('|', from), q.value_name.size());
        values.push_back(std::stoi(std::string(q.value_name.substr(from, bar - from))));
        from = bar + 1;
      }
      p["type"] = {"integer", "string"};
      // For "1|12" the pattern is ^[+]?0*(1|12)$, so "+012" and "01" are taken as texts.
      p["pattern"] = "^[+]?0*(" + std::string(q.value_name) + ")$";
      // The enum applies only to integers, so a number must be exactly 1 or 12 while a text is
      // judged by the pattern alone.
      p["if"] = {{"type", "integer"}};
      p["then"] = {{"enum", values}};
      break;
    }
    case AnswerKind::Start:
      p["type"] = "string";
      p["pattern"] = kStartText;
      break;
    case AnswerKind::YesNo:
      // No type keyword: the enum itself admits both the words and the booleans true and false.
      p["enum"] = yes_no_values(true, true);
      break;
    case AnswerKind::Factor:
    case AnswerKind::Rate:
      p["type"] = {"number", "string"};
      p = range(std::move(p), q, false);
      // A number given as a text, such as ".5", "+3." or "1e-3"; the range applies only when the
      // value is a JSON number.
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
  // One property per row of the question table, in table order, keyed by the row's key.
  for (const Question& q : kQuestions) properties[std::string(q.key)] = property(q);
  s["properties"] = std::move(properties);
  // Any key that is not a question's key makes the file invalid.
  s["additionalProperties"] = false;
  // An answer that follows another is given only after y to that one.
  ordered_json follow_ups = ordered_json::array();
  for (const Question& q : kQuestions) {
    if (q.follows.empty()) continue;
    const std::string leader(q.follows);
    // When the leader is present and holds a no value, the follower's key must be absent: the
    // false schema allows no value. A leader left out imposes nothing.
    follow_ups.push_back(
        {{"if", {{"properties", {{leader, {{"enum", yes_no_values(false, true)}}}}}, {"required", {leader}}}},
         {"then", {{"properties", {{std::string(q.key), false}}}}}});
  }
  // Set even when no row follows another, giving an empty allOf.
  s["allOf"] = std::move(follow_ups);
  return s;
}

// A JSON value by its keywords, with its description first.
ordered_json described(std::string_view description, ordered_json keywords) {
  ordered_json value = {{"description", description}};
  // The keywords follow the description in the order given.
  for (auto& [key, v] : keywords.items()) value[key] = std::move(v);
  return value;
}

ordered_json object_of(ordered_json properties, const std::vector<std::string>& required) {
  return {{"type", "object"},
          {"properties", std::move(properties)},
          {"required", required},
          {"additionalProperties", false}};
}

// An array whose items each match `items`.
ordered_json array_of(ordered_json items) { return {{"type", "array"}, {"items", std::move(items)}}; }

// The words of a table as a JSON array, in the table's order, for enums.
ordered_json words(std::span<const std::string_view> list) {
  ordered_json values = ordered_json::array();
  for (std::string_view w : list) values.push_back(w);
  return values;
}

// A date as the documents give it: ISO 8601 on the minute, a year past 9999
// with its sign.
constexpr std::string_view kIsoMinute = "^([0-9]{4}|[+][0-9]{5})-[0-9]{2}-[0-9]{2}T[0-9]{2}:00$";
// "event\" then eight digits, an optional "_" suffix without a backslash, then ".evt":
// event\20101201.evt matches.
constexpr std::string_view kEventFile = "^event\\\\[0-9]{8}(_[^\\\\]+)?[.]evt$";

ordered_json document(std::string_view title, std::string_view description, ordered_json properties,
                      const std::vector<std::string>& required) {
  ordered_json s;
  s["$schema"] = kDraft;
  s["title"] = title;
  s["description"] = description;
  ordered_json object = object_of(std::move(properties), required);
  // The object's keywords join the top level after $schema, title and description, in order.
  for (auto& [key, v] : object.items()) s[key] = std::move(v);
  return s;
}

ordered_json version() {
  // The only value allowed is 1; the description states when it changes.
  return described("1; a later change that is not only an added field raises it", {{"enum", {1}}});
}

// The document of --plan --json; with `inputs`, of --inputs --json, which
// adds the data files.
ordered_json plan_schema(bool inputs) {
  // One event of the series as --plan shows it; all seven keys are required.
  const ordered_json event = object_of(
      {{"number", described("the event's number in the series, from 1", {{"type", "integer"}, {"minimum", 1}})},
       {"name", described("the event's name: its year, month and day", {{"type", "string"}})},
       {"start", described("when it starts", {{"type", "string"}, {"pattern", kIsoMinute}})},
       {"hours", described("its length in hours", {{"type", "integer"}, {"minimum", 0}})},
       {"end", described("its start plus its hours", {{"type", "string"}, {"pattern", kIsoMinute}})},
       {"event_file", described("the event file, as serigen names it", {{"type", "string"}, {"pattern", kEventFile}})},
       {"now", described("what stands at the event file's path now", {{"enum", words(kWhatStands)}})}},
      {"number", "name", "start", "hours", "end", "event_file", "now"});
  // Either null or an object with all three keys; first and last may be null themselves.
  const ordered_json dropped = described(
      "what the list names now that the list after the run will not: how many lines, the first and the last "
      "(escaped and cut as reports quote text); null when the list is too large to compare",
      {{"type", {"object", "null"}},
       {"properties",
        {{"count", {{"type", "integer"}, {"minimum", 0}}},
         {"first", {{"type", {"string", "null"}}}},
         {"last", {{"type", {"string", "null"}}}}}},
       {"required", {"count", "first", "last"}},
       {"additionalProperties", false}});
  const ordered_json chain_list = described(
      "the chain list event\\events_to_follow.txt",
      object_of({{"now", described("its lines now, without their blanks", array_of({{"type", "string"}}))},
                 {"after", described("its lines after a run", array_of({{"type", "string"}}))},
                 {"dropped", dropped}},
                {"now", "after"}));
  ordered_json properties = {
      {"version", version()},
      {"events", described("the events shown (with --extend or --until, the new ones)", array_of(event))},
      {"chain_list", chain_list}};
  std::vector<std::string> required = {"version", "events", "chain_list"};
  // Without inputs the document ends with the three properties; the inputs document adds three
  // more, each also required.
  if (!inputs) {
    return document("serigen --plan --json", "The series a run writes, and what stands at its paths now.",
                    std::move(properties), required);
  }
  ordered_json reasons = ordered_json::array();
  // The reasons are the words of these four Found rows, the only ones a missing file is reported
  // with.
  for (Found f : {Found::Absent, Found::Directory, Found::DanglingLink, Found::Unreadable}) {
    reasons.push_back(found_row(f).word);
  }
  const ordered_json file = object_of(
      {{"keyword", described("the event file's line that names it", {{"type", "string"}})},
       {"file", described("the data file, relative to the working directory", {{"type", "string"}})},
       {"there", described("a regular file, or a link to one, that may be read", {{"type", "boolean"}})},
       {"reason", described("why it is missing", {{"enum", reasons}})},
       {"error", described("the system's reason it cannot be read", {{"type", "string"}})}},
      {"keyword", "file", "there"});
  // Per event: its number from 1 and the files its event file names.
  properties["inputs"] = described(
      "per event, every data file its event file names",
      array_of(object_of({{"number", {{"type", "integer"}, {"minimum", 1}}}, {"files", array_of(file)}},
                         {"number", "files"})));
  properties["unreadable_directories"] =
      described("data directories that cannot be searched", array_of({{"type", "string"}}));
  // Per keyword and directory, counts of paths named, present and missing.
  properties["keywords"] = described(
      "per keyword, the distinct paths it names and how many are there",
      array_of(object_of({{"keyword", {{"type", "string"}}},
                          {"directory", {{"type", "string"}}},
                          {"named", {{"type", "integer"}, {"minimum", 0}}},
                          {"there", {{"type", "integer"}, {"minimum", 0}}},
                          {"missing", {{"type", "integer"}, {"minimum", 0}}}},
                         {"keyword", "directory", "named", "there", "missing"})));
  for (const char* key : {"inputs", "unreadable_directories", "keywords"}) required.emplace_back(key);
  return document("serigen --inputs --json",
                  "The series, and whether each data file its event files name is there.", std::move(properties),
                  required);
}

ordered_json check_schema() {
  ordered_json kinds = ordered_json::array();
  ordered_json counts = ordered_json::object();
  std::vector<std::string> every_kind;
  // Kinds, counts and the required list are all built from kProblemKinds in its order, so each
  // kind gets one count key.
  for (const ProblemKindRow& row : kProblemKinds) {
    kinds.push_back(row.name);
    every_kind.emplace_back(row.name);
    // The count's description is the row's plural plus whether the kind breaks the series, e.g.
    // "... (a break)".
    counts[std::string(row.name)] =
        described(std::string(row.many) + (row.breaks ? " (a break)" : " (a difference)"),
                  {{"type", "integer"}, {"minimum", 0}});
  }
  const ordered_json number_or_null = {{"type", {"integer", "null"}}};
  const ordered_json text = {{"type", "string"}};
  // Only five keys are required; the others appear only for the kinds that carry them.
  const ordered_json problem = object_of(
      {{"kind", described("the kind of problem", {{"enum", kinds}})},
       {"breaks", described("whether it breaks the series", {{"type", "boolean"}})},
       {"event", described("the event, from 1 among the list's lines that are not blank", number_or_null)},
       {"file", described("the event file as the list names it", {{"type", {"string", "null"}}})},
       {"line", described("the line of the event file", number_or_null)},
       {"list_line", described("the line of the chain list", {{"type", "integer"}})},
       {"how", described("a gap, an overlap, a repeat, or other date lines or hours", text)},
       {"expected", described("the event the calendar gives there", {{"type", {"string", "null"}}})},
       {"other_event", described("the other event of the two paths that are one file", {{"type", "integer"}})},
       {"other_file", described("its event file", text)},
       {"keyword", described("the event file's keyword", text)},
       {"answer", described("the answer that differs", text)},
       {"value", described("its value in these events", text)},
       {"series_value", described("the value most of the series' files carry", text)},
       {"events", described("the events that carry it, as ranges from and to",
                            array_of(array_of({{"type", "integer"}})))},
       {"there", described("what the line holds", text)},
       {"writes", described("what serigen writes there from the file's own answers; where the line holds an answer "
                                     "serigen does not take, the answers it writes there",
                                     text)},
       {"text", described("the problem as the report says it", text)}},
      {"kind", "breaks", "event", "file", "text"});
  ordered_json properties = {
      {"version", version()},
      {"events", described("how many events the list names", {{"type", "integer"}, {"minimum", 0}})},
      {"start", described("when the first event starts", {{"type", {"string", "null"}}, {"pattern", kIsoMinute}})},
      {"end", described("when the last event ends", {{"type", {"string", "null"}}, {"pattern", kIsoMinute}})},
      {"whole", described("no break: the series is ready to run", {{"type", "boolean"}})},
      {"counts", described("how many problems of each kind", object_of(std::move(counts), every_kind))},
      {"problems", described("the problems, by kind in the order of counts", array_of(problem))},
      {"unreadable_directories",
       described("with --inputs: data directories that cannot be searched", array_of(text))}};
  // unreadable_directories is left out of required: it appears only with --inputs.
  return document("serigen --check --json",
                  "Whether the series that event\\events_to_follow.txt names is whole and ready to run.",
                  std::move(properties), {"version", "events", "start", "end", "whole", "counts", "problems"});
}

// A path as a file:// URL: bytes outside the unreserved ones and the
// separators percent-encoded, a Windows drive after a third slash.
std::string file_url(std::string_view path) {
  std::string url = path.starts_with('/') ? "file://" : "file:///";
  for (char c : path) {
    // Taken as unsigned so that a byte above 127 is tested and encoded as its own value, e.g. %C3,
    // not as a negative char.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || std::string_view("-._~/:").find(c) != std::string_view::npos) {
      url += c;
    } else {
      // Room for '%', two hex digits and the terminating NUL; a blank becomes %20.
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
  // An empty result means no URL can be given, and the caller gets an empty string.
  if (program.empty()) return "";
  // Built from a u8string so that the path's bytes are read as UTF-8 rather than in the native
  // narrow encoding.
  const std::u8string u8(program.begin(), program.end());
  const fs::path directory = fs::path(u8).parent_path();
  const std::string file_name = std::string(name) + ".json";
#ifdef _WIN32
  const fs::path file = directory / "schema" / file_name;
#else
  // Beside a bin directory: /usr/bin/serigen gives /usr/share/serigen/schema/NAME.json, normalized
  // so that the URL holds no "..".
  const fs::path file = (directory / ".." / "share" / "serigen" / "schema" / file_name).lexically_normal();
#endif
  std::error_code ec;
  // The error-code form: a missing file or an error both give an empty string rather than an
  // exception.
  if (!fs::is_regular_file(file, ec)) return "";
  // The generic form uses '/' as separator, so a Windows path also reaches file_url with forward
  // slashes.
  const std::u8string generic = file.generic_u8string();
  return file_url(std::string(generic.begin(), generic.end()));
}

std::string schema_text(std::string_view name) {
  // An unknown name leaves this null, and its text is then null followed by a newline.
  ordered_json schema;
  if (name == "answers") schema = answers_schema();
  if (name == "plan") schema = plan_schema(false);
  if (name == "inputs") schema = plan_schema(true);
  if (name == "check") schema = check_schema();
  // Indented by two, with a trailing newline.
  return schema.dump(2) + "\n";
}

}  // namespace serigen
