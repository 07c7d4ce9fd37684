// The run's locks: evt_info.txt and the event directory.
#include "serigen/run_lock.h"

#include <cerrno>
#include <filesystem>

#include "format/file_unit.h"
#include "format/io_error.h"
#include "format/os.h"
#include "serigen/stop.h"

namespace serigen {

namespace {

// A name relative to the process's working directory: every open here uses it as is, and
// `directory` serves only to name places in the reports.
constexpr const char* kRunInfo = "evt_info.txt";

// evt_info.txt, opened to be locked: for writing where it may be (so that
// it is created when absent), else for reading.
int open_run_info(const std::string& directory) {
  int fd = -1;
  // Opening for writing creates the file when absent; the four errors tested next mean it cannot
  // be made or written here, and then an existing file is opened only to be locked.
  int code = os::open_or_create(kRunInfo, fd, false);
  if (code == EACCES || code == EISDIR || code == EROFS || code == EPERM) {
    // Where it cannot be made, the reason is why it cannot, not that it is
    // not there.
    const int cannot_write = code;
    code = os::open_for_lock(kRunInfo, fd);
    // ENOENT from the second open means the file is absent and could not be made, so the report
    // keeps the first error, EACCES say, instead of saying that the file is not there.
    if (code == ENOENT) code = cannot_write;
  }
  if (code != 0) {
    std::string report =
        "serigen: cannot open " + shown_place(directory, kRunInfo) + ", the lock of " +
        (directory.empty() ? std::string("this working directory") : "the working directory " + shown_place(directory, "")) +
        ": " + open_error_text(code);
    if (code == EACCES || code == EROFS || code == EPERM) {
      report +=
          "; serigen writes in the working directory: run it where you may write, or make the directory "
          "writable";
    }
    stop_with_message(report, kExitIoError);
  }
  return fd;
}

}  // namespace

// Closing the descriptors releases both locks; a member still at -1 was never opened.
RunLocks::~RunLocks() {
  if (event_directory_ >= 0) os::close_quietly(event_directory_);
  if (run_info_ >= 0) os::close_quietly(run_info_);
}

RunLocks::RunLocks(Console& con, LockFor purpose, const std::string& directory) {
  const bool writing = purpose == LockFor::Writing;
  if (writing) {
    run_info_ = open_run_info(directory);
  } else if (os::open_for_lock(kRunInfo, run_info_) != 0) {
    run_info_ = -1;
  }
  // A run_info_ of -1 counts as Taken, so such a run goes on without that lock and without a
  // warning.
  switch (run_info_ < 0 ? os::Lock::Taken : os::try_lock(run_info_)) {
    case os::Lock::Taken:
      break;
    case os::Lock::HeldByAnother:
      stop_with_message("serigen: another serigen run is working in " + shown_place(directory, "") + " (" +
                        shown_place(directory, kRunInfo) +
                        " is locked); wait for it to end, or run in another directory");
    case os::Lock::NotSupported:
      if (writing) {
        warn(con, shown_place(directory, kRunInfo) + " cannot be locked (" + os::error_text(errno) +
                      "); make sure no other serigen run works in " + shown_place(directory, ""));
      }
      break;
  }
  int code = 0;
  switch (os::lock_directory(native_path("event"), event_directory_, code)) {
    case os::Lock::Taken:
      break;
    case os::Lock::HeldByAnother: {
      std::error_code ec;
      // The message names the directory as the system resolves it; when canonical fails and sets
      // ec, it names -C DIR joined with event instead.
      const std::string resolved = std::filesystem::canonical(native_path("event"), ec).string();
      stop_with_message("serigen: another serigen run is writing to this event directory (" +
                        (ec ? shown_place(directory, "event") : shown_name(resolved)) +
                        " is locked); wait for it to end, or give each run an event directory of its own");
    }
    case os::Lock::NotSupported:
      // Code 0: a system where the lock on evt_info.txt stands alone.
      if (code != 0 && writing) {
        warn(con, "the event directory " + shown_place(directory, "event") + " cannot be locked (" +
                      os::error_text(code) + "); make sure no other serigen run writes to it");
      }
      break;
  }
}

}  // namespace serigen
