// Fuzzes the chain list that --extend reads: any content gives the series
// to extend or one report line. A scratch working directory holds the event
// files of a three-event monthly series from 2010 06 15 00; the input is
// its event\events_to_follow.txt.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_report.h"
#include "serigen/driver.h"
#include "serigen/extension.h"
#include "serigen/stop.h"

using namespace serigen;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path dir = fs::temp_directory_path() / ("serigen-fuzz-chain-list-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "event");
  fs::current_path(dir);
  std::istringstream in("na\n3\n1\n2010 06 15 00\n1\ny\n1.0\ny\n2.5\ny\ny\ny\ny\ny\ny\ngr10k\n\n\n");
  std::ostringstream out, err;
  Console con(in, out, err);
  if (run_serigen(con, {}, [](const std::string&) { return 0; }) != 0) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(fs::path("event") / "events_to_follow.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    series_to_extend(1);
  } catch (const ProgramStop& stop) {
    check_report(stop.message);
    if (stop.status != kExitFailureStop) __builtin_trap();
  }
  return 0;
}
