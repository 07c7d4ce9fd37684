// The chain list and the console line that confirms each event.
#include "serigen/chain_list.h"

#include <cerrno>
#include <fstream>
#include <string>

#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/list_directed.h"
#include "format/os.h"
#include "serigen/stop.h"

namespace serigen {

void open_chain_list(Console& con, FileUnit& chain) {
  const int status = chain.open(WhenMissing::CreateWithRecords);
  if (status == 0) return;
  // A link or a FIFO at the list is never written through.
  if (status == ELOOP || status == os::kNotAFile)
    fail_io("open error", kUnitChainList, chain.name(), open_error_text(status));
  warn(con, "cannot open the chain list " + chain.name() + " (" + os::error_text(status) +
                "); the event files are written without it");
}

namespace {

// A chain line as text: without its line end and trailing blanks.
std::string_view line_text(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line.substr(0, len_trim(line));
}

}  // namespace

DroppedLines lines_dropped_from_the_list(const Series& series) {
  DroppedLines dropped;
  // Only a regular file is opened: opening a FIFO would wait for a writer.
  if (regular_file_at(native_path(kChainListPath)) != 0) return dropped;
  std::ifstream list(native_path(kChainListPath), std::ios::binary);
  if (!list) return dropped;
  auto next = series.begin();
  std::string line;
  std::string ours;
  for (;;) {
    // Each line is kept to a bound: a longer one is no line of ours anyway.
    line.clear();
    int c = 0;
    while ((c = list.get()) != std::char_traits<char>::eof() && c != '\n') {
      if (line.size() <= kMaxLineLength) line += static_cast<char>(c);
    }
    if (c == std::char_traits<char>::eof() && line.empty()) break;
    bool same = false;
    if (!(next == std::default_sentinel)) {
      ours.clear();
      write_list(ours, "", {Fixed<72>(next->file.view())});
      same = line_text(line) == line_text(ours);
      ++next;
    }
    if (same || line_text(line).empty()) continue;
    const std::string_view shown = strip_blanks(line_text(line));
    if (dropped.count++ == 0) dropped.first = excerpt(shown);
    dropped.last = excerpt(shown);
  }
  return dropped;
}

std::string dropped_lines_text(const DroppedLines& d) {
  std::string text = std::string(kChainListPath) + " names " + std::to_string(d.count) +
                     (d.count == 1 ? " event" : " events") + " that the new list will not: " + d.first;
  if (d.count > 1) text += " to " + d.last;
  return text;
}

void list_event(FileUnit& chain, const FileName& event_file) { chain.write_list({Fixed<72>(event_file.view())}); }

void confirm_event(Console& con, const FileName& event_file, FileUnit& chain, bool quiet) {
  // The console line gives the path in 60 columns, the chain line in 72.
  if (!quiet) say(con, {Fixed<60>(event_file.view()), "... created"});
  list_event(chain, event_file);
  chain.flush();  // the list holds every confirmed event, whatever comes next
}

}  // namespace serigen
