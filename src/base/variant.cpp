/*
 * Converts tagged values to numbers, text and dates. The numeric conversions run through CDbl,
 * which picks the stored alternative by type; CSng, CLng, CInt and CBool then narrow or test its
 * result, so the rules for text and for the errors raised on it sit in one place. CStr goes the
 * other way through the number formatters and dateText, while CDate tries a text as a date before
 * trying it as a number.
 */
#include "base/variant.h"

#include <cmath>

#include "base/checked.h"
#include "base/date_recognition.h"
#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

namespace {

// The program's date text, US English and month first as the date
// recogniser reads a numeric date: "1/5/2024", and "1/5/2024 3:04:05 PM"
// when the time, to the whole second, is not midnight.
std::string dateText(DateTime d) {
  // One call, so that a time rounding up to midnight moves the date too.
  const std::string full = formatDateTime(d, "m/d/yyyy hh:nn:ss");
  const size_t blank = full.find(' ');
  const std::string date = full.substr(0, blank);
  const std::string time = full.substr(blank + 1);
  if (time == "00:00:00") return date;
  // The hour is two digits, so substr(2) keeps ":04:05" of "15:04:05" and the text reads "3:04:05
  // PM"; hours 0 and 12 both show as 12.
  const int hour = (time[0] - '0') * 10 + (time[1] - '0');
  const int shown = hour % 12 == 0 ? 12 : hour % 12;
  return date + " " + std::to_string(shown) + time.substr(2) + (hour < 12 ? " AM" : " PM");
}

}  // namespace

// Boolean counts as a number here and Empty does not, whereas the free IsNumeric accepts Empty.
bool Variant::isNumeric() const {
  switch (type()) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
      return true;
    default:
      return false;
  }
}

// Returns a reference, so a value that isn't text needs the static empty string to refer to. A
// reference to real text lasts only while this Variant keeps that text.
const std::string& Variant::str() const {
  static const std::string kEmpty;
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  return kEmpty;
}

double CDbl(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Empty: return 0;
    case Variant::Type::Boolean: return std::get<bool>(v.v_) ? -1.0 : 0.0;
    case Variant::Type::Integer: return std::get<int16_t>(v.v_);
    case Variant::Type::Long: return std::get<int32_t>(v.v_);
    case Variant::Type::Single: return std::get<float>(v.v_);
    case Variant::Type::Double: return std::get<double>(v.v_);
    case Variant::Type::Date: return std::get<Variant::DateBox>(v.v_).d;
    case Variant::Type::String: {
      const std::string& s = std::get<std::string>(v.v_);
      if (auto n = parseNumber(s)) {
        // parseNumber gives an infinity for text such as "1E400", which is reported as an overflow
        // rather than a type mismatch.
        if (!std::isfinite(*n)) raise(err::Overflow);
        return *n;
      }
      std::string_view t = trimView(s);
      if (iequals(t, "True")) return -1;
      if (iequals(t, "False")) return 0;
      raise(err::TypeMismatch);
    }
  }
  raise(err::TypeMismatch);
}

float CSng(const Variant& v) { return toSingle(CDbl(v)); }
int32_t CLng(const Variant& v) { return roundToLong(CDbl(v)); }
int16_t CInt(const Variant& v) { return roundToInt(CDbl(v)); }

bool CBool(const Variant& v) { return CDbl(v) != 0.0; }

std::string CStr(const Variant& v) {
  switch (v.type()) {
    case Variant::Type::Empty: return {};
    case Variant::Type::Boolean: return std::get<bool>(v.v_) ? "True" : "False";
    case Variant::Type::Integer: return std::to_string(std::get<int16_t>(v.v_));
    case Variant::Type::Long: return std::to_string(std::get<int32_t>(v.v_));
    // A single needs its own seven-digit form: 0.1f widened to a double and written with 15 digits
    // would read 0.100000001490116.
    case Variant::Type::Single: return formatGeneralSingle(std::get<float>(v.v_));
    case Variant::Type::Double: return formatGeneral(std::get<double>(v.v_));
    case Variant::Type::Date: return dateText(std::get<Variant::DateBox>(v.v_).d);
    case Variant::Type::String: return std::get<std::string>(v.v_);
  }
  return {};
}

DateTime CDate(const Variant& v) {
  if (v.type() == Variant::Type::Date) return std::get<Variant::DateBox>(v.v_).d;
  if (v.type() == Variant::Type::String) {
    const std::string& s = v.str();
    // The date reading comes first, so a text that both readers accept is taken as a date.
    if (auto d = recogniseDate(s)) return *d;
    if (auto n = parseNumber(s)) return *n;
    raise(err::TypeMismatch);
  }
  return CDbl(v);
}

double Val(const Variant& v) {
  // Text is read by its leading number and raises no mismatch: "12abc" gives 12 here, but CDbl
  // refuses it.
  if (v.type() == Variant::Type::String) return val(v.str());
  if (v.type() == Variant::Type::Empty) return 0;
  return CDbl(v);
}

bool IsNumeric(const Variant& v) {
  if (v.type() == Variant::Type::String) {
    auto n = parseNumber(v.str());
    if (n) return true;
    std::string_view t = trimView(v.str());
    return iequals(t, "True") || iequals(t, "False");
  }
  return v.type() != Variant::Type::Date;
}

bool IsDate(const Variant& v) {
  if (v.type() == Variant::Type::Date) return true;
  if (v.type() == Variant::Type::String) return recogniseDate(v.str()).has_value();
  return false;
}

}  // namespace hv
