// The grid of --inputs --grid: its layout, and its lines band by band.
#include "serigen/grid.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace serigen {

namespace {

constexpr std::size_t kBlockEvents = 12;
// This string is indexed by month - 1 for the monthly line of initials.
constexpr std::string_view kMonthInitials = "JFMAMJJASOND";

// Entries two blanks apart, as many a line as a line of `columns` holds
// with the console's leading blank.
class Wrapped {
 public:
  // Wrapped keeps a reference to `put`, so the function passed in must outlive the object, as
  // draw_grid's argument does.
  Wrapped(std::size_t columns, const std::function<void(const std::string&)>& put) : columns_(columns), put_(put) {}
  void add(std::string_view entry) {
    // The 1 counts the console's leading blank and the 2 counts the gap. For example, with 20
    // columns, a line of 10 and an entry of 8 give 21, so the line is put first. An entry that
    // alone exceeds the width still goes onto an empty line.
    if (!line_.empty() && 1 + line_.size() + 2 + entry.size() > columns_) finish();
    line_ += (line_.empty() ? "" : "  ") + std::string(entry);
  }
  void finish() {
    if (!line_.empty()) put_(line_);
    line_.clear();
  }

 private:
  std::size_t columns_;
  const std::function<void(const std::string&)>& put_;
  std::string line_;
};

std::string without_trailing_blanks(std::string line) {
  // For an all-blank line, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The bands of the grid, filled one event at a time.
class Bands {
 public:
  Bands(const InputsReport& report, bool yearly, std::size_t columns,
        const std::function<void(const std::string&)>& put)
      : yearly_(yearly), put_(put) {
    // Rows are made only for keywords that name a file per event and have at least one file
    // missing. The label width is the longest of those keywords plus two blanks.
    for (std::size_t k = 0; k < report.keywords.size(); ++k) {
      const KeywordInputs& keyword = report.keywords[k];
      if (keyword.one_path || keyword.missing() == 0) continue;
      rows_.push_back({k, keyword.keyword, {}});
      label_ = std::max(label_, keyword.keyword.size() + 2);
    }
    // A monthly column is its mark; a yearly one two digits wide, with a
    // blank between columns.
    const std::size_t block = yearly ? kBlockEvents * 3 - 1 : kBlockEvents;
    const std::size_t room = columns > label_ + 1 ? columns - 1 - label_ : 0;
    // The band takes as many blocks as fit, each with a one-blank gap. With 80 columns and a label
    // of 20, room is 59, so a monthly band holds (59 + 1) / 13 = 4 blocks (48 events) and a yearly
    // band 60 / 36 = 1 block. At least one block is always drawn.
    band_events_ = std::max<std::size_t>(1, (room + 1) / (block + 1)) * kBlockEvents;
  }

  bool empty() const { return rows_.empty(); }

  void add(const SeriesEvent& e, const std::vector<DataFileSeen>& files) {
    const std::size_t at = static_cast<std::size_t>(e.number - 1) % band_events_;
    // Events must arrive numbered from 1 and in order; wrapping to the band's first place closes
    // the band before it.
    if (at == 0 && e.number > 1) finish_band();
    const std::size_t column = at % kBlockEvents;
    if (column == 0) {
      // A block begins: a blank after the block before, and the year over
      // its first column.
      const std::string gap = at == 0 ? "" : " ";
      // The year line is padded up to the start of the new block so that the year sits over the
      // block's first column.
      years_.resize(months_.size() + gap.size(), ' ');
      years_ += std::to_string(e.event.year);
      months_ += gap;
      for (Row& row : rows_) row.marks += gap;
    }
    const std::string cell_gap = yearly_ && column > 0 ? " " : "";
    if (yearly_) {
      const int two = e.event.year % 100;
      months_ += cell_gap + static_cast<char>('0' + two / 10) + static_cast<char>('0' + two % 10);
    } else {
      months_ += kMonthInitials[static_cast<std::size_t>(std::clamp(e.event.month, 1, 12) - 1)];
    }
    for (Row& row : rows_) {
      // The mark is a blank when the event names fewer files than this row's place.
      const char mark = row.keyword < files.size() ? found_row(files[row.keyword].at.found).mark : ' ';
      // In a yearly grid, each row puts a blank before every mark so that the mark lines up under
      // the second digit of the year.
      row.marks += cell_gap + (yearly_ ? std::string(" ") : std::string()) + mark;
    }
  }

  void finish_band() {
    if (months_.empty()) return;
    // A blank line separates bands; none is put before the first.
    if (bands_++ > 0) put_("");
    const std::string margin(label_, ' ');
    put_(without_trailing_blanks(margin + years_));
    put_(margin + months_);
    for (Row& row : rows_) {
      std::string line = row.name;
      line.resize(label_, ' ');
      put_(line + row.marks);
      row.marks.clear();
    }
    years_.clear();
    months_.clear();
  }

 private:
  struct Row {
    std::size_t keyword;  // its place among the event's files
    std::string name;
    std::string marks;
  };
  bool yearly_;
  const std::function<void(const std::string&)>& put_;
  std::vector<Row> rows_;
  std::size_t label_ = 0;
  std::size_t band_events_ = kBlockEvents;
  std::string years_;
  std::string months_;
  int bands_ = 0;
};

}  // namespace

void draw_grid(const Series& series, const Answers& answers, const InputsReport& report, std::size_t columns,
               const std::function<void(const std::string&)>& put) {
  Bands bands(report, answers.months_per_event == 12, columns, put);
  if (!bands.empty()) {
    // The series is walked a second time here, so the files are looked at again rather than taken
    // from `report`.
    walk_inputs(series, answers,
                [&](const SeriesEvent& e, const std::vector<DataFileSeen>& files) { bands.add(e, files); });
    bands.finish_band();
    put("");
  }
  Wrapped one_file(columns, put);
  for (const KeywordInputs& keyword : report.keywords) {
    if (keyword.one_path) one_file.add(keyword.keyword + " " + found_row(keyword.last.found).mark);
  }
  one_file.finish();
  Wrapped key(columns, put);
  for (const FoundRow& row : kFoundRows) key.add(std::string(1, row.mark) + " " + std::string(row.said));
  key.finish();
  put(inputs_totals(report));
}

}  // namespace serigen
