// Fuzzes the reading back of an event file (--from): any content gives
// answers or one report line. The input is the file event\20100615.evt in a
// scratch working directory.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_report.h"
#include "serigen/read_back.h"

using namespace serigen;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const fs::path dir = fs::temp_directory_path() / ("serigen-fuzz-read-back-" + std::to_string(::getpid()));
  fs::create_directories(dir / "event");
  fs::current_path(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(fs::path("event") / "20100615.evt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    read_back_event_file("event\\20100615.evt");
  } catch (const ReadBackError& e) {
    check_report(read_back_report(e));
  }
  return 0;
}
