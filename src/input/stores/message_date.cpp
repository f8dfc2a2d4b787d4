/*
 * Breaks a DOS date or a count of seconds into calendar parts and passes them to one formatter, so
 * both kinds come out in the same 19-character form.
 */
#include "input/stores/message_date.h"

#include <array>
#include <ctime>
#include <string_view>

namespace tamrix {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Two decimal digits of value (0 to 99).
void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + value / 10 % 10);
  text += static_cast<char>('0' + value % 10);
}

// month 1 to 12 (another shows as "???"); year in full.
std::string FtsDate(int year, int month, int day, int hour, int minute, int second) {
  std::string text;
  text.reserve(19);
  AppendTwoDigits(text, day);
  text += ' ';
  // The four-bit month of a DOS date can also be 0 or 13 to 15, so the range is checked before
  // kMonths is indexed.
  text += month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
  text += ' ';
  AppendTwoDigits(text, year % 100);
  text += "  ";
  AppendTwoDigits(text, hour);
  text += ':';
  AppendTwoDigits(text, minute);
  text += ':';
  AppendTwoDigits(text, second);
  return text;
}

}  // namespace

std::string DateFromDos(uint32_t packed) {
  if (packed == 0) return "";
  // For example, 0x70602065 has the date 0x2065 (16 years, month 3, day 5) and the time 0x7060
  // (hour 14, minute 3, second 0), giving "05 Mar 96  14:03:00".
  const uint32_t date = packed & 0xFFFF;
  const uint32_t time = packed >> 16;
  return FtsDate(static_cast<int>(1980 + (date >> 9)), static_cast<int>((date >> 5) & 0x0F),
                 static_cast<int>(date & 0x1F), static_cast<int>(time >> 11),
                 static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2));
}

std::string DateFromSeconds(uint32_t seconds) {
  if (seconds == 0) return "";
  const std::time_t value = seconds;
  std::tm parts{};
  gmtime_r(&value, &parts);
  return FtsDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
                 parts.tm_sec);
}

}  // namespace tamrix
