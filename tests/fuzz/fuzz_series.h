// Where the targets that read a series back work: a fresh directory of
// their own, with the three monthly events of the example written by a
// whole run.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "format/os.h"
#include "serigen/driver.h"

inline void work_beside_a_series(const std::string& label) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("serigen-fuzz-" + label + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "event");
  fs::current_path(dir);
  serigen::os::skip_sync(true);  // the series need not reach the disk
  std::istringstream in("na\n3\n1\n2010 06 15 00\n1\ny\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n\n\n");
  std::ostringstream out, err;
  serigen::Console con(in, out, err);
  if (serigen::run_serigen(con, {}, [](const std::string&) { return 0; }) != 0) __builtin_trap();
}
