// The console: lines said and flushed, write errors with their reason.
#include "format/console.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

#include "format/io_error.h"
#include "format/list_directed.h"
#include "format/os.h"

namespace serigen {

void fail_console_output() {
  // The stream keeps no reason of its own; the system's is in errno.
  const int code = os::console_write_failure(errno);
  fail_io(kWriteError, kUnitConsoleOut, "console output", code != 0 ? std::strerror(code) : std::string());
}

void put_console_line(Console& con) {
  errno = 0;
  con.out.write(con.line.data(), static_cast<std::streamsize>(con.line.size()));
  if (!con.out) fail_console_output();
}

void flush_console(Console& con) {
  errno = 0;
  con.out.flush();
  if (!con.out) fail_console_output();
}

void say(Console& con, std::initializer_list<OutItem> items) {
  con.line.clear();
  write_list(con.line, "\n", items);
  put_console_line(con);
}

LineReader answer_source(Console& con) { return LineReader::console(con.in, &con.lines_read); }

void say_as_is(Console& con, std::string_view text) {
  con.line.assign(text);
  con.line += '\n';
  put_console_line(con);
}

}  // namespace serigen
