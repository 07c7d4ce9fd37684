// How a run ends: its exit statuses, the program's stop with a message, and
// the one-line report of an input/output failure. Stops unwind to the
// driver, which writes the message and returns the status.
#pragma once

#include <string>

#include "format/console.h"
#include "format/io_error.h"

namespace serigen {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailureStop = 1;
inline constexpr int kExitIoError = 2;

// File units of the program, as named in reports.
inline constexpr int kUnitChainList = 90;
inline constexpr int kUnitRunInfo = 98;
inline constexpr int kUnitScratch = 99;  // scratch files and event files, one at a time
inline constexpr int kUnitSavedAnswers = 97;

struct ProgramStop {
  std::string message;  // written to the error stream unchanged
  int status;
};

// A place of the run as a report names it: the working directory as the
// user gave it (-C DIR) and the path below it joined by the platform's
// separator, escaped; without -C, the path relative to where serigen was
// started. An empty `relative` names the working directory itself ("this
// directory" without -C).
std::string shown_place(const std::string& directory, std::string_view relative);

// "serigen: warning: <text>" on the error stream, after what the console
// has shown.
void warn(Console& con, std::string_view text);
// One line on the error stream, after what the console has shown.
void report(Console& con, std::string_view line);

[[noreturn]] void stop_with_message(std::string message, int status = kExitFailureStop);

// "serigen: <kind> (unit <n>, file <name>)[: <detail>]", without line end.
std::string io_failure_report(const IoFailure& f);

// An answer that could not be read as its number, or answers that end
// before it, named by the question's main prompt line.
struct AnswerFailure {
  std::string kind;  // kConversionError or kEndOfFile
  std::string question;
  std::size_t line;       // the answer's line number; 0 at a terminal, where it means nothing
  std::string detail;     // what could not be read
  std::string hint = {};  // at the end of the answers: how else to give the answer
};
std::string answer_failure_report(const AnswerFailure& f);

// An answer the program does not take when the answers come from a file or
// a pipe: the run stops at it rather than go on out of step.
struct RefusedAnswer {
  std::string question;  // the question's main prompt line
  std::size_t line;      // the answer's line number
  std::string accepted;  // what is accepted there
  std::string answer;    // the answer as read
};

// "serigen: refused answer to "<question>" (line <n> of the answers):
// <what is accepted>, not "<answer>"", without line end.
std::string refused_answer_report(const RefusedAnswer& r);

}  // namespace serigen
