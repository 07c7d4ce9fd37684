// A source of input lines for formatted and list-directed reads: the console
// input stream, or text held in memory (a text target, or a file's contents).
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace serigen {

// A UTF-8 byte-order mark, which Windows tools put at the start of a text.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The longest answer line taken; a longer one is a conversion error, and
// what lies beyond this length is passed over without being kept.
inline constexpr std::size_t kMaxLineLength = 4096;

// Calls `each(line)` for every line of a text held whole, without its line
// end (LF, or CR LF); a last line without one counts too.
template <class F>
void for_each_line(std::string_view text, F each) {
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
  }
}

struct LineReader {
  std::istream* stream = nullptr;     // console input, read line by line
  std::size_t* lines_read = nullptr;  // console input: counts the lines taken
  std::string_view text;              // otherwise: the text, split at line feeds
  std::size_t pos = 0;
  bool single_record = false;  // one line of text: a record even when empty
  int unit = 0;
  std::string file;  // name used in error reports

  static LineReader console(std::istream& in, std::size_t* lines_read = nullptr);
  static LineReader of_text(std::string_view text, int unit, std::string file);
  // One line already read (an answer line, a text target): one record, so
  // an empty line is an empty record, not the end of the input.
  static LineReader of_line(std::string_view line, int unit, std::string file);

  // Next line without its line end (LF, or CR LF); false at end of input.
  bool next_line(std::string& line);
  // Next line, or the end-of-file report.
  void require_line(std::string& line);
};

}  // namespace serigen
