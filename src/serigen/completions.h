// Shell completion scripts, made from the options as they are defined: a
// new question or option completes without touching the scripts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace serigen {

// What an option's value completes to.
enum class ValueKind { None, Words, File, Directory, Typed };

struct CompletedOption {
  std::vector<std::string> names;  // --long and -s, as typed
  std::string help;
  ValueKind value = ValueKind::None;
  std::vector<std::string> words;  // with ValueKind::Words
};

inline constexpr std::string_view kShells[] = {"bash", "zsh", "fish", "powershell"};

// The script for `shell` (one of kShells); the same text on every platform.
std::string completion_script(std::string_view shell, const std::vector<CompletedOption>& options);

}  // namespace serigen
