// The dialogue: each question asked from its row of the table, answers
// refused or asked again by source, and the pause.
#include "serigen/questionnaire.h"

#include <cstdlib>

#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/list_directed.h"
#include "serigen/answer_rules.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

// Shown before the series questions.
constexpr PromptLine kSeriesWarning[] = {
    {LineStyle::Listed, "event selection program"},
    {LineStyle::Listed, "warning: no damage yet, but if you enter the name"},
    {LineStyle::Listed, "of an existing event, all old files by that name"},
    {LineStyle::Listed, "and the series of events following"},
    {LineStyle::Listed, "will be over written. enter ^c or ^break to stop"},
    {LineStyle::Listed, "NEW 2022 - optional"},
};

void show(Console& con, std::span<const PromptLine> lines) {
  for (const PromptLine& line : lines) {
    switch (line.style) {
      case LineStyle::Listed:
        say(con, {line.text});
        break;
      case LineStyle::AsIs:
        say_as_is(con, line.text);
        break;
      case LineStyle::Empty:
        say(con, {});
        break;
    }
  }
}

// The next answer line, after the console is flushed so that the question
// is on the screen; false at the end of the answers. The first line of the
// answers loses a UTF-8 byte-order mark, and UTF-16 answers stop the run
// there.
bool next_answer_line(Console& con, std::string& line) {
  flush_console(con);
  const bool first = con.lines_read == 0;
  LineReader source = LineReader::console(con.in, &con.lines_read);
  try {
    if (!source.next_line(line)) return false;
  } catch (const IoFailure& f) {
    if (f.kind != kReadError) throw;
    stop_with_message("serigen: read error (console input): " + f.detail, kExitIoError);
  }
  if (first) {
    if (line.starts_with(kUtf8ByteOrderMark)) line.erase(0, kUtf8ByteOrderMark.size());
    if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF") || line.find('\0') != std::string::npos) {
      stop_with_message("serigen: " + (con.input_name.empty() ? std::string() : shown_name(con.input_name) + ": ") +
                            "the answers are UTF-16 text; save them as UTF-8 or ANSI text",
                        kExitIoError);
    }
  }
  return true;
}

// The end of the answers at a question: at a terminal (Ctrl-D, or Ctrl-Z on
// Windows) without a line number, which means nothing there; from a file or
// a pipe with the line and how else the answer can be given.
AnswerFailure end_of_answers(const Console& con, const std::string& question, const std::string& hint) {
  if (con.interactive) return AnswerFailure{kEndOfFile, question, 0, ""};
  return AnswerFailure{kEndOfFile, question, con.lines_read + 1, "", hint};
}

// How else the answer can be given, valid where it points: an answer
// file writes texts in quotes.
std::string option_hint(const Question& q) {
  const std::string key(q.key);
  const std::string value(q.value_name);
  std::string in_file = value;
  if (q.kind == AnswerKind::YesNo) {
    in_file = "\"y\" or \"n\"";
  } else if (!holds_number(q.kind) && !value.starts_with('"')) {
    in_file = "\"" + value + "\"";
  }
  return "give --" + key + " " + value + ", or " + key + " = " + in_file + " in the answer file";
}

std::string answer_line_text(const Console& con) {
  return "(line " + std::to_string(con.lines_read) + " of the answers)";
}

// Asks until an answer is taken. From a file or a pipe, an answer that is
// refused or cannot be read ends the run there, and one that is changed as
// it always was (cut, or its rest dropped) is taken with a warning; at a
// terminal a one-line hint is shown and the question asked again. The end of
// the answers always ends the run.
AnswerValue ask(Console& con, const Question& q, const Answers& so_far, bool shown) {
  const std::string question = main_line(q);
  for (;;) {
    if (shown) show(con, q.before);
    std::string line;
    std::string hint;
    try {
      bool blank = false;
      do {
        if (!next_answer_line(con, line)) throw end_of_answers(con, question, option_hint(q));
        // A free-form answer waits for a line with a value.
        blank = q.reading == Reading::ListDirected && len_trim(line) == 0;
      } while (blank && !con.interactive);
      if (blank) {
        // At a terminal the question is asked again, saying why.
        say_as_is(con, " Not taken: an empty line gives no answer here; please answer again");
        continue;
      }
      const ConsoleReading r = read_console_answer(q, line, so_far, con.interactive);
      if (r.change.empty()) return r.value;
      if (!con.interactive) {
        warn(con, "the answer to \"" + question + "\" " + answer_line_text(con) + " is taken as \"" + r.taken +
                      "\": " + r.change);
        return r.value;
      }
      // An answer taken as typed but refused for what it means says why
      // alone; one that would be changed says how.
      const std::string typed = excerpt(std::string_view(line).substr(0, len_trim(line)));
      hint = r.taken == typed ? "\"" + typed + "\": " + r.change
                              : "\"" + excerpt(line) + "\" would be taken as \"" + r.taken + "\": " + r.change;
    } catch (const Refusal& r) {
      if (!con.interactive) throw RefusedAnswer{question, con.lines_read, r.accepted, r.answer};
      hint = "expected " + r.accepted;
    } catch (const IoFailure& f) {
      if (f.unit != kUnitConsoleIn) throw;
      if (f.kind != kConversionError || !con.interactive) {
        throw AnswerFailure{f.kind, question, con.lines_read, f.detail};
      }
      hint = f.detail;
    }
    say_as_is(con, " Not taken: " + hint + "; please answer again");
  }
}

std::string given_name(const GivenAnswers& given, const Question& q) {
  const auto& g = given[index_of(q)];
  return g ? g->where + g->name : "--" + std::string(q.key);
}

void take_or_ask(Console& con, const Question& q, const GivenAnswers& given, Answers& answers,
                 std::string_view asks_nothing, bool shown) {
  const auto& g = given[index_of(q)];
  if (!g && !asks_nothing.empty()) {
    throw UsageError{"serigen: " + std::string(asks_nothing) + " asks nothing, and the answer to \"" + main_line(q) +
                     "\" is not given; " + option_hint(q)};
  }
  if (!g) {
    set_answer(answers, q, ask(con, q, answers, shown));
    return;
  }
  try {
    check_with_answers(q, g->value, answers);
  } catch (const Refusal& r) {
    throw bad_value(g->where, g->name, r.accepted, r.answer);
  }
  set_answer(answers, q, g->value);
}

[[noreturn]] void not_asked(const GivenAnswers& given, const Question& q) {
  const Question& leader = *find_question(q.follows);
  throw UsageError{"serigen: " + given_name(given, q) + " is given, but the answer to \"" + main_line(leader) +
                   "\" is not y"};
}

// y or yes, n or no, in any letter case and between blanks: 'y' or 'n';
// anything else 0.
char yes_or_no(std::string_view line) {
  const std::size_t from = line.find_first_not_of(' ');
  if (from == std::string_view::npos) return 0;
  std::string word(line.substr(from, len_trim(line) - from));
  for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (word == "y" || word == "yes") return 'y';
  if (word == "n" || word == "no") return 'n';
  return 0;
}

}  // namespace

UsageError bad_value(const std::string& where, const std::string& name, const std::string& accepted,
                     const std::string& value) {
  return UsageError{"serigen: " + where + "bad value for " + name + ": expected " + accepted + ", not \"" +
                    excerpt(value) + "\""};
}

Answers ask_questions(Console& con, Stage stage, const GivenAnswers& given, Answers answers, bool quiet,
                      std::string_view asks_nothing) {
  // Quiet, the questions are shown only to a person who answers them.
  const bool shown = !quiet || con.interactive;
  bool any_asked = false;
  for (const Question& q : kQuestions) any_asked = any_asked || (q.stage == stage && !given[index_of(q)]);
  if (stage == Stage::Series && asks_nothing.empty() && (quiet ? any_asked && shown : true)) show(con, kSeriesWarning);
  for (const Question& q : kQuestions) {
    if (q.stage != stage || !q.follows.empty()) continue;
    take_or_ask(con, q, given, answers, asks_nothing, shown);
    for (const Question& next : kQuestions) {
      if (next.follows != q.key) continue;
      if (is_asked(next, answers)) {
        take_or_ask(con, next, given, answers, asks_nothing, shown);
      } else if (given[index_of(next)]) {
        not_asked(given, next);
      }
    }
    if (!given[index_of(q)] && shown) show(con, q.after);
  }
  return answers;
}

void check_given_answers(const GivenAnswers& given) {
  Answers answers;
  for (const Question& q : kQuestions) {
    if (given[index_of(q)]) set_answer(answers, q, given[index_of(q)]->value);
  }
  for (const Question& q : kQuestions) {
    if (!given[index_of(q)]) continue;
    if (!q.follows.empty() && given[index_of(*find_question(q.follows))] && !is_asked(q, answers)) {
      not_asked(given, q);
    }
  }
  // The series must end by 9999: checked here when all three are given,
  // else when the last of them is answered.
  const Question& start = *find_question("start");
  if (given[index_of(*find_question("events"))] && given[index_of(*find_question("months"))] &&
      given[index_of(start)]) {
    try {
      check_with_answers(start, answers.start, answers);
    } catch (const Refusal& r) {
      throw bad_value(given[index_of(start)]->where, given[index_of(start)]->name, r.accepted, r.answer);
    }
  }
}

int run_system_command(const std::string& command) { return std::system(command.c_str()); }

void wait_for_enter(Console& con, const CommandRunner& run_command, std::string_view message, bool shown) {
  std::string answer;
  for (;;) {
    if (shown) say_as_is(con, message);
    bool read = false;
    try {
      read = next_answer_line(con, answer);
    } catch (const IoFailure& f) {
      if (f.unit != kUnitConsoleIn) throw;
      throw AnswerFailure{f.kind, std::string(message), con.lines_read, f.detail};
    }
    if (!read) throw end_of_answers(con, std::string(message), "give --yes to go on without the pauses");
    if (answer.empty()) return;
    if (!con.interactive) {
      if (len_trim(answer) == 0) return;
      throw RefusedAnswer{std::string(message), con.lines_read, "an empty line continues here", answer};
    }
    // At a warning, y and n are what people type: never run as commands.
    switch (yes_or_no(answer)) {
      case 'y':
        return;
      case 'n':
        stop_with_message("serigen: stopped at the overwrite warning; nothing was written");
      default:
        run_command(answer);
    }
  }
}

void refuse_answer_out_of_step(Console& con) {
  if (con.interactive || con.lines_read == 0) return;
  std::string line;
  if (next_answer_line(con, line) && len_trim(line) > 0) {
    throw RefusedAnswer{"Hit enter to continue", con.lines_read, "an empty line continues here", line};
  }
}

}  // namespace serigen
