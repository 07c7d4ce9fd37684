// The chain list and the console line that confirms each event.
#include "serigen/chain_list.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "format/io_error.h"
#include "format/line_reader.h"
#include "format/list_directed.h"
#include "format/os.h"
#include "serigen/stop.h"

namespace serigen {

// Returns true only on a zero status; ELOOP or os::kNotAFile go to fail_io as an open error, and
// any other status is warned about and the run goes on with the list closed.
bool open_chain_list(Console& con, FileUnit& chain) {
  const int status = chain.open(WhenMissing::CreateWithRecords);
  if (status == 0) return true;
  // A link or a FIFO at the list is never written through.
  if (status == ELOOP || status == os::kNotAFile)
    fail_io("open error", kUnitChainList, chain.name(), open_error_text(status));
  warn(con, "cannot open the chain list " + chain.name() + " (" + os::error_text(status) +
                "); the event files are written without it");
  return false;
}

// Each failure of the open, of the describe or of the size check picks one state and falls through
// to close the descriptor; only a readable regular file within the bound returns early with fd_
// still open.
ChainListReader::ChainListReader() {
  const std::string path = native_path(kChainListPath);
  int code = os::open_for_reading(path, fd_, false);
  os::FileInfo info;
  if (code == 0) code = os::describe(fd_, info);
  if (code == ENOENT) {
    state_ = State::Missing;
  } else if (code == ELOOP || code == os::kNotAFile || (code == 0 && !info.regular)) {
    state_ = State::NotAFile;
  } else if (code != 0) {
    state_ = State::Unreadable;
    error_ = code;
  } else if (info.size > kMaxChainListBytes) {
    state_ = State::TooLarge;
    size_ = info.size;
  } else {
    size_ = info.size;
    return;
  }
  // Setting fd_ to -1 keeps the destructor from closing it a second time, and fill() reads
  // nothing, since the state is no longer Open.
  if (fd_ >= 0) os::close_quietly(fd_);
  fd_ = -1;
}

ChainListReader::~ChainListReader() {
  if (fd_ >= 0) os::close_quietly(fd_);
}

// More of the list into the buffer, never past the bound: a list that
// grows past it while it is read is too large all the same.
bool ChainListReader::fill() {
  if (at_end_ || state_ != State::Open) return false;
  constexpr std::size_t kPiece = 64 * 1024;
  // Drops the bytes next() has used, so the buffer keeps only the unfinished tail of a line.
  buffer_.erase(0, at_);
  at_ = 0;
  const std::size_t kept = buffer_.size();
  // Asks for at most one byte past the bound, so a list that grows shows it; e.g. with read_ at
  // kMaxChainListBytes - 10, room is 11, and reading all 11 makes read_ pass the bound.
  const auto room = static_cast<std::size_t>(std::min<std::int64_t>(kPiece, kMaxChainListBytes + 1 - read_));
  buffer_.resize(kept + room);
  std::size_t got = 0;
  if (int code = os::read_some(fd_, buffer_.data() + kept, room, got); code != 0) {
    state_ = State::Unreadable;
    error_ = code;
    // On a read error, nothing is kept from the piece.
    got = 0;
  }
  buffer_.resize(kept + got);
  read_ += static_cast<std::int64_t>(got);
  if (read_ > kMaxChainListBytes) {
    state_ = State::TooLarge;
    size_ = read_;
  }
  if (got == 0 && state_ == State::Open) {
    at_end_ = true;
    os::whole_file_read(native_path(kChainListPath));
  }
  // True only when new bytes came and the list is still Open, so a piece that crosses the bound is
  // never handed out as lines.
  return got > 0 && state_ == State::Open;
}

bool ChainListReader::next(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    // A failed fill() at the end of a clean list ends the line; after an error or an overflow, the
    // partial line is dropped.
    if (at_ == buffer_.size() && !fill()) {
      if (state_ != State::Open) return false;
      break;  // the end: a last line without its line end counts too
    }
    any = true;
    const std::size_t end = buffer_.find('\n', at_);
    const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
    // Keeps one byte past kMaxChainLineBytes so a trailing '\r' can still be seen; e.g. 1024 bytes
    // plus '\r' pop back to 1024, and 1025 plain bytes are cut to 1024. The rest of a long line is
    // still used up.
    if (line.size() < kMaxChainLineBytes + 1) {
      line.append(buffer_, at_, std::min(stop - at_, kMaxChainLineBytes + 1 - line.size()));
    }
    at_ = end == std::string::npos ? stop : end + 1;
    if (end != std::string::npos) break;
  }
  // No bytes at all since the call means the list has ended.
  if (!any) return false;
  if (line.ends_with('\r')) line.pop_back();
  if (line.size() > kMaxChainLineBytes) line.resize(kMaxChainLineBytes);
  ++line_number_;
  return true;
}

std::string chain_list_trouble(const ChainListReader& list, const std::string& directory) {
  const std::string name(kChainListPath);
  switch (list.state_) {
    case ChainListReader::State::Open:
      return {};
    case ChainListReader::State::Missing:
      return "there is no chain list " + name + (directory.empty() ? " here" : " in " + shown_place(directory, ""));
    case ChainListReader::State::NotAFile:
      return name + " is not a regular file";
    case ChainListReader::State::TooLarge:
      return name + " is too large for a chain list: " + std::to_string(list.size_) +
             " bytes, where the list of the longest series serigen writes has " + std::to_string(kMaxChainListBytes);
    case ChainListReader::State::Unreadable:
      return name + " cannot be read (" + os::error_text(list.error_) + ")";
  }
  // Reached only for a state value outside the enum.
  return {};
}

void stop_unless_readable(const ChainListReader& list, std::string_view reader, const std::string& directory) {
  if (list.state() == ChainListReader::State::Open) return;
  std::string why = chain_list_trouble(list, directory);
  // Only a missing list gets the hint about where to run.
  if (list.state() == ChainListReader::State::Missing) {
    why += "; run serigen " + std::string(reader) + " in the working directory of the series";
  }
  stop_with_message("serigen: " + std::string(reader) + ": " + why);
}

void stop_if_empty(std::int64_t lines, std::string_view reader) {
  if (lines > 0) return;
  stop_with_message("serigen: " + std::string(reader) + ": the chain list " + std::string(kChainListPath) +
                    " is empty; it names no series");
}

// Reads the whole list; blank lines and lines that name an event of the series are skipped, and
// the first and last other lines are kept in list order.
DroppedLines lines_dropped_from_the_list(const Series& series) {
  DroppedLines dropped;
  ChainListReader list;
  if (list.state() == ChainListReader::State::TooLarge) dropped.too_large = list.size();
  std::string line;
  while (list.next(line)) {
    const std::string_view text = strip_blanks(line);
    if (text.empty() || series.number_of(text) > 0) continue;
    if (dropped.count++ == 0) dropped.first = text;
    dropped.last = text;
  }
  // A list found too large only as it was read is not compared either.
  if (list.state() == ChainListReader::State::TooLarge) dropped = DroppedLines{.too_large = list.size()};
  return dropped;
}

std::string dropped_lines_text(const DroppedLines& d) {
  // An oversized list is reported in place of any count.
  if (d.too_large > 0) {
    return std::string(kChainListPath) + " is too large to compare with the list of this series (" +
           std::to_string(d.too_large) + " bytes); the run goes on";
  }
  if (d.count == 0) return {};
  std::string text = std::string(kChainListPath) + " names " + std::to_string(d.count) +
                     (d.count == 1 ? " event" : " events") + " that the new list will not: " + excerpt(d.first);
  if (d.count > 1) text += " to " + excerpt(d.last);
  return text;
}

void list_event(FileUnit& chain, const FileName& event_file) { chain.write_list({Fixed<72>(event_file.view())}); }

void confirm_event(Console& con, const FileName& event_file, FileUnit& chain, bool quiet) {
  // The console line gives the path in 60 columns, the chain line in 72.
  if (!quiet) say(con, {Fixed<60>(event_file.view()), "... created"});
  list_event(chain, event_file);
  // Flushing after each line means a run stopped later still leaves every confirmed event listed.
  chain.flush();  // the list holds every confirmed event, whatever comes next
}

}  // namespace serigen
