// Whether a path names a file the run reads or writes, by any name.
#include "serigen/own_files.h"

#include <filesystem>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/os.h"
#include "serigen/given_answers.h"

namespace serigen {

namespace fs = std::filesystem;

namespace {

// Where a write to the path lands: every link followed, also one that
// points at nothing (the write would create its target), the rest made
// whole and normal; letter case folded on Windows.
std::string landing(const std::string& path) {
  bool missing = false;
  const std::string target = os::resolve_links(native_path(path), missing);
  std::error_code ec;
  fs::path whole = fs::absolute(target, ec);
  if (!ec) whole = fs::weakly_canonical(whole, ec);
  std::string text = (ec ? fs::path(target).lexically_normal() : whole).string();
#ifdef _WIN32
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
#endif
  return text;
}

// Whether two landings are one file: by identity where both exist (links
// and hard links alike), else by path.
bool one_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec) && !ec;
  return a == b;
}

[[noreturn]] void refuse(const std::string& path, const std::string& role) {
  throw UsageError{"serigen: --save-config " + shown_name(path) + ": that is " + role +
                   "; give another file for the answers"};
}

// A landing that is the temporary file of another: that file's landing.
std::string temporary_of(const std::string& landed) {
  return landed.ends_with(kTemporaryEnding) ? landed.substr(0, landed.size() - kTemporaryEnding.size()) : "";
}

}  // namespace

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
  const std::string landed = landing(path);
  const std::string temporary = temporary_of(landed);
  for (const OwnFile& f : files) {
    const std::string own = landing(f.path);
    if (one_file(landed, own)) refuse(path, f.role);
    if (temporary == own) refuse(path, "the temporary file of " + f.role);
  }
}

void refuse_event_file(const std::string& path, const Series& series) {
  const std::string landed = landing(path);
  const std::string temporary = temporary_of(landed);
  const std::string event_directory = landing("event");
  // A file the series may write: a name in the event directory, or a
  // temporary beside one. Only then, or for a file with other names (a
  // hard link), is the series walked.
  const std::string named = !temporary.empty() ? temporary : landed;
  std::error_code ec;
  const bool in_event_directory = fs::path(named).parent_path() == fs::path(event_directory);
  const bool hard_linked = fs::is_regular_file(landed, ec) && fs::hard_link_count(landed, ec) > 1 && !ec;
  if (!in_event_directory && !hard_linked) return;
  for (const SeriesEvent& e : series) {
    const std::string_view file = e.file.trimmed();
    std::string name(file.substr(file.find_last_of('\\') + 1));
#ifdef _WIN32
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
#endif
    const std::string event = (fs::path(event_directory) / name).string();
    if (in_event_directory && named == event) {
      refuse(path, temporary.empty() ? "an event file of this series"
                                     : "the temporary file of an event file of this series");
    }
    if (hard_linked && one_file(landed, event)) refuse(path, "an event file of this series");
  }
}

}  // namespace serigen
