// The failure seam: tests make the n-th call of a kind fail with a code.
#include <array>
#include <cstdlib>
#include <cstring>

#include "format/os.h"

namespace serigen::os {

namespace {

struct Planned {
  int remaining = 0;  // calls until the failure; 0: none planned
  int code = 0;
};
std::array<Planned, 5> planned;
// Unset: as the environment says.
int skipping_sync = -1;
std::function<void(const std::string&)> read_hook;
std::function<void(std::size_t)> bytes_hook;

}  // namespace

void fail_call(Call call, int nth, int code) { planned[static_cast<std::size_t>(call)] = {nth, code}; }

bool injected_failure(Call call, int& code) {
  Planned& p = planned[static_cast<std::size_t>(call)];
  if (p.remaining == 0 || --p.remaining > 0) return false;
  code = p.code;
  return true;
}

bool failure_pending(Call call) { return planned[static_cast<std::size_t>(call)].remaining > 0; }

void skip_sync(bool skip) { skipping_sync = skip ? 1 : 0; }

bool sync_skipped() {
  if (skipping_sync < 0) {
    const char* fsync = std::getenv("SERIGEN_TEST_FSYNC");
    skipping_sync = fsync != nullptr && std::strcmp(fsync, "0") == 0 ? 1 : 0;
  }
  return skipping_sync == 1;
}

void on_whole_file_read(std::function<void(const std::string&)> hook) { read_hook = std::move(hook); }

void whole_file_read(const std::string& path) {
  if (read_hook) read_hook(path);
}

void on_read(std::function<void(std::size_t)> hook) { bytes_hook = std::move(hook); }

void bytes_read(std::size_t count) {
  if (bytes_hook) bytes_hook(count);
}

}  // namespace serigen::os
