// The JSON document of --plan --json and --inputs --json, made with
// nlohmann's ordered_json so that its fields keep their order.
#include "serigen/json_output.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "format/file_unit.h"
#include "serigen/inputs.h"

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

std::string json_document(const JsonContent& c, std::vector<std::string>& unreadable) {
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
  if (c.inputs != nullptr) {
    InputsReport counts;
    ordered_json inputs = ordered_json::array();
    unreadable = walk_inputs(*c.series, *c.inputs, [&](const SeriesEvent& e, const std::vector<DataFileSeen>& seen) {
      count_event_inputs(counts, seen);
      ordered_json files = ordered_json::array();
      for (const DataFileSeen& f : seen) {
        ordered_json file = {
            {"keyword", f.named.keyword}, {"file", f.named.path}, {"there", f.at.found == Found::There}};
        if (f.at.found != Found::There) file["reason"] = std::string(missing_reason_word(f.at.found));
        if (f.at.found == Found::Unreadable) file["error"] = unreadable_reason(f.at);
        files.push_back(std::move(file));
      }
      inputs.push_back({{"number", e.number}, {"files", std::move(files)}});
    });
    doc["inputs"] = std::move(inputs);
    doc["unreadable_directories"] = unreadable;
    ordered_json keywords = ordered_json::array();
    for (const KeywordInputs& k : counts.keywords) {
      keywords.push_back({{"keyword", k.keyword},
                          {"directory", k.directory},
                          {"named", k.paths},
                          {"there", k.there},
                          {"missing", k.missing()}});
    }
    doc["keywords"] = std::move(keywords);
  }
  // Text that is not UTF-8 (a code page's name) is replaced, never an error.
  return doc.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace serigen
