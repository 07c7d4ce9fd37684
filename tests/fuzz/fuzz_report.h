// What every report of a reader must be, whatever the input: one line,
// short, with no byte that a terminal would act on.
#pragma once

#include <string_view>

inline void check_report(std::string_view report) {
  if (report.empty() || report.size() > 1000) __builtin_trap();
  for (char c : report) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) __builtin_trap();
  }
}
