// Text helpers: ASCII case, trimming, Windows-1252 decoding, and numbers
// written and read the way the program always writes them (C locale).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hv {

std::string lowerAscii(std::string_view s);
std::string upperAscii(std::string_view s);
bool iequals(std::string_view a, std::string_view b);  // ASCII case ignored
bool istartsWith(std::string_view s, std::string_view prefix);
std::string_view trimView(std::string_view s);  // blanks, tabs, CR and LF
// Characters start..start+length-1 of a text, start counted from 1, clipped
// to the text (empty when start is 0 or past the end): Mid$.
std::string_view midChars(std::string_view s, size_t start, size_t length);
// The last length characters, or the whole text when shorter: Right$.
std::string_view rightChars(std::string_view s, size_t length);
std::string trim(std::string_view s);

// Decodes Windows-1252 bytes (the data products' text) into UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// Appends the UTF-8 bytes of one code point (U+FFFD for a surrogate or a
// value beyond U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);
// Decodes the code point at s[i] and moves i past it; a malformed sequence
// gives U+FFFD and moves one byte. i must be below s.size().
char32_t nextCodePoint(std::string_view s, size_t& i);

// The carriage return and line feed the program's own text files use.
inline constexpr const char* kNewLine = "\r\n";

// General number format: the shortest form with up to 15 significant digits
// (7 for a single), no trailing zeros, no point for a whole number, an
// exponent written E+nn / E-nn where the magnitude calls for it.
std::string formatGeneral(double v);
std::string formatGeneralSingle(float v);
// The same texts appended to out, or written at out and the end returned
// (for callers that write millions).
void appendGeneral(std::string& out, double v);
void appendGeneralSingle(std::string& out, float v);
inline constexpr size_t kMaxNumberText = 48;  // the longest a number's text gets
char* writeGeneral(char* out, double v);
char* writeGeneralSingle(char* out, float v);

// Reads a whole text as a number (surrounding blanks allowed), as the
// conversions CDbl and CLng do; nullopt when the text is no number.
std::optional<double> parseNumber(std::string_view s);
// The leading number of a text, else 0 (Val): blanks inside are skipped,
// "&H" and "&O" prefixes read hexadecimal and octal. A number whose exponent
// takes it beyond the range of a double ("1E400") comes back as an infinity,
// which every conversion to a stored number refuses with error 6.
double val(std::string_view s);
// The value of a text's leading decimal number: blanks before it skipped, an
// optional sign, digits and one period as the decimal separator, read up to
// the first character that cannot continue it ("65280abc" is 65280, "1.5e3"
// is 1.5); a text without one ("&H1", "True", "") reads 0. Never raises.
double leadingDecimalNumber(std::string_view s);

}  // namespace hv
