// The answer rules, one function each, shared by the console, the options
// and the answer files.
#include "serigen/answer_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "format/pattern.h"
#include "format/utf8.h"
#include "serigen/calendar.h"

namespace serigen {

namespace {

// Only ASCII '0' to '9' count as digits; locale digits and signs do not.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// Reads at most nine digits, so the int never overflows; any longer run, even one of leading zeros
// such as "0000002010", gives 1000000000, which lies above every range the callers check and is
// refused there.
int number(std::string_view digits) {
  int v = 0;
  for (char c : digits.substr(0, 9)) v = v * 10 + (c - '0');
  return digits.size() > 9 ? 1000000000 : v;
}

// The accepted-text of the start refusals, shared by both typed forms and by exact_start.
constexpr std::string_view kStartForm = "a start yyyy mm dd hh (or three or four numbers: year, month, day and hour)";

// "2010 6 15 0" and "2010 06 15": whole numbers separated by blanks.
Date laid_out(std::string_view line) {
  // Words are split on the blank character only, so a tab stays inside a word and makes it fail
  // all_digits.
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  if (words.size() < 3 || words.size() > 4) throw Refusal{std::string(kStartForm), std::string(line)};
  for (std::string_view w : words) {
    if (!all_digits(w)) throw Refusal{std::string(kStartForm), std::string(line)};
  }
  // Three words leave the hour at 0: "2010 6 15" gives 2010, 6, 15, 0.
  Date d{number(words[0]), number(words[1]), number(words[2]), words.size() == 4 ? number(words[3]) : 0};
  if (d.year < 1000 || d.year > 9999) throw Refusal{"a year from 1000 to 9999", std::string(line)};
  // Month, day and hour above 99 would not fit the two digits start_text shows; whether the month
  // and day are real is left to check_start.
  if (d.month > 99 || d.day > 99 || d.hour > 99) throw Refusal{std::string(kStartForm), std::string(line)};
  return d;
}

// Only the four digit groups are checked; the characters in columns 5, 8 and 11 are not, so
// "2010-06-15-00" is in the layout too, and anything after column 13 is not looked at here.
bool in_layout(std::string_view line) {
  return line.size() >= 13 && all_digits(line.substr(0, 4)) && all_digits(line.substr(5, 2)) &&
         all_digits(line.substr(8, 2)) && all_digits(line.substr(11, 2));
}

// A month outside 1 to 12 stops the run later; until then its day may be
// up to 31.
int days_in(int year, int month) { return month < 1 || month > 12 ? 31 : days_in_month(year, month); }

// The byte checks come first and throw on the first reserved character or control byte, before any
// UTF-8 decoding.
void check_file_name_characters(const Name& name) {
  for (char c : name.view()) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      throw Refusal{"a name without \\ / : * ? \" < > | or control characters", std::string(name.trimmed())};
    }
  }
  // A name must be what it looks like: no character that shows as a blank,
  // as nothing, or turns the text round. Bytes that are not UTF-8 (a code
  // page's letters, at the console) are not judged here.
  const std::string_view text = name.view();
  // A byte that does not decode (size 0) is stepped over one at a time, so a code page's bytes
  // neither stop the scan nor get judged.
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char c = utf8_char_at(text, at);
    if (c.size > 0 && is_invisible(c.code)) {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.code));
      throw Refusal{std::string("a name of visible characters, without Unicode spaces or invisible format characters "
                                "(this one holds ") +
                        code + ")",
                    std::string(name.trimmed())};
    }
    at += c.size > 0 ? c.size : 1;
  }
}

// Windows opens a file whose name, before its first dot, is a device name
// (CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, and COM or LPT with a
// superscript digit) as that device, in any letter case.
bool is_windows_device_name(std::string_view name) {
  // With no dot, find gives npos and the whole name is tested; "nul.txt" and "nul" both give
  // "NUL".
  std::string part(name.substr(0, name.find('.')));
  // Only ASCII letters are upper-cased; the superscript bytes pass unchanged to the comparison
  // below.
  for (char& c : part) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (part == "CON" || part == "PRN" || part == "AUX" || part == "NUL") return true;
  if (!part.starts_with("COM") && !part.starts_with("LPT")) return false;
  const std::string_view digit = std::string_view(part).substr(3);
  // Exactly one character may follow COM or LPT: "COM1" and "LPT\xC2\xB9" are devices, "COM10" is
  // not.
  return (digit.size() == 1 && is_digit(digit[0])) || digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

// Lower case only, and any longer designation beginning with "na" ("nab") selects legacy names
// too.
bool legacy_naming(const Name& designation) { return designation[0] == 'n' && designation[1] == 'a'; }

// A designation of blanks passes the character check, so emptiness is tested after it, with an
// empty answer in the refusal.
void check_designation(const Name& designation) {
  check_file_name_characters(designation);
  if (designation.trimmed().empty()) throw Refusal{"a designation, or na for legacy names", ""};
}

// "nul x" is refused: the part before the blank, "nul", is a device name. A basin beginning with a
// blank tests an empty part and passes.
void check_basin(const Name& basin) {
  check_file_name_characters(basin);
  if (basin.trimmed().empty()) throw Refusal{"a basin name", ""};
  // The basin's files are named by the characters before its first blank.
  if (is_windows_device_name(basin.view().substr(0, basin.view().find(' ')))) {
    throw Refusal{"a basin name that is not a device name of Windows", std::string(basin.trimmed())};
  }
}

std::string name_cut(std::string_view text) {
  if (text.size() <= Name::size()) return {};
  std::string why = "names hold at most 8 bytes; this one has " + std::to_string(text.size());
  // "abcdefg" plus "é" is nine bytes: the note on multi-byte letters is added, and byte 8, é's
  // second byte, is a continuation byte, so the cut falls inside it.
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    why += " (a letter outside ASCII, such as an accented one, takes two bytes or more)";
  }
  // A UTF-8 character goes on in bytes 10xxxxxx: the cut splits it.
  if ((static_cast<unsigned char>(text[Name::size()]) & 0xC0) == 0x80) why += "; the cut falls inside a character";
  return why;
}

std::string legacy_lookalike(const Name& designation) {
  // "na" itself is meant; only a longer designation that starts the same way gets the warning.
  if (!legacy_naming(designation) || designation == "na") return {};
  return "a designation that begins with na selects the legacy names, as na does: answer na for them, or a "
         "designation that does not begin with na";
}

std::string basin_blank(const Name& basin) {
  // After trimming, a blank inside the name, or a leading one, decides which message is returned:
  // " gr10k" gets the leading-blank message, "gr 10k" the other, since its files would be named
  // "gr".
  const std::string_view b = basin.trimmed();
  if (b.empty() || b.find(' ') == std::string_view::npos) return {};
  if (b[0] == ' ') return "a basin name that begins with a blank names its files by that blank";
  return "the basin's files are named by the characters before the first blank";
}

// Only the first column is judged: "yes" and "nope" give "y" and "n", while "Y" or " y" (a leading
// blank, not all blanks) is refused.
YesNo take_yes_no(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) return YesNo();
  if (line[0] == 'y' || line[0] == 'n') return YesNo(line.substr(0, 1));
  throw Refusal{"y or n (an empty line counts as no)", std::string(line)};
}

// The column form is tried first: "2010 06 15 00" is read by column, "2010 6 15 0" is too short
// and goes to laid_out.
TypedStart take_start(std::string_view line) {
  if (!in_layout(line)) return {laid_out(line), {}};
  const Date d{number(line.substr(0, 4)), number(line.substr(5, 2)), number(line.substr(8, 2)),
               number(line.substr(11, 2))};
  std::string_view rest = line.substr(13);
  // When rest is all blanks, find_first_not_of gives npos and min removes the whole of it, leaving
  // dropped empty.
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
  return {d, rest};
}

// The day is checked against 31 when the month is out of range and not required, so 2010 13 31
// passes here and stops the run later.
void check_start(const Date& d, bool month_required, std::string_view as_given) {
  if (d.year < 1000 || d.year > 9999) throw Refusal{"a year from 1000 to 9999", std::string(as_given)};
  if (month_required && (d.month < 1 || d.month > 12)) throw Refusal{"a month from 1 to 12", std::string(as_given)};
  if (d.day < 1 || d.day > days_in(d.year, d.month)) throw Refusal{"a day within its month", std::string(as_given)};
  if (d.hour > 23) throw Refusal{"an hour from 0 to 23", std::string(as_given)};
}

void check_series_length(const Date& start, std::int32_t events, std::int32_t months_per_event) {
  const std::int64_t year = start.year;
  const std::int64_t month = start.month;
  // No count, or a start the calendar cannot reckon, is left to the other checks; no limit is
  // applied then.
  if (events < 1 || !can_be_reckoned(months_per_event, start)) return;
  const std::int64_t last_year =
      months_per_event == 12 ? year + events - 1 : (year * 12 + month - 1 + std::int64_t{events} - 1) / 12;
  if (last_year > 9999) {
    throw Refusal{"a start from which " + std::to_string(events) + " events begin by the year 9999", start_text(start)};
  }
}

void check_months_per_event(std::int32_t months) {
  if (months != 1 && months != 12) throw Refusal{"1 or 12", std::to_string(months)};
}

void check_report_step(std::int32_t hours) {
  if (hours < kLeastReportStep || hours > kMostReportStep) {
    throw Refusal{"a whole number of hours from " + std::to_string(kLeastReportStep) + " to " +
                      std::to_string(kMostReportStep),
                  std::to_string(hours)};
  }
}

// The rate is formatted into its five-column, two-decimal field, and an asterisk in the field is
// taken as the sign that it did not fit.
void check_rate(float rate) {
  std::string field;
  put_real(field, rate, 5, 2);
  if (field.find('*') != std::string::npos) {
    char typed[32];
    // to_chars writes the float's shortest form, so the refusal shows 123.4 rather than a long
    // expansion.
    auto r = std::to_chars(typed, typed + sizeof typed, rate);
    throw Refusal{"a rate that fits its five columns, from -9.99 to 99.99", std::string(typed, r.ptr)};
  }
}

bool rounded_by_its_field(double rate) {
  const double hundredths = rate * 100.0;
  // A float read from "0.1" is not 0.1 exactly; a rate rounded by the field
  // is off by far more than that. A rate too small for the field shows as
  // 0.00, which it is not.
  return std::fabs(hundredths - std::round(hundredths)) > 1e-3 || (rate != 0 && std::round(hundredths) == 0);
}

std::int32_t exact_whole_number(std::string_view text, std::string_view what) {
  std::string_view digits = text;
  // from_chars takes no '+', so one is stripped first; the check below then refuses "+-5", which
  // would otherwise read as -5.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // An out-of-range value, an empty text or anything after the digits ("12h", "1.5") is refused,
  // not clipped or cut.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      (digits[0] == '-' && text[0] == '+')) {
    throw Refusal{"one whole number of " + std::string(what), std::string(text)};
  }
  return value;
}

double exact_number(std::string_view text, std::string_view what) {
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  double value = 0;
  // The general format takes "1.5" and "1e3"; "inf" and "nan" parse but are refused by isfinite,
  // and "1,5" stops at the comma and so fails the end test.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value) ||
      (digits[0] == '-' && text[0] == '+')) {
    throw Refusal{"one number (" + std::string(what) + ") with a decimal point, not a comma", std::string(text)};
  }
  return value;
}

YesNo exact_yes_no(std::string_view text) {
  // The word lists are matched exactly and by case, so "Yes" or "TRUE" is refused.
  if (text.empty()) return YesNo();
  if (std::find(std::begin(kYesWords), std::end(kYesWords), text) != std::end(kYesWords)) return YesNo("y");
  if (std::find(std::begin(kNoWords), std::end(kNoWords), text) != std::end(kNoWords)) return YesNo("n");
  throw Refusal{"y, n, yes, no, true, false, or empty for no answer", std::string(text)};
}

Date exact_start(std::string_view text) {
  TypedStart typed = take_start(text);
  // Text after the 13 columns is refused here rather than dropped as at the console; the
  // blank-separated form always has nothing dropped.
  if (!typed.dropped.empty()) throw Refusal{std::string(kStartForm) + " with nothing after it", std::string(text)};
  return typed.date;
}

Name exact_name(std::string_view text, std::string_view what) {
  // The checks run in turn, and the first that fails decides the refusal: UTF-8, then length, then
  // leading blanks, then trailing blanks.
  if (!is_utf8(text)) throw Refusal{std::string(what) + " in UTF-8 text", std::string(text)};
  if (std::string why = name_cut(text); !why.empty())
    throw Refusal{std::string(what) + " of at most 8 bytes", std::string(text)};
  if (!text.empty() && text.front() == ' ')
    throw Refusal{std::string(what) + " without leading blanks", std::string(text)};
  if (!text.empty() && text.back() == ' ')
    throw Refusal{std::string(what) + " without trailing blanks", std::string(text)};
  return Name(text);
}

}  // namespace serigen
