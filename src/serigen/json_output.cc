// The JSON document of --plan --json and --inputs --json, made with
// nlohmann's ordered_json so that its fields keep their order.
#include "serigen/json_output.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "format/file_unit.h"

namespace serigen {

namespace {

// What stands at a path now.
const char* what_stands(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(native_path(path), ec);
  if (!fs::exists(status)) return "absent";
  if (fs::is_symlink(status)) return "link";
  if (fs::is_regular_file(status)) return "file";
  if (fs::is_directory(status)) return "directory";
  return "other";
}

}  // namespace

std::string iso_date(const Date& d) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%04d-%02d-%02dT%02d:00", d.year > 9999 ? "+" : "", d.year, d.month, d.day,
                d.hour);
  return text;
}

std::string json_document(const JsonContent& c) {
  using nlohmann::ordered_json;
  ordered_json doc;
  doc["version"] = 1;
  ordered_json events = ordered_json::array();
  ordered_json after = ordered_json::array();
  for (const SeriesEvent& e : *c.series) {
    const std::string file(e.file.trimmed());
    after.push_back(file);
    if (e.number <= c.listed) continue;
    events.push_back({{"number", e.number},
                      {"name", std::string(e.event.name.trimmed())},
                      {"start", iso_date(e.start)},
                      {"hours", e.event.hours},
                      {"end", iso_date(e.end)},
                      {"event_file", file},
                      {"now", what_stands(file)}});
  }
  doc["events"] = std::move(events);
  doc["chain_list"] = {{"now", c.list_now}, {"after", std::move(after)}};
  if (c.dropped != nullptr) {
    const DroppedLines& d = *c.dropped;
    doc["chain_list"]["dropped"] = d.too_large > 0
                                       ? ordered_json()
                                       : ordered_json{{"count", d.count},
                                                      {"first", d.count > 0 ? ordered_json(d.first) : ordered_json()},
                                                      {"last", d.count > 0 ? ordered_json(d.last) : ordered_json()}};
  }
  if (c.inputs != nullptr) {
    ordered_json inputs = ordered_json::array();
    for (const EventInputs& e : c.inputs->events) {
      ordered_json files = ordered_json::array();
      for (const auto& [named, there] : e.files) {
        files.push_back({{"keyword", named.keyword}, {"file", named.path}, {"there", there}});
      }
      inputs.push_back({{"number", e.number}, {"files", std::move(files)}});
    }
    doc["inputs"] = std::move(inputs);
    doc["unreadable_directories"] = c.inputs->unreadable;
  }
  // Text that is not UTF-8 (a code page's name) is replaced, never an error.
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace serigen
