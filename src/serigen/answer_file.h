// Answer files: the answers of a run in TOML, keys as the long options.
#pragma once

#include <string>

#include "serigen/answers.h"
#include "serigen/given_answers.h"

namespace serigen {

// The longest answer file read; an answer file is a few lines.
inline constexpr std::size_t kMaxAnswerFileBytes = 1024 * 1024;

// Reads the answer file at `path` (as given, for reports) into the answers
// that `given` does not hold yet: an option beats the same key. A file that
// cannot be read, is not TOML, or holds an unknown key, a key twice or a
// value its question does not take is a usage error naming the file, line
// and key.
GivenAnswers read_answer_file(const std::string& path, GivenAnswers given);

// Reads answer-file text; `name` is how reports name the file.
GivenAnswers read_answer_text(std::string_view text, const std::string& name, GivenAnswers given);

// The answers as an answer file: a comment line naming the program, then one
// line per question asked, each ended by CR LF.
std::string answer_file_text(const Answers& answers);

}  // namespace serigen
