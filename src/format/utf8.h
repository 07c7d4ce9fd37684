// UTF-8 text, as far as reports and names need it: taking a text apart into
// characters, and telling the characters that a terminal would not show as
// themselves (controls, Unicode spaces other than the blank, and invisible
// format characters such as the bidirectional overrides).
#pragma once

#include <cstddef>
#include <string_view>

namespace serigen {

struct Utf8Char {
  char32_t code = 0;
  std::size_t size = 0;  // bytes taken; 0 where the bytes are not UTF-8
};

// The character that begins at `at`; size 0 for a byte that does not begin
// a well-formed character (a code page's byte, a cut character).
Utf8Char utf8_char_at(std::string_view text, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// C0 and C1 controls, DEL, Unicode space separators other than the blank
// (the no-break space among them), line and paragraph separators, and
// format characters (zero-width characters, bidirectional marks,
// embeddings, overrides and isolates, the byte-order mark).
bool is_invisible(char32_t code);

}  // namespace serigen
