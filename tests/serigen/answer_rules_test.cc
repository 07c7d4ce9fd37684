/*
 * Tests the rules that turn typed answers into values or refuse them with Refusal. A start date is
 * taken from its number groups and laid out in fixed columns by take_start and start_text, and
 * only check_start then judges whether it is a real date. Yes/no answers shrink to one letter, and
 * names, report steps, rates and series lengths are held to bounds.
 */
#include "serigen/answer_rules.h"

#include <gtest/gtest.h>

namespace serigen {
namespace {

TEST(AnswerRules, StartsTakenAsTheyStandOrLaidOut) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"2010 06 15 00", "2010 06 15 00"},
      {"2010-06-15T00 and more", "2010 06 15 00"},  // the usual columns, whatever stands between and after
      {"2010 6 15 0", "2010 06 15 00"},
      {"2010 06 15", "2010 06 15 00"},
      {" 2010 6 1 ", "2010 06 01 00"},
      {"2012 02 29 00", "2012 02 29 00"},
      {"2000 2 29 23", "2000 02 29 23"},
      {"2010 13 31 00", "2010 13 31 00"},  // the run stops on the month later, as always
  };
  // Whatever stands between the four numbers is passed over, a missing hour counts as 00, and the
  // text after them comes back as dropped. Month 13 is taken here and is refused only later.
  for (const auto& [typed, taken] : cases) EXPECT_EQ(start_text(take_start(typed).date), taken) << typed;
  EXPECT_EQ(take_start("2010-06-15T00 and more").dropped, "and more");
  // Refused: 29 February 1900 (not a leap year), month 13, 31 April, a fifth number, and a signed
  // day.
  for (const char* refused : {"1900 02 29 00", "2010 13 01 00", "2010 04 31 00", "2010 6 15 0 0", "2010 6 +5"}) {
    EXPECT_THROW(check_start(take_start(refused).date, true, refused), Refusal) << refused;
  }
}

TEST(AnswerRules, YesNoNamesAndNumbers) {
  for (const char* taken : {"", "   ", "y", "yes", "n", "no", "nope"}) EXPECT_NO_THROW(take_yes_no(taken)) << taken;
  // An all-blank answer becomes a single blank, and "yes" keeps only its first letter.
  EXPECT_EQ(take_yes_no("   ").view(), " ");
  EXPECT_EQ(take_yes_no("yes").view(), "y");
  for (const char* basin : {"gr10k", "riverxyz", " gr", "COM10", "console", "ab cd"}) {
    EXPECT_NO_THROW(check_basin(Fixed<8>(basin))) << basin;
  }
  // Reserved device names are refused in any case, even with text after them, while COM10 and
  // console pass. An empty name, *, " and a tab are refused too.
  for (const char* basin : {"", "CON", "nul", "Com1", "lpt9 x", "a*b", "a\"b", "tab\tx"}) {
    EXPECT_THROW(check_basin(Fixed<8>(basin)), Refusal) << basin;
  }
  EXPECT_NO_THROW(check_designation(Fixed<8>("Ca PA")));
  EXPECT_THROW(check_designation(Fixed<8>("")), Refusal);
  EXPECT_THROW(check_designation(Fixed<8>("a|b")), Refusal);
  EXPECT_NO_THROW(check_report_step(99999));
  EXPECT_THROW(check_report_step(-1), Refusal);
  // 99.994 passes while 99.995 is refused; -9.99 passes while -10.0 is refused.
  EXPECT_NO_THROW(check_rate(99.994f));
  EXPECT_NO_THROW(check_rate(-9.99f));
  EXPECT_THROW(check_rate(99.995f), Refusal);
  EXPECT_THROW(check_rate(-10.0f), Refusal);
  // From December 9999, one monthly event fits, but a second would reach year 10000.
  EXPECT_NO_THROW(check_series_length(Date{9999, 12, 1, 0}, 1, 1));
  EXPECT_THROW(check_series_length(Date{9999, 12, 1, 0}, 2, 1), Refusal);
  EXPECT_NO_THROW(check_series_length(Date{9999, 12, 1, 0}, 2, 6));  // stopped later on the months
}

}  // namespace
}  // namespace serigen
