// Fuzzes the check of a series over an event file: any content of the
// middle event file of a three-event monthly series from 2010 06 15 00 (the
// input is event\20100701.evt) gives a check, --check's report and JSON
// document, and --extend's stop or warnings, every line of them one short
// line, never a crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fuzz_report.h"
#include "fuzz_series.h"
#include "serigen/check.h"
#include "serigen/check_report.h"
#include "serigen/driver.h"
#include "serigen/stop.h"

using namespace serigen;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  work_beside_a_series("check");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(fs::path("event") / "20100701.evt", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const SeriesCheck check = check_series(CheckFor::Check, "--check");
  if (check.events != 3) __builtin_trap();
  for (const std::string& line : serigen::check_report(check, false)) {
    if (!line.empty()) ::check_report(line);
  }
  const auto doc = nlohmann::json::parse(check_json(check), nullptr, false);
  if (doc.is_discarded() || doc["problems"].size() != check.problems.size()) __builtin_trap();
  const SeriesCheck extend = check_series(CheckFor::Extend, "--extend");
  if (const auto stop = first_break(extend, "--extend")) ::check_report(*stop);
  for (const std::string& w : difference_warnings(extend)) ::check_report(w);
  return 0;
}
