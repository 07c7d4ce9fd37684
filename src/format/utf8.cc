// UTF-8 characters, and the ones a terminal would not show as themselves.
#include "format/utf8.h"

namespace serigen {

Utf8Char utf8_char_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t size = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code of that length: shorter forms are not UTF-8
  if ((lead & 0xE0) == 0xC0) {
    size = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (at + size > text.size()) return {};
  for (std::size_t k = 1; k < size; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, size};
}

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    if (c.size == 0) return false;
    at += c.size;
  }
  return true;
}

bool is_invisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) ||                 // C0, DEL, C1
         c == 0xA0 || c == 0xAD || c == 0x61C || c == 0x1680 ||  // no-break space, soft hyphen, ALM, ogham space
         c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||          // spaces, zero-width characters, LRM, RLM
         (c >= 0x2028 && c <= 0x202F) ||                         // separators, embeddings, overrides, narrow nbsp
         (c >= 0x205F && c <= 0x206F) ||                         // math space, word joiner, isolates
         c == 0x3000 || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace serigen
