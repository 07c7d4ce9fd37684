// The checks of which options go together, one pass over the option table,
// and the options as the completion scripts complete them.
#include "serigen/options.h"

#include "serigen/questions.h"

namespace serigen {

namespace {

bool given(const GivenOptions& options, Option id) { return options[static_cast<std::size_t>(id)].has_value(); }

// "--plan", "--plan or --inputs", "--plan, --inputs or --check".
std::string one_of(std::span<const Option> ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) text += i + 1 == ids.size() ? " or " : ", ";
    text += row_of(ids[i]).name;
  }
  return text;
}

}  // namespace

const OptionRow& row_of(Option id) { return kOptions[static_cast<std::size_t>(id)]; }

void add_implied(GivenOptions& options) {
  for (const OptionRow& row : kOptions) {
    if (!given(options, row.id)) continue;
    for (Option implied : row.implies) {
      if (!given(options, implied)) options[static_cast<std::size_t>(implied)] = "";
    }
  }
}

std::optional<std::string> broken_rule(const GivenCommandLine& cl) {
  for (const OptionRow& row : kOptions) {
    if (!given(cl.options, row.id)) continue;
    const std::string name(row.name);
    for (Option other : row.not_with) {
      if (given(cl.options, other)) {
        return name + " cannot be given with " + std::string(row_of(other).name) + "; see serigen --help";
      }
    }
    if (!row.answers_from_the_series.empty() && !cl.answers.empty()) {
      return name + " " + std::string(row.answers_from_the_series) + ", so " + cl.answers.front() +
             " cannot be given with it; " + std::string(row.instead);
    }
  }
  // An option that means nothing alone comes last: what is given with it
  // may be refused for a reason of its own first.
  for (const OptionRow& row : kOptions) {
    if (!given(cl.options, row.id) || row.goes_with.empty()) continue;
    bool with = false;
    for (Option other : row.goes_with) with = with || given(cl.options, other);
    if (!with) return std::string(row.name) + " goes with " + one_of(row.goes_with) + "; see serigen --help";
  }
  return std::nullopt;
}

std::vector<CompletedOption> completed_options() {
  std::vector<CompletedOption> options;
  for (const OptionRow& row : kOptions) {
    CompletedOption o;
    o.names.emplace_back(row.name);
    if (!row.short_name.empty()) o.names.emplace_back(row.short_name);
    o.help = row.help;
    // The words of a typed value are offered as a fixed value's are.
    o.value = row.words.empty() ? row.value : ValueKind::Words;
    for (std::string_view word : row.words) o.words.emplace_back(word);
    options.push_back(std::move(o));
  }
  for (const Question& q : kQuestions) {
    CompletedOption o;
    o.names.push_back("--" + std::string(q.key));
    o.help = question_help(q);
    if (q.value_name.find('|') != std::string_view::npos) {
      o.value = ValueKind::Words;
      for (std::size_t from = 0; from <= q.value_name.size();) {
        const std::size_t bar = std::min(q.value_name.find('|', from), q.value_name.size());
        o.words.emplace_back(q.value_name.substr(from, bar - from));
        from = bar + 1;
      }
    } else {
      o.value = ValueKind::Typed;
    }
    options.push_back(std::move(o));
  }
  return options;
}

}  // namespace serigen
