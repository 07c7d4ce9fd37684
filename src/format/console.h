// The console of a run: input, output and error streams. A test supplies
// string streams; the program supplies the process's own.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

#include "format/items.h"
#include "format/pattern.h"

namespace serigen {

struct Console {
  Console(std::istream& input, std::ostream& output, std::ostream& error) : in(input), out(output), err(error) {}

  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool interactive = false;    // input comes from a person at a terminal
  std::size_t lines_read = 0;  // answer lines taken so far
  std::string line;            // the record being built, reused
  std::string input_name;      // a file that the input comes from, for reports; empty: standard input
  std::size_t columns = 80;    // the width of the terminal that output goes to; 80 when it goes elsewhere
};

// Hands everything written so far to the terminal.
void flush_console(Console& con);
// Ends the run with a write error on console output, with the system's
// reason when it gave one.
[[noreturn]] void fail_console_output();
// Writes the record built in con.line; a failing write is a write error.
void put_console_line(Console& con);

// Output, one record each; a failing write ends the run with a write error.
void say(Console& con, std::initializer_list<OutItem> items);  // list-directed
void say_as_is(Console& con, std::string_view text);            // as it stands, never wrapped
template <const Pattern& P, class... Items>
void say_formatted(Console& con, const Items&... items) {
  con.line.clear();
  write_checked<P>(con.line, "\n", items...);
  put_console_line(con);
}

// The console input as a source of lines, each read starting on a new
// line; the lines taken are counted in con.lines_read.
LineReader answer_source(Console& con);

}  // namespace serigen
