// Input/output failures and the escaped, short excerpts that reports quote.
#include "format/io_error.h"

#include <algorithm>
#include <cstdio>

#include "format/utf8.h"

namespace serigen {

void fail_io(const char* kind, int unit, std::string file, std::string detail) {
  throw IoFailure{kind, unit, std::move(file), std::move(detail)};
}

// Counts characters, not bytes: a byte that does not start valid UTF-8, or a control character, is
// shown as one \xNN and moves on one byte, so "a\tb" becomes "a\x09b".
std::string excerpt(std::string_view text, std::size_t longest) {
  std::string shown;
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < longest; ++count) {
    const Utf8Char c = utf8_char_at(text, at);
    char code[16];
    if (c.size == 0 || c.code < 0x20 || c.code == 0x7F) {
      std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(text[at]));
      shown += code;
      at += 1;
      continue;
    }
    if (is_invisible(c.code)) {
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c.code));
      shown += code;
    } else {
      shown.append(text.substr(at, c.size));
    }
    at += c.size;
  }
  // The "..." marks only text left unread once `longest` characters are shown.
  if (at < text.size()) shown += "...";
  return shown;
}

std::string shown_name(std::string_view name) {
  // A bound of the name's byte count is at least its character count, so a short name is escaped
  // but never cut.
  if (name.size() <= kLongestQuotedName) return excerpt(name, name.size());
  std::size_t cut = 0;
  while (cut < name.size()) {
    // The max with 1 keeps an invalid byte from stopping the walk; a character that would pass
    // byte 200 is left out whole.
    const std::size_t size = std::max<std::size_t>(utf8_char_at(name, cut).size, 1);
    if (cut + size > kLongestQuotedName) break;
    cut += size;
  }
  return excerpt(name.substr(0, cut), cut) + "...";
}

void fail_conversion(int unit, std::string file, std::string_view value, ItemKind kind) {
  std::string detail = "\"";
  detail.append(excerpt(value)).append(kind == ItemKind::Integer ? "\" is not an integer" : "\" is not a number");
  fail_io(kConversionError, unit, std::move(file), std::move(detail));
}

}  // namespace serigen
