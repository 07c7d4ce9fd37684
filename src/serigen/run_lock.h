// One run per working directory and per event directory: two runs that
// wrote into one event directory would mix their files and chain lists.
#pragma once

#include <string>

#include "format/console.h"

namespace serigen {

// Locks evt_info.txt (created empty when absent, never written, never
// through a link; locked even where it cannot be written) and the event
// directory as the system resolves it, so that links and -C cannot get
// around the lock. The locks hold while the object lives. A second run
// stops (exit 1) with a message that names what is locked; a file system
// that cannot lock gives one warning line and the run goes on.
// A run that writes nothing (--plan) locks what is there to lock, so that
// it reads no half-written series, and makes nothing: evt_info.txt only when
// it exists, and no warning where a lock cannot be taken.
enum class LockFor { Writing, Reading };

class RunLocks {
 public:
  // `directory`: -C DIR as given, for the places its reports name.
  explicit RunLocks(Console& con, LockFor purpose = LockFor::Writing, const std::string& directory = {});
  ~RunLocks();
  RunLocks(const RunLocks&) = delete;
  RunLocks& operator=(const RunLocks&) = delete;

 private:
  int run_info_ = -1;
  int event_directory_ = -1;
};

}  // namespace serigen
