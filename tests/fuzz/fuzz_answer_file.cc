// Fuzzes the answer-file reader: any text gives answers or one usage line.
#include <cstdint>
#include <string>

#include "fuzz_report.h"
#include "serigen/answer_file.h"

using namespace serigen;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    read_answer_text(text, "fuzz.toml", {});
  } catch (const UsageError& e) {
    check_report(e.message);
  }
  return 0;
}
