// List-directed (free-form) records: written for the console and lists,
// read for answers.
#include "format/list_directed.h"

#include <charconv>

#include "format/io_error.h"
#include "format/pattern.h"

namespace serigen {

void write_list(std::string& out, std::string_view eol, std::span<const OutItem> items) {
  if (items.empty()) {
    out.append(eol);
    return;
  }
  out += ' ';
  std::size_t col = 1;
  std::string number;
  for (const OutItem& item : items) {
    std::string_view text = item.text;
    if (item.kind != ItemKind::Text) {
      number.clear();
      if (item.kind == ItemKind::Integer) {
        put_integer(number, item.integer, kListIntegerWidth);
      } else {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, item.real);
        number += ' ';
        number.append(buf, static_cast<std::size_t>(r.ptr - buf));
      }
      text = number;
    }
    if (col > 1 && col + text.size() > kListLineWidth) {
      out.append(eol);
      out += ' ';
      col = 1;
    }
    while (col + text.size() > kListLineWidth) {
      std::size_t n = kListLineWidth - col;
      out.append(text.substr(0, n));
      text.remove_prefix(n);
      out.append(eol);
      out += ' ';
      col = 1;
    }
    out.append(text);
    col += text.size();
  }
  out.append(eol);
}

namespace {

bool ends_value(char c) { return c == ' ' || c == ',' || c == '/'; }

// The value that begins at `pos`: enclosed in apostrophes or quotation
// marks (a doubled delimiter stands for one; it must end on its line), or
// up to the next blank, comma, slash or line end.
ListValue value_at(const LineReader& source, std::string_view line, std::size_t pos) {
  ListValue v;
  v.found = true;
  const char delim = line[pos];
  if (delim != '\'' && delim != '"') {
    std::size_t end = pos;
    while (end < line.size() && !ends_value(line[end])) ++end;
    v.text = line.substr(pos, end - pos);
    v.end = end;
    return v;
  }
  v.quoted = true;
  for (++pos; pos < line.size(); ++pos) {
    if (line[pos] == delim) {
      if (pos + 1 < line.size() && line[pos + 1] == delim) {
        ++pos;
      } else {
        v.end = pos + 1;
        return v;
      }
    }
    v.text += line[pos];
  }
  fail_io(kConversionError, source.unit, source.file, "a quoted text that does not end on its line");
}

struct ListScanner {
  LineReader& source;
  std::string line;
  std::size_t pos = 0;
  bool have_line = false;

  void fetch() {
    source.require_line(line);
    pos = 0;
    have_line = true;
  }
};

void store(const LineReader& source, const InItem& item, std::string_view value, bool was_quoted) {
  switch (item.kind) {
    case ItemKind::Text:
      store_text(item, value);
      return;
    case ItemKind::Integer:
      if (was_quoted || !parse_integer_field(value, *item.integer)) {
        fail_conversion(source.unit, source.file, value, item.kind);
      }
      return;
    case ItemKind::Real:
      if (was_quoted || !parse_real_field(value, 0, *item.real)) {
        fail_conversion(source.unit, source.file, value, item.kind);
      }
      return;
  }
}

}  // namespace

void read_list(LineReader& source, std::span<const InItem> items) {
  ListScanner in{source, {}, 0, false};
  // After a value the next comma is its separator; any further comma, or a
  // comma before the first value, stands for a null value.
  bool comma_separates = false;
  std::size_t next = 0;
  while (next < items.size()) {
    if (!in.have_line || in.pos >= in.line.size()) {
      in.fetch();
      continue;
    }
    char c = in.line[in.pos];
    if (c == ' ') {
      ++in.pos;
    } else if (c == '/') {
      return;  // the items not read keep their values
    } else if (c == ',') {
      ++in.pos;
      if (comma_separates) {
        comma_separates = false;
      } else {
        ++next;  // null value
      }
    } else {
      ListValue v = value_at(source, in.line, in.pos);
      in.pos = v.end;
      store(source, items[next++], v.text, v.quoted);
      comma_separates = true;
    }
  }
}

ListValue first_list_value(const LineReader& source, std::string_view line) {
  std::size_t pos = line.find_first_not_of(' ');
  if (pos == std::string_view::npos || line[pos] == ',' || line[pos] == '/') return {};
  return value_at(source, line, pos);
}

}  // namespace serigen
