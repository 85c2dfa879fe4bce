// Arbitrary bytes as a user-defined ASCII price file. The first 4 bytes
// choose the definition (column kinds, delimiter, start row, date and time
// formats), the next 4 the request (as for every reader), the rest is the
// file. The listing's first and last dates are taken of the same file, and
// the bytes are also read as a definitions file and as a date text.
#include <string>
#include <string_view>

#include "base/date_recognition.h"
#include "reader_fuzz_support.h"
#include "readers/ascii_definitions.h"
#include "readers/ascii_start_end_dates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  uint8_t d[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < size; ++i) d[i] = data[i];
  const size_t skip = size < 4 ? size : 4;

  hv::ASCIIType def;
  def[hv::adf::Extension] = "txt";
  def[hv::adf::Folder] = hv::fuzz::folder();
  def[hv::adf::IncludeSubFolders] = "0";
  uint32_t kinds = static_cast<uint32_t>(d[0]) * 2654435761u + d[3];
  for (int c = 0; c < 10; ++c, kinds /= 9) def[hv::adf::Column1 + c] = std::to_string(kinds % 9);  // 8: unknown
  def[hv::adf::Delimiter] = std::to_string(d[1] & 3);
  def[hv::adf::DelimitersAsOne] = std::to_string((d[1] >> 2) & 1);
  def[hv::adf::StartRow] = std::to_string(((d[1] >> 3) & 7) + 1);
  def[hv::adf::DateFormat] = std::to_string(d[2] % 11);
  def[hv::adf::TimeFormat] = std::to_string((d[2] >> 4) % 3);
  hv::asciiTypeTable().definitions = {def};

  hv::fuzz::run(data + skip, size - skip, "FUZZ.TXT", [](hv::LoadRequest& r, hv::PriceSeries& s, bool progress) {
    r[hv::lr::ListText2] = "0";
    hv::LoadFileASCII(r, s, progress);
  });
  hv::DateTime first, last;
  hv::GetASCIIStartEndDates(hv::fuzz::folder() + "FUZZ.TXT", 0, first, last);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const hv::ASCIIType& t : hv::parseASCIIDefinitions(bytes))
    if (hv::parseASCIIDefinitions(hv::formatASCIIDefinitions({t})) != std::vector<hv::ASCIIType>{t}) abort();
  (void)hv::recogniseDate(bytes.substr(0, 80));
  return 0;
}
