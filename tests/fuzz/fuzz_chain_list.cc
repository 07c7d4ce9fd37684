// Fuzzes the chain list, which every reader of a series reads through one
// reader: any content gives the series to extend, a check of it and the
// lines a new list would drop, or one report line each. A scratch working
// directory holds the event files of a three-event monthly series from
// 2010 06 15 00; the input is its event\events_to_follow.txt. Run with
// -malloc_limit_mb below the size of the largest inputs, so that a reader
// that held a whole list would fail.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_report.h"
#include "fuzz_series.h"
#include "serigen/chain_list.h"
#include "serigen/check.h"
#include "serigen/check_report.h"
#include "serigen/driver.h"
#include "serigen/extension.h"
#include "serigen/stop.h"

using namespace serigen;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_beside_a_series("chain-list");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(fs::path("event") / "events_to_follow.txt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    series_to_extend(1);
  } catch (const ProgramStop& stop) {
    ::check_report(stop.message);
    if (stop.status != kExitFailureStop) __builtin_trap();
  }
  try {
    const SeriesCheck check = check_series(CheckFor::Check, "--check");
    for (const std::string& line : serigen::check_report(check, false)) {
      if (!line.empty()) ::check_report(line);
    }
  } catch (const ProgramStop& stop) {
    ::check_report(stop.message);
    if (stop.status != kExitFailureStop) __builtin_trap();
  }
  Answers answers;
  answers.designation = "na";
  answers.event_count = 3;
  answers.months_per_event = 1;
  answers.start = Date{2010, 6, 15, 0};
  const DroppedLines dropped = lines_dropped_from_the_list(Series(answers));
  if (dropped.count > 0 || dropped.too_large > 0) ::check_report(dropped_lines_text(dropped));
  return 0;
}
