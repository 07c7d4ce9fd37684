// Whether a path names a file the run reads or writes.
#include "serigen/own_files.h"

#include <filesystem>

#include "format/file_unit.h"
#include "serigen/given_answers.h"

namespace serigen {

namespace fs = std::filesystem;

namespace {

// The path as the system resolves it: links followed where there is
// something, the rest made whole and normal; letter case folded on Windows.
std::string resolved(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(native_path(path), ec), ec);
  std::string text = (ec ? fs::path(native_path(path)).lexically_normal() : p).string();
#ifdef _WIN32
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
#endif
  return text;
}

[[noreturn]] void refuse(const std::string& path, const std::string& role) {
  throw UsageError{"serigen: --save-config " + path + ": that is " + role + "; give another file for the answers"};
}

}  // namespace

bool same_file(const std::string& path, const std::string& other) {
  std::error_code ec;
  const fs::path a = native_path(path);
  const fs::path b = native_path(other);
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
  return resolved(path) == resolved(other);
}

std::vector<OwnFile> files_of_every_run(const std::string& answer_file, const std::string& answer_lines,
                                        const std::string& from) {
  std::vector<OwnFile> files = {
      {"evt_info.txt", "evt_info.txt, which this run locks"},
      {"event\\events_to_follow.txt", "the chain list this run writes"},
      {"temp1.fls", "a scratch file this run writes"},
      {"temp2.fls", "a scratch file this run writes"},
      {"temp3.fls", "a scratch file this run writes"},
      {"temp5.fls", "a scratch file this run writes"},
  };
  if (!answer_file.empty()) files.push_back({answer_file, "the answer file this run reads"});
  if (!answer_lines.empty()) files.push_back({answer_lines, "the answers this run reads"});
  if (!from.empty()) files.push_back({from, "the event file this run reads its answers from"});
  return files;
}

void refuse_own_file(const std::string& path, const std::vector<OwnFile>& files) {
  for (const OwnFile& f : files) {
    if (same_file(path, f.path)) refuse(path, f.role);
  }
}

void refuse_event_file(const std::string& path, const Series& series) {
  // Only a path in the event directory can be one of its files: the series
  // is walked only then, comparing names.
  const std::string where = resolved(path);
  const fs::path resolved_path(where);
  if (resolved_path.parent_path() != fs::path(resolved("event"))) return;
  for (const SeriesEvent& e : series) {
    if (resolved(std::string(e.file.trimmed())) == where) refuse(path, "an event file of this series");
  }
}

}  // namespace serigen
