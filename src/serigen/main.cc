// serigen: writes a series of event files for a distributed hydrological
// model from the answers to a short questionnaire, given on the console, as
// options or in an answer file.
#include <cerrno>
#include <fstream>
#include <iostream>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/os.h"
#include "serigen/command_line.h"
#include "serigen/driver.h"
#include "serigen/stop.h"

namespace {

// Started from Explorer, the console window would close with the program,
// before its last lines can be read: it waits for Enter first. Never in a
// script, a scheduled task, a pipe, or with --yes, --plan or --quiet.
int finish(int status, bool may_wait) {
  if (may_wait && serigen::os::has_console_window_of_its_own() && serigen::os::is_terminal(0)) {
    std::cout << "Press Enter to close this window" << std::endl;
    std::string ignored;
    std::getline(std::cin, ignored);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  serigen::os::prepare_standard_descriptors();
  serigen::CommandLine command_line;
  try {
    command_line = serigen::parse_command_line(argc, argv);
  } catch (const serigen::UsageError& e) {
    std::cerr << e.message << '\n' << std::flush;
    return finish(serigen::kExitIoError, true);
  }
  if (command_line.print_only) {
    try {
      errno = 0;
      std::cout << command_line.text << std::flush;
      if (!std::cout) serigen::fail_console_output();
    } catch (const serigen::IoFailure& f) {
      std::cerr << serigen::io_failure_report(f) << '\n';
      return serigen::kExitIoError;
    }
    return finish(serigen::kExitNormal, true);
  }
  const bool may_wait = !command_line.options.yes && !command_line.options.plan && !command_line.options.quiet;
  // serigen FILE: the answer lines come from FILE in place of standard input.
  std::ifstream answer_lines;
  if (!command_line.answer_lines.empty()) {
    const std::string& name = command_line.answer_lines;
    const int code = serigen::regular_file_at(serigen::native_path(name));
    std::string problem;
    if (code == serigen::os::kNotAFile) {
      problem = "answers must be a regular file";
    } else if (code != 0) {
      problem = serigen::no_such_file(name);
    } else {
      answer_lines.open(serigen::native_path(name), std::ios::binary);
      if (!answer_lines) problem = "it cannot be read";
    }
    if (!problem.empty()) {
      std::cerr << "serigen: " << serigen::shown_name(name) << ": " << problem << '\n' << std::flush;
      return finish(serigen::kExitIoError, may_wait);
    }
  }
  std::ios::sync_with_stdio(false);
  serigen::Console con(answer_lines.is_open() ? answer_lines : std::cin, std::cout, std::cerr);
  con.interactive = !answer_lines.is_open() && serigen::os::is_terminal(0);
  con.input_name = command_line.answer_lines;
  const int columns = serigen::os::terminal_columns(1);
  if (columns > 0) con.columns = static_cast<std::size_t>(columns);
  return finish(serigen::run_serigen(con, command_line.options), may_wait);
}
