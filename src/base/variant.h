// A tagged value as the program's settings, property vectors and load
// requests hold them: empty, boolean, 16/32-bit integer, single, double,
// date or text, with the conversions the program relies on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "base/dates.h"

namespace hv {

class Variant {
 public:
  enum class Type { Empty, Boolean, Integer, Long, Single, Double, Date, String };

  Variant() = default;
  Variant(bool b) : v_(b) {}
  Variant(int16_t i) : v_(i) {}
  Variant(int32_t l) : v_(l) {}
  Variant(float f) : v_(f) {}
  Variant(double d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  static Variant fromDate(DateTime d) {
    Variant v;
    v.v_ = DateBox{d};
    return v;
  }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isEmpty() const { return type() == Type::Empty; }
  bool isString() const { return type() == Type::String; }
  bool isDate() const { return type() == Type::Date; }
  bool isNumeric() const;  // a number type (not text, not date)

  // The text if the value is text, else empty (no conversion).
  const std::string& str() const;

  bool operator==(const Variant& o) const { return v_ == o.v_; }

 private:
  struct DateBox {
    DateTime d;
    bool operator==(const DateBox&) const = default;
  };
  std::variant<std::monostate, bool, int16_t, int32_t, float, double, DateBox, std::string> v_;
  friend double CDbl(const Variant&);
  friend std::string CStr(const Variant&);
  friend DateTime CDate(const Variant&);
};

// Conversions. Text that is no number raises error 13 (type mismatch); a
// number out of the target's range raises error 6 (overflow). CInt and CLng
// round halves to even. Empty converts to 0 or "".
double CDbl(const Variant& v);
float CSng(const Variant& v);
int32_t CLng(const Variant& v);
int16_t CInt(const Variant& v);
bool CBool(const Variant& v);    // "True"/"False" (any case) and numbers
std::string CStr(const Variant& v);  // general number format; True/False; dates month first ("1/5/2024")
DateTime CDate(const Variant& v);    // dates, numbers, "dd-mmm-yyyy" and numeric date texts
// The leading number of the value's text, else 0.
double Val(const Variant& v);
// True when CDbl would succeed (IsNumeric).
bool IsNumeric(const Variant& v);
// True when CDate would succeed (IsDate).
bool IsDate(const Variant& v);

}  // namespace hv
