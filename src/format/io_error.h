// Input/output failures of formatted and list-directed records: a read that
// meets the end of its input or text it cannot convert, and a write the
// system refuses. They unwind to the program, which reports them.
#pragma once

#include <string>
#include <string_view>

#include "format/items.h"

namespace serigen {

// Units of the console and of text targets, as named in failures; the units
// of files are the program's to choose.
inline constexpr int kUnitInternal = -1;  // a text target
inline constexpr int kUnitConsoleIn = 5;
inline constexpr int kUnitConsoleOut = 6;

// Kinds of input/output failure.
inline constexpr const char* kConversionError = "input conversion error";
inline constexpr const char* kEndOfFile = "end-of-file during read";
inline constexpr const char* kWriteError = "write error";
inline constexpr const char* kReadError = "read error";

struct IoFailure {
  std::string kind;
  int unit;
  std::string file;
  std::string detail;  // what was being read, when that helps the user
};

[[noreturn]] void fail_io(const char* kind, int unit, std::string file, std::string detail = {});

// A text as a report may quote it: at most its first `longest` characters,
// then "..."; control characters and bytes that are not UTF-8 shown as
// \xNN, and the other characters a terminal would not show as themselves
// (C1 controls, Unicode spaces, format characters) as \uNNNN.
std::string excerpt(std::string_view text, std::size_t longest = 40);

// A name that a user gave (a file, a directory, an option's value) as a
// report quotes it: escaped as excerpt() escapes text, and cut only past
// its first kLongestQuotedName bytes, at a character's end.
inline constexpr std::size_t kLongestQuotedName = 200;
std::string shown_name(std::string_view name);

// A value that cannot be read as the item's kind, quoted in the detail.
[[noreturn]] void fail_conversion(int unit, std::string file, std::string_view value, ItemKind kind);

}  // namespace serigen
