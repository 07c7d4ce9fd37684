// The JSON document of --plan --json and --inputs --json, made a piece at a
// time: nlohmann's ordered_json makes each event's object and each value,
// in its fields' order, and the framing between them is written here as
// its dump with an indent of 2 would write it, so that the document is the
// one a whole dump would give, in the memory of one event.
#include "serigen/json_output.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "format/file_unit.h"
#include "format/fixed_text.h"
#include "format/line_reader.h"
#include "serigen/chain_list.h"
#include "serigen/inputs.h"

namespace serigen {

namespace {

using nlohmann::ordered_json;
using Put = std::function<void(const std::string&)>;

// What stands at a path now, one of kWhatStands.
std::string_view what_stands(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(native_path(path), ec);
  if (!fs::exists(status)) return kWhatStands[0];
  if (fs::is_symlink(status)) return kWhatStands[1];
  if (fs::is_regular_file(status)) return kWhatStands[2];
  if (fs::is_directory(status)) return kWhatStands[3];
  return kWhatStands[4];
}

// The chain list's lines now, without their blanks, empty ones left out,
// one at a time, as the reader of chain lists gives them.
void for_each_line_listed_now(const std::function<void(std::string_view)>& each) {
  ChainListReader list;
  std::string line;
  while (list.next(line)) {
    if (const std::string_view shown = strip_blanks(line); !shown.empty()) each(shown);
  }
}

// A value as dump(2) writes it at `depth` in the document: every line
// indented by two blanks a level. Text that is not UTF-8 (a code page's
// name) is replaced, never an error.
std::string dumped(const ordered_json& value, int depth) {
  const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
  const std::string text = value.dump(2, ' ', false, ordered_json::error_handler_t::replace);
  std::string lines;
  lines.reserve(text.size() * 2);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    lines.append(indent).append(text, at, end - at);
    at = end;
  }
  return lines;
}

// The document's lines, the last held back until it is known whether a
// comma, or the bracket that closes an empty array, ends it.
class Pieces {
 public:
  explicit Pieces(const Put& put) : put_(put) {}
  void line(std::string text) {
    flush();
    held_ = std::move(text);
    holding_ = true;
  }
  void append(std::string_view text) { held_ += text; }
  void flush() {
    if (holding_) put_(held_);
    holding_ = false;
  }

 private:
  const Put& put_;
  std::string held_;
  bool holding_ = false;
};

// An array that is a field of an object at `depth`, its elements added
// one at a time.
class Array {
 public:
  Array(Pieces& out, int depth, std::string_view key) : out_(out), depth_(depth) {
    out_.line(std::string(static_cast<std::size_t>(2 * depth), ' ') + "\"" + std::string(key) + "\": [");
  }
  void add(const ordered_json& element) {
    if (count_++ > 0) out_.append(",");
    out_.line(dumped(element, depth_ + 1));
  }
  // `more`: another field follows in the object.
  void close(bool more) {
    if (count_ == 0) {
      out_.append("]");
    } else {
      out_.line(std::string(static_cast<std::size_t>(2 * depth_), ' ') + "]");
    }
    if (more) out_.append(",");
  }

 private:
  Pieces& out_;
  int depth_;
  std::int64_t count_ = 0;
};

// Sets a value in place: a text keeps the room it has, so that one event's
// object, made again for the next, takes no new memory.
void set_text(ordered_json& object, const char* key, std::string_view text) {
  ordered_json& value = object[key];
  if (!value.is_string()) value = std::string();
  value.get_ref<std::string&>().assign(text);
}

// A data file's object, made over the one of the event before.
void set_file(ordered_json& file, const DataFileSeen& f) {
  set_text(file, "keyword", f.named.keyword);
  set_text(file, "file", f.named.path);
  file["there"] = f.at.found == Found::There;
  if (f.at.found == Found::There) {
    file.erase("reason");
  } else {
    set_text(file, "reason", found_row(f.at.found).word);
  }
  if (f.at.found == Found::Unreadable) {
    set_text(file, "error", unreadable_reason(f.at));
  } else {
    file.erase("error");
  }
}

}  // namespace

std::string iso_date(const Date& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%04d-%02d-%02dT%02d:00", d.year > 9999 ? "+" : "", d.year, d.month, d.day,
                d.hour);
  return text;
}

std::vector<std::string> json_document(const JsonContent& c, const Put& put) {
  Pieces out(put);
  out.line("{");
  out.line("  \"version\": 1,");
  Array events(out, 1, "events");
  for (const SeriesEvent& e : *c.series) {
    if (e.number <= c.listed) continue;
    const std::string file(e.file.trimmed());
    events.add({{"number", e.number},
                {"name", std::string(e.event.name.trimmed())},
                {"start", iso_date(e.start)},
                {"hours", e.event.hours},
                {"end", iso_date(e.end)},
                {"event_file", file},
                {"now", what_stands(file)}});
  }
  events.close(true);
  out.line("  \"chain_list\": {");
  Array now(out, 2, "now");
  for_each_line_listed_now([&](std::string_view line) { now.add(std::string(line)); });
  now.close(true);
  Array after(out, 2, "after");
  for (const SeriesEvent& e : *c.series) after.add(std::string(e.file.trimmed()));
  after.close(c.dropped != nullptr);
  if (c.dropped != nullptr) {
    const DroppedLines& d = *c.dropped;
    const ordered_json dropped =
        d.too_large > 0 ? ordered_json()
                        : ordered_json{{"count", d.count},
                                       {"first", d.count > 0 ? ordered_json(d.first) : ordered_json()},
                                       {"last", d.count > 0 ? ordered_json(d.last) : ordered_json()}};
    out.line("    \"dropped\": " + dumped(dropped, 2).substr(4));
  }
  out.line(c.inputs != nullptr ? "  }," : "  }");
  std::vector<std::string> unreadable;
  if (c.inputs != nullptr) {
    InputsReport counts;
    Array inputs(out, 1, "inputs");
    ordered_json event = {{"number", 0}, {"files", ordered_json::array()}};
    unreadable = walk_inputs(*c.series, *c.inputs, [&](const SeriesEvent& e, const std::vector<DataFileSeen>& files) {
      count_event_inputs(counts, files);
      event["number"] = e.number;
      ordered_json& listed = event["files"];
      while (listed.size() > files.size()) listed.erase(listed.size() - 1);
      while (listed.size() < files.size()) listed.push_back(ordered_json::object());
      for (std::size_t k = 0; k < files.size(); ++k) set_file(listed[k], files[k]);
      inputs.add(event);
    });
    inputs.close(true);
    Array directories(out, 1, "unreadable_directories");
    for (const std::string& d : unreadable) directories.add(d);
    directories.close(true);
    Array keywords(out, 1, "keywords");
    for (const KeywordInputs& k : counts.keywords) {
      keywords.add({{"keyword", k.keyword},
                    {"directory", k.directory},
                    {"named", k.paths},
                    {"there", k.there},
                    {"missing", k.missing()}});
    }
    keywords.close(false);
  }
  out.line("}");
  out.flush();
  return unreadable;
}

}  // namespace serigen
