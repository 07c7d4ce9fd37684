// The edit distance between a misspelt name and the names there are.
#include "serigen/nearest.h"

#include <algorithm>

namespace serigen {

std::string nearest_name(std::string_view word, const std::vector<std::string>& names) {
  std::size_t best = 4;  // more edits than this is no near miss
  std::string nearest;
  for (const std::string& name : names) {
    std::vector<std::size_t> row(name.size() + 1);
    for (std::size_t j = 0; j <= name.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= word.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= name.size(); ++j) {
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == name[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    if (row[name.size()] < best) {
      best = row[name.size()];
      nearest = name;
    }
  }
  return nearest;
}

}  // namespace serigen
