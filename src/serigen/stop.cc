// Stops, warnings and the one-line reports of failures.
#include "serigen/stop.h"

#include <ostream>

#include "format/file_unit.h"

namespace serigen {

void report(Console& con, std::string_view line) {
  // The console is flushed first so that the line comes after what it has shown, and the error
  // stream at once so that the line is out before anything else.
  flush_console(con);
  con.err << line << '\n';
  con.err.flush();
}

void warn(Console& con, std::string_view text) { report(con, "serigen: warning: " + std::string(text)); }

std::string shown_place(const std::string& directory, std::string_view relative) {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  // Without -C, only the relative path or "this directory" is named.
  if (directory.empty()) return relative.empty() ? "this directory" : shown_name(native_path(relative));
  std::string place = directory;
  if (!relative.empty()) {
    // A separator is added only when the directory does not already end in one, e.g. "runs/" and
    // "event\x.evt" give "runs/event/x.evt" on POSIX.
    if (!place.ends_with('/') && !place.ends_with(kSeparator)) place += kSeparator;
    place += native_path(relative);
  }
  return shown_name(place);
}

void stop_with_message(std::string message, int status) { throw ProgramStop{std::move(message), status}; }

std::string io_failure_report(const IoFailure& f) {
  std::string r = "serigen: " + f.kind + " (unit " + std::to_string(f.unit) + ", file " + shown_name(f.file) + ")";
  if (!f.detail.empty()) r += ": " + f.detail;
  return r;
}

std::string answer_failure_report(const AnswerFailure& f) {
  std::string where = "\"" + f.question + "\"";
  // A line of 0, as at a terminal, is left out.
  if (f.line > 0) where += " (line " + std::to_string(f.line) + " of the answers)";
  // At the end of the answers the hint is added instead of the detail.
  if (f.kind == kEndOfFile) {
    return "serigen: " + f.kind + ": the answers end before the answer to " + where +
           (f.hint.empty() ? "" : "; " + f.hint);
  }
  return "serigen: " + f.kind + " in the answer to " + where + (f.detail.empty() ? "" : ": " + f.detail);
}

std::string refused_answer_report(const RefusedAnswer& r) {
  return "serigen: refused answer to \"" + r.question + "\" (line " + std::to_string(r.line) +
         " of the answers): " + r.accepted + ", not \"" + excerpt(r.answer) + "\"";
}

}  // namespace serigen
