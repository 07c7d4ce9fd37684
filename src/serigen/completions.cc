// The completion scripts of bash, zsh, fish and PowerShell.
#include "serigen/completions.h"

namespace serigen {

namespace {

std::string joined(const std::vector<std::string>& words, std::string_view between) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : std::string(between)) + w;
  return text;
}

// Help text as a shell's quoted word takes it: no quotes, brackets or colons.
std::string plain(std::string_view help) {
  std::string text;
  for (char c : help) text += std::string_view("'\"[]:$`\\").find(c) == std::string_view::npos ? c : ' ';
  return text;
}

std::string bash(const std::vector<CompletedOption>& options) {
  std::string words_cases, file_names, directory_names, typed_names, all;
  for (const CompletedOption& o : options) {
    all += (all.empty() ? "" : " ") + joined(o.names, " ");
    const std::string names = joined(o.names, "|");
    switch (o.value) {
      case ValueKind::Words:
        words_cases +=
            "    " + names + ") COMPREPLY=($(compgen -W '" + joined(o.words, " ") + "' -- \"$cur\")); return ;;\n";
        break;
      case ValueKind::File:
        file_names += (file_names.empty() ? "" : "|") + names;
        break;
      case ValueKind::Directory:
        directory_names += (directory_names.empty() ? "" : "|") + names;
        break;
      case ValueKind::Typed:
        typed_names += (typed_names.empty() ? "" : "|") + names;
        break;
      case ValueKind::None:
        break;
    }
  }
  return "# bash completion for serigen; made by: serigen --completions bash\n"
         "_serigen() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  case $prev in\n" +
         words_cases + "    " + file_names + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n" + "    " +
         directory_names + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n" + "    " + typed_names +
         ") COMPREPLY=(); return ;;\n"
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    COMPREPLY=($(compgen -W '" +
         all +
         "' -- \"$cur\"))\n"
         "  else\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -o filenames -F _serigen serigen\n";
}

std::string zsh(const std::vector<CompletedOption>& options) {
  std::string text =
      "#compdef serigen\n# zsh completion for serigen; made by: serigen --completions zsh\n_arguments \\\n";
  for (const CompletedOption& o : options) {
    std::string spec =
        o.names.size() > 1 ? "'(" + joined(o.names, " ") + ")'{" + joined(o.names, ",") + "}'" : "'" + o.names[0];
    spec += "[" + plain(o.help) + "]";
    switch (o.value) {
      case ValueKind::Words:
        spec += ":value:(" + joined(o.words, " ") + ")";
        break;
      case ValueKind::File:
        spec += ":file:_files";
        break;
      case ValueKind::Directory:
        spec += ":directory:_files -/";
        break;
      case ValueKind::Typed:
        spec += ":value: ";
        break;
      case ValueKind::None:
        break;
    }
    text += "  " + spec + "' \\\n";
  }
  return text + "  '*:answers:_files'\n";
}

std::string fish(const std::vector<CompletedOption>& options) {
  std::string text = "# fish completion for serigen; made by: serigen --completions fish\n";
  for (const CompletedOption& o : options) {
    std::string line = "complete -c serigen";
    for (const std::string& name : o.names)
      line += (name.starts_with("--") ? " -l " + name.substr(2) : " -s " + name.substr(1));
    switch (o.value) {
      case ValueKind::Words:
        line += " -x -a '" + joined(o.words, " ") + "'";
        break;
      case ValueKind::File:
        line += " -r -F";
        break;
      case ValueKind::Directory:
        line += " -x -a '(__fish_complete_directories)'";
        break;
      case ValueKind::Typed:
        line += " -x";
        break;
      case ValueKind::None:
        break;
    }
    text += line + " -d '" + plain(o.help) + "'\n";
  }
  return text;
}

std::string powershell(const std::vector<CompletedOption>& options) {
  std::string names, values;
  for (const CompletedOption& o : options) {
    for (const std::string& name : o.names) {
      names += (names.empty() ? "'" : ", '") + name + "'";
      if (o.value == ValueKind::Words) values += "    '" + name + "' = @('" + joined(o.words, "', '") + "')\n";
    }
  }
  return "# PowerShell completion for serigen; made by: serigen --completions powershell\n"
         "# Load it in your profile: . <path>\\serigen.ps1\n"
         "Register-ArgumentCompleter -Native -CommandName serigen, serigen.exe -ScriptBlock {\n"
         "  param($wordToComplete, $commandAst, $cursorPosition)\n"
         "  $options = @(" +
         names +
         ")\n"
         "  $values = @{\n" +
         values +
         "  }\n"
         "  $words = @($commandAst.CommandElements | ForEach-Object { $_.ToString() })\n"
         "  $previous = if ($wordToComplete) { $words[-2] } else { $words[-1] }\n"
         "  if ($values.ContainsKey($previous)) {\n"
         "    $values[$previous] | Where-Object { $_ -like \"$wordToComplete*\" } |\n"
         "      ForEach-Object { [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterValue', $_) }\n"
         "  } elseif ($wordToComplete -like '-*') {\n"
         "    $options | Where-Object { $_ -like \"$wordToComplete*\" } |\n"
         "      ForEach-Object { [System.Management.Automation.CompletionResult]::new($_, $_, 'ParameterName', $_) }\n"
         "  }\n"
         "}\n";
}

}  // namespace

std::string completion_script(std::string_view shell, const std::vector<CompletedOption>& options) {
  if (shell == "bash") return bash(options);
  if (shell == "zsh") return zsh(options);
  if (shell == "fish") return fish(options);
  return powershell(options);
}

}  // namespace serigen
