// The completion scripts of bash, zsh, fish and PowerShell. Every name
// completes whole, blanks, quotes and `$` included, and every option's
// description is shown as written: each text is quoted as its shell wants.
#include "serigen/completions.h"

namespace serigen {

namespace {

std::string joined(const std::vector<std::string>& words, std::string_view between) {
  std::string text;
  for (const std::string& w : words) {
    if (!text.empty()) text += between;
    text += w;
  }
  return text;
}

// `text` with each character of `special` preceded by `escape`.
std::string escaped(std::string_view text, std::string_view special, std::string_view escape) {
  std::string out;
  for (char c : text) {
    if (special.find(c) != std::string_view::npos) out += escape;
    out += c;
  }
  return out;
}

// A POSIX shell's single-quoted word (bash, zsh): a quote is closed,
// escaped and opened again.
std::string single_quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// The case pattern of these option names: -C|--directory.
std::string pattern_of(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += '|';
    text += single_quoted(name);
  }
  return text;
}

// bash: candidates are read one a line into COMPREPLY, never split at
// blanks, and the shell quotes what it inserts (-o filenames); compgen reads
// the word as typed, quotes and backslashes included.
std::string bash(const std::vector<CompletedOption>& options) {
  std::string cases, file_names, directory_names, typed_names, all;
  const auto add_to = [](std::string& names, const CompletedOption& o) {
    if (!names.empty()) names += '|';
    names += pattern_of(o.names);
  };
  for (const CompletedOption& o : options) {
    for (const std::string& name : o.names) all += (all.empty() ? "" : " ") + name;
    switch (o.value) {
      case ValueKind::Words:
        cases += "    " + pattern_of(o.names) + ") _serigen_fill < <(compgen -W " +
                 single_quoted(joined(o.words, " ")) + " -- \"$cur\"); return ;;\n";
        break;
      case ValueKind::File:
        add_to(file_names, o);
        break;
      case ValueKind::Directory:
        add_to(directory_names, o);
        break;
      case ValueKind::Typed:
        add_to(typed_names, o);
        break;
      case ValueKind::None:
        break;
    }
  }
  if (!file_names.empty()) cases += "    " + file_names + ") _serigen_fill < <(compgen -f -- \"$cur\"); return ;;\n";
  if (!directory_names.empty()) {
    cases += "    " + directory_names + ") _serigen_fill < <(compgen -d -- \"$cur\"); return ;;\n";
  }
  if (!typed_names.empty()) cases += "    " + typed_names + ") COMPREPLY=(); return ;;\n";
  return "# bash completion for serigen; made by: serigen --completions bash\n"
         "# COMPREPLY from the lines of standard input, one candidate a line.\n"
         "_serigen_fill() {\n"
         "  local line\n"
         "  COMPREPLY=()\n"
         "  while IFS= read -r line; do COMPREPLY+=(\"$line\"); done\n"
         "}\n"
         "_serigen() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  # --name=value: the shell makes the = a word of its own.\n"
         "  if [[ $cur == = ]]; then\n"
         "    cur=\n"
         "  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then\n"
         "    prev=${COMP_WORDS[COMP_CWORD-2]}\n"
         "  fi\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    _serigen_fill < <(compgen -W " +
         single_quoted(all) +
         " -- \"$cur\")\n"
         "  else\n"
         "    _serigen_fill < <(compgen -f -- \"$cur\")\n"
         "  fi\n"
         "}\n"
         "complete -o filenames -F _serigen serigen\n";
}

// zsh: one _arguments spec per option; in the description within [ ],
// `\`, `[` and `]` are taken literally only behind a backslash (an
// unescaped bracket makes _arguments refuse the whole spec); a colon
// needs nothing there.
std::string zsh(const std::vector<CompletedOption>& options) {
  std::string text =
      "#compdef serigen\n# zsh completion for serigen; made by: serigen --completions zsh\n_arguments \\\n";
  for (const CompletedOption& o : options) {
    std::string spec = "[";
    spec += escaped(o.help, "\\[]", "\\");
    spec += ']';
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
    text += "  ";
    if (o.names.size() > 1) {
      // -C and --directory exclude each other: '(-C --directory)'{-C,--directory}'[...]'.
      std::string exclusion = "(";
      exclusion += joined(o.names, " ");
      exclusion += ')';
      text += single_quoted(exclusion) + "{" + joined(o.names, ",") + "}" + single_quoted(spec);
    } else {
      text += single_quoted(o.names[0] + spec);
    }
    text += " \\\n";
  }
  return text + "  '*:answers:_files'\n";
}

// fish: in a single-quoted word only `\` and `'` need a backslash.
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
    text += line + " -d '" + escaped(o.help, "\\'", "\\") + "'\n";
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
