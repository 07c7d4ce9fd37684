// Answers given before the run, by option or answer file: values read and
// checked once, by the question table's rules, then used as they are.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "serigen/questions.h"

namespace serigen {

struct GivenAnswer {
  AnswerValue value;
  std::string name;   // how reports name it: "--basin", or "basin" in an answer file
  std::string where;  // "" for an option, "run.toml:16:1: " for an answer file
};

// By question, in the order of the table.
using GivenAnswers = std::array<std::optional<GivenAnswer>, kQuestionCount>;

// A command line, or an answer given before the run, that cannot be used:
// exit 2 with one line.
struct UsageError {
  std::string message;
};

// "serigen: [where]bad value for <name>: expected <accepted>, not "<value>"".
UsageError bad_value(const std::string& where, const std::string& name, const std::string& accepted,
                     const std::string& value);

}  // namespace serigen
