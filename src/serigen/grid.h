// --inputs --grid: the data files of a series at a glance, a row per
// keyword and a column per event, drawn band by band as the series is
// walked, so that its memory is that of one band however long the series.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "serigen/answers.h"
#include "serigen/inputs.h"
#include "serigen/series.h"

namespace serigen {

// The grid's lines, without the console's leading blank, handed to `put`
// as they are made: bands of blocks of twelve events (a year of a monthly
// series, twelve years of a yearly one), as many blocks side by side as a
// line of `columns` holds with that blank. Each band has a heading line
// with the year over each block's first column, a line of month initials
// (or the years' last two digits) and a row per keyword that names a
// missing file and a file per event, with a mark per event: '#' there, '.'
// missing, 'd' a directory, 'l' a dangling link, '?' unreadable. Then the
// keywords that name one file for the whole series (the basin's), each with
// its mark, the marks' key and the totals. `report` is the series' counts
// (find_inputs), which choose the rows; the files are looked at again as
// each band is drawn.
void draw_grid(const Series& series, const Answers& answers, const InputsReport& report, std::size_t columns,
               const std::function<void(const std::string&)>& put);

}  // namespace serigen
