// The console dialogue that fills the answers of a run, driven by the
// question table, and the pause.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "format/console.h"
#include "serigen/answers.h"
#include "serigen/given_answers.h"

namespace serigen {

// Asks the questions of one stage in the order of the table, each with its
// lines and the empty lines around it; a given answer is not asked, and its
// lines are not shown. A value given for a question that the answers do not
// ask (a factor after n to snow), or that the rules between answers refuse,
// is a usage error. Returns the answers with the stage's filled in. When
// `quiet`, the questions are shown only to a person at a terminal, and the
// lines before the series questions only where one of them is asked there.
// When `asks_nothing` names an option (--json, --missing), a question that
// would be asked is a usage error that names it.
Answers ask_questions(Console& con, Stage stage, const GivenAnswers& given, Answers answers, bool quiet = false,
                      std::string_view asks_nothing = {});

// The rules between given answers, checked before anything is asked.
void check_given_answers(const GivenAnswers& given);

// Runs a command line through the system's command interpreter.
using CommandRunner = std::function<int(const std::string&)>;
int run_system_command(const std::string& command);

// Shows the message and waits for an empty line. At a terminal, y or yes
// (any case) goes on as Enter does, n or no stops the run before anything
// is written, and any other line is run as a command and the message is
// shown again. From a file or a
// pipe, a line of blanks also continues and any other line is refused: a
// command is never run from answers. Unless `shown`, the message is not
// shown (a quiet run reading its pauses from a file).
void wait_for_enter(Console& con, const CommandRunner& run_command, std::string_view message, bool shown = true);

// Where a pause would have read: with answers from a file or a pipe, a line
// that is not blank is one answer too many, refused as the pause refuses
// it. Reads nothing when no answer was read from the console in this run.
void refuse_answer_out_of_step(Console& con);

}  // namespace serigen
