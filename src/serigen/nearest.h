// The nearest of some names to a misspelt one, so that a report can ask
// "did you mean ...?": for answer-file keys and for options alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace serigen {

// The name within three edits (insertions, deletions, changes) of `word`
// with the fewest; empty when none is that near.
std::string nearest_name(std::string_view word, const std::vector<std::string>& names);

}  // namespace serigen
