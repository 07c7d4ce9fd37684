// Shell completion made from the options, tried by each shell's own
// completion: bash and zsh in a terminal of their own, with keys typed at
// their prompt, and fish by `complete -C`. The working directory holds
// names that word splitting and careless quoting break.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "sessions/session_support.h"

namespace serigen::test {
namespace {

namespace fs = std::filesystem;

std::string script_of(const std::string& shell) {
  fs::path work = fresh_directory("completions");
  RunOptions options;
  options.args = {"--completions", shell};
  const BinaryRun run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 0) << run.err;
  fs::remove_all(work);
  return run.out;
}

bool installed(const std::string& shell) { return std::system(("command -v " + shell + " > /dev/null").c_str()) == 0; }

// A working directory with files and a directory whose names hold blanks,
// a quote and a `$` (a file begins as the directory does), and the
// completion script of `shell` beside it.
fs::path completion_directory(const std::string& shell) {
  fs::path dir = fresh_directory(shell + "-completion");
  fs::create_directories(dir / "work" / "Grand River");
  std::ofstream(dir / "work" / "Grand River.toml") << "events = 3\n";
  std::ofstream(dir / "work" / "my run.toml") << "events = 3\n";
  std::ofstream(dir / "work" / "it's $HOME.toml") << "events = 3\n";
  std::ofstream(dir / "script") << script_of(shell);
  return dir;
}

// Runs `argv` in a terminal of its own (400 columns wide) in `work`, waits
// for its prompt "READY> ", types `keys`, and returns what the terminal
// showed after the prompt, without its escape sequences and carriage
// returns, up to the shell's end. The keys end with ^X^P, which the shell's
// set-up binds to print "<<" the command line ">>" and exit; a shell that
// does not end within a minute is killed, which fails the test.
std::string typed_at_a_terminal(const std::vector<std::string>& argv, const fs::path& work,
                                const std::vector<std::string>& env, const std::string& keys) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
  const std::string slave_name = ::ptsname(master);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int slave = ::open(slave_name.c_str(), O_RDWR);
    ::ioctl(slave, TIOCSCTTY, 0);
    const winsize size{.ws_row = 100, .ws_col = 400, .ws_xpixel = 0, .ws_ypixel = 0};
    ::ioctl(slave, TIOCSWINSZ, &size);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    ::close(master);
    if (::chdir(work.c_str()) != 0) ::_exit(127);
    ::setenv("TERM", "vt100", 1);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  std::string shown;
  bool typed = false;
  std::array<char, 4096> buf{};
  for (int waited = 0; waited < 600;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 100) == 0) {
      ++waited;
      continue;
    }
    const ssize_t n = ::read(master, buf.data(), buf.size());
    if (n <= 0) break;  // the shell has ended
    shown.append(buf.data(), static_cast<std::size_t>(n));
    if (!typed && shown.find("READY> ") != std::string::npos) {
      shown.clear();
      typed = ::write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(master);
  shown = std::regex_replace(shown, std::regex("\x1b(\\[[0-9;?]*[A-Za-z]|[()][0-9A-Z]|[=>])"), "");
  return std::regex_replace(shown, std::regex("\r"), "");
}

// The command line that the shell's dump key printed.
std::string command_line_in(const std::string& shown) {
  const std::size_t from = shown.rfind("<<");
  const std::size_t to = shown.rfind(">>");
  return from == std::string::npos || to == std::string::npos || to < from ? "(no command line in: " + shown + ")"
                                                                           : shown.substr(from + 2, to - from - 2);
}

struct Typed {
  std::string keys;  // typed at the prompt, before the dump key
  std::string line;  // the command line then
};

// Names with a blank, a quote and a `$` complete whole, quoted as the shell
// reads them back; after -C only directories; short options and every word
// of --completions complete, and the word of --until.
const std::vector<Typed> kTypedInBashAndZsh = {
    {"serigen --config my\t", "serigen --config my\\ run.toml "},
    {"serigen --config 'my\t", "serigen --config 'my run.toml' "},
    {"serigen it\t", "serigen it\\'s\\ \\$HOME.toml "},
    {"serigen -C \t", "serigen -C Grand\\ River/"},
    {"serigen --directory Gr\t", "serigen --directory Grand\\ River/"},
    {"serigen -q\t", "serigen -q "},
    {"serigen --completions p\t", "serigen --completions powershell "},
    {"serigen --completions z\t", "serigen --completions zsh "},
    {"serigen --lake\t", "serigen --lake-evaporation "},
    {"serigen --until n\t", "serigen --until now "},
};

TEST(Completions, BashCompletesEveryNameWhole) {
  if (!installed("bash")) GTEST_SKIP() << "no bash";
  const fs::path dir = completion_directory("bash");
  // As a user's ~/.bashrc has it: bash-completion where it is installed,
  // then serigen's script.
  std::ofstream(dir / "bashrc") << "[ -f /usr/share/bash-completion/bash_completion ] && "
                                   ". /usr/share/bash-completion/bash_completion\n"
                                   ". ../script\n"
                                   "bind -x '\"\\C-x\\C-p\": printf \"<<%s>>\\n\" \"$READLINE_LINE\"; exit'\n"
                                   "PS1='READY> '\n";
  std::vector<Typed> cases = kTypedInBashAndZsh;
  cases.push_back({"serigen --directory=Gr\t", "serigen --directory=Grand\\ River/"});
  for (const Typed& c : cases) {
    const std::string shown = typed_at_a_terminal({"bash", "--noprofile", "--rcfile", (dir / "bashrc").string(), "-i"},
                                                  dir / "work", {}, c.keys + "\x18\x10");
    EXPECT_EQ(command_line_in(shown), c.line) << c.keys;
  }
  fs::remove_all(dir);
}

TEST(Completions, ZshCompletesEveryNameWholeAndShowsEachDescription) {
  if (!installed("zsh")) GTEST_SKIP() << "no zsh";
  const fs::path dir = completion_directory("zsh");
  fs::create_directory(dir / "functions");
  fs::rename(dir / "script", dir / "functions" / "_serigen");
  // The completion system as a user's ~/.zshrc starts it, with the script
  // where zsh looks for completion functions; a list that fits the screen
  // is shown without asking (LISTMAX=0), however many options there are.
  std::ofstream(dir / ".zshrc") << "fpath=(" + (dir / "functions").string() +
                                       " $fpath)\n"
                                       "autoload -Uz compinit && compinit -u -D\n"
                                       "dump() { print -r -- \"<<$BUFFER>>\"; exit }\n"
                                       "zle -N dump && bindkey '^X^P' dump\n"
                                       "LISTMAX=0\n"
                                       "PS1='READY> '\n";
  const std::vector<std::string> zsh = {"zsh", "-d", "-i"};
  const std::vector<std::string> env = {"ZDOTDIR=" + dir.string()};
  for (const Typed& c : kTypedInBashAndZsh) {
    EXPECT_EQ(command_line_in(typed_at_a_terminal(zsh, dir / "work", env, c.keys + "\x18\x10")), c.line) << c.keys;
  }
  // ^D lists the options with their descriptions, each as written.
  const std::string listed = typed_at_a_terminal(zsh, dir / "work", env, "serigen -\x04\x18\x10");
  for (const std::string described : {
           "-- snow melt routines: y, n, or empty for no answer",
           "-- add N events to the series that event\\events_to_follow.txt names, with its answers",
           "-- name of the basin's shd and par files, e.g. gr10k (at most 8 bytes, no blanks)",
           "-- start of the first event, e.g. \"2010 06 15 00\" or \"2010 6 15\"",
           "-- months per event: 1 (monthly events) or 12 (yearly events)",
       }) {
    EXPECT_NE(listed.find(described), std::string::npos) << described << "\nin:\n" << listed;
  }
  fs::remove_all(dir);
}

TEST(Completions, FishCompletesEveryNameWholeAndShowsEachDescription) {
  if (!installed("fish")) GTEST_SKIP() << "no fish";
  const fs::path dir = completion_directory("fish");
  struct Case {
    std::string line;     // the command line, completed at its end
    std::string offered;  // each candidate with its description, one a line
  };
  const std::string shell_help = "\tprint the completion script of a shell (see the README for where it goes)\n";
  const std::vector<Case> cases = {
      {"serigen --config my", "my run.toml\n"},
      {"serigen it", "it's $HOME.toml\n"},
      {"serigen -C ", "Grand River/\tDirectory\n"},
      {"serigen --directory=Gr", "--directory=Grand River/\tDirectory\n"},
      // -q takes no value, so fish offers the short options to follow it.
      {"serigen -q", "-qC\twork in DIR, as if started there\n-qh\tshow this help and end (also /? and -?)\n"},
      {"serigen --mon", "--months\tmonths per event: 1 (monthly events) or 12 (yearly events)\n"},
      {"serigen --ext",
       "--extend\tadd N events to the series that event\\events_to_follow.txt names, with its answers\n"},
      {"serigen --bas", "--basin\tname of the basin's shd and par files, e.g. gr10k (at most 8 bytes, no blanks)\n"},
      {"serigen --completions ",
       "bash" + shell_help + "fish" + shell_help + "powershell" + shell_help + "zsh" + shell_help},
  };
  for (const Case& c : cases) {
    // fish is given the line as an argument of its own: no shell quotes it.
    const std::string command = "cd '" + (dir / "work").string() +
                                "' && fish -c 'source ../script; complete -C $argv[1]' '" + c.line + "' | sort";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      std::array<char, 4096> buf{};
      while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
      ::pclose(p);
    }
    EXPECT_EQ(out, c.offered) << c.line;
  }
  fs::remove_all(dir);
}

TEST(Completions, PowerShellScriptAndUnknownShells) {
  const std::string powershell = script_of("powershell");
  EXPECT_NE(powershell.find("'--snow' = @('y', 'n')"), std::string::npos);
  EXPECT_NE(powershell.find("'--completions' = @('bash', 'zsh', 'fish', 'powershell')"), std::string::npos);
  EXPECT_NE(powershell.find("'-C'"), std::string::npos);
  // A shell serigen has no script for is a usage error, not another shell's script.
  fs::path work = fresh_directory("completions-tcsh");
  RunOptions options;
  options.args = {"--completions", "tcsh"};
  const BinaryRun run = run_binary(work, "", options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "serigen: --completions takes bash, zsh, fish or powershell, not \"tcsh\"\n");
  fs::remove_all(work);
}

}  // namespace
}  // namespace serigen::test
