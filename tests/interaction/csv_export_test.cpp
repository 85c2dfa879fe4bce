// The chart's CSV export: the file's exact text, its name, the scrolled-back
// chart and a failure part-way.
#include "interaction/csv_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <random>
#include <sstream>

#include "base/nondecimal.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "interaction_fixture.h"
#include "readers/fixture_writer.h"
#include "signals/signal_engine.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Splits at CR LF. A closing line end adds no empty item, and a last line without one gets a
// marker, so that a comparison with a proper line fails.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      out.push_back(text.substr(from) + "<no line end>");
      break;
    }
    out.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return out;
}

// Three bars whose every exported field is set by hand.
ChartDocument smallChart() {
  // Bars count from 1, so item 0 of each price array is a filler that is never exported. With the
  // divisor 100, an open of 10050 is written as 100.5.
  ChartDocument doc;
  doc.ppv = PPV(125);
  doc.ppv[ppv::PriceDivisor] = int32_t{100};
  doc.ppv[ppv::NonDecimal] = Variant("0");
  PriceSeries& s = doc.series;
  s.resize(3);
  s.dates = {0, dateSerial(2024, 1, 5), dateSerial(2024, 1, 8) + timeSerial(15, 4, 5),
             dateSerial(2024, 12, 31) + timeSerial(0, 30, 0)};
  s.open = {0, 10050, 10100, 9975};
  s.high = {0, 10200, 10150, 10000};
  s.low = {0, 10000, 9900, 9800};
  s.close = {0, 10125, 9950, 9990};
  // The third volume is the largest signed 32-bit number, which has to come out in full.
  s.volume = {0, 1200, 0, 2147483647};
  IndicatorSeries& ind = doc.indicators;
  // Fractals judged on two bars only: the third has none.
  ind.FracUp = {0, 0, 1};
  ind.FracDn = {0, 1, 0};
  ind.Lips = std::vector<float>(12, 0.0f);
  ind.Teeth = std::vector<float>(12, 0.0f);
  ind.Jaw = std::vector<float>(12, 0.0f);
  ind.Lips[2] = 10037.5f;
  ind.Teeth[3] = 9999.25f;
  ind.AO = {0, 0, 12.5f, -3.0f};
  // A third over the divisor 100 shows the rounding of a single: 0.003333333.
  ind.AC = {0, 0, 0, 1.0f / 3.0f};
  ind.AligUp = std::vector<float>(12, 0.0f);
  ind.AligDn = std::vector<float>(12, 0.0f);
  ind.AligUp[1] = 250.0f;
  doc.signalTable.recreate(3);
  SignalTable& t = doc.signalTable;
  // The signal table is addressed by column first and bar second; 10101 for bar 2 becomes 101.01
  // in that bar's row.
  t(sigcol::FPlusFill, 2) = 10101;
  t(sigcol::ZonePlusEntry, 2) = 10150;
  t(sigcol::ACMinusFill, 3) = 9900;
  t(sigcol::LongExit, 3) = 9800;
  t(sigcol::ShortExit, 1) = 10200;
  t(sigcol::FPlus, 1) = 99999;  // an entry stop: not exported
  return doc;
}

// Fixes the file down to its line ends. A date at midnight is written without a time, and a signal
// that is not set is written as 0.
TEST(CsvExport, ASmallChartGivesTheExpectedFile) {
  test::TempFolder dir;
  const std::string path = dir.path() + "acme.csv";
  writeExportFile(smallChart(), path);
  const std::string expected =
      std::string(kExportHeader) +
      "\r\n"
      "1/5/2024,100.5,102,100,101.25,1200,0,1,0,0,0,0,0,2.5,0,0,0,0,0,0,0,0,0,0,0,0,102\r\n"
      "1/8/2024 3:04:05 PM,101,101.5,99,99.5,0,1,0,100.375,0,0,0.125,0,0,0,101.01,0,0,0,101.5,0,0,0,0,0,0,0\r\n"
      "12/31/2024 12:30:00 AM,99.75,100,98,99.9,2147483647,0,0,0,99.9925,0,-0.03,0.003333333,0,0,0,0,0,0,0,0,0,0,99,0,"
      "98,0\r\n";
  EXPECT_EQ(readWholeFile(path), expected);
  // 26 commas make 27 fields in the header and in each row.
  for (const std::string& l : lines(expected)) EXPECT_EQ(std::count(l.begin(), l.end(), ','), 26) << l;
}

TEST(CsvExport, FractionalPricesFollowTheChartsDenominator) {
  ChartDocument doc = smallChart();
  doc.ppv[ppv::NonDecimal] = Variant("32");
  std::string line;
  // The function appends to the string and leaves the line end to its caller.
  appendExportLine(line, doc, 1);
  // 100.5 = 100 16/32, 101.25 = 101 8/32; signals without a price stay 0.
  EXPECT_EQ(line, "1/5/2024,100^16,102^00,100^00,101^08,1200,0,1,0^00,0^00,0^00,0,0,2.5,0,0^00,0^00,0^00,0^00,"
                  "0^00,0^00,0^00,0^00,0^00,0^00,0^00,102^00");
}

TEST(CsvExport, PricesAreThePriceTextOfTheChart) {
  ChartDocument doc = smallChart();
  // The fixed seed gives the same draws on each run, so a failure can be repeated.
  std::mt19937 random(11);
  std::uniform_int_distribution<int32_t> any(-5, 2147483647);
  // 7 is the one divisor here that is not a power of ten, so its quotients seldom end within a few
  // decimals.
  for (int32_t divisor : {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 7}) {
    for (const char* denominator : {"0", "8"}) {
      doc.ppv[ppv::PriceDivisor] = divisor;
      doc.ppv[ppv::NonDecimal] = Variant(denominator);
      for (int i = 0; i < 2000; ++i) {
        // The first eight rounds take fixed edge values, among them zero, negatives and the
        // largest 32-bit number; the rest are random.
        const int32_t p = i < 8 ? std::vector<int32_t>{0, -1, 1, 5, 10, 100, 2147483647, -7}[i] : any(random);
        doc.series.open[1] = p;
        std::string line;
        appendExportLine(line, doc, 1);
        // The open price is the second field, the text between the first and second commas.
        const size_t from = line.find(',') + 1;
        ASSERT_EQ(line.substr(from, line.find(',', from) - from), FormatNonDecimalPrice(doc.ppv, Variant(p)))
            << p << " / " << divisor << " " << denominator;
      }
    }
  }
}

// The alligator lines are written as prices and AO, AC and the alligator
// series as singles over item 15: the same texts as the price text and the
// single's general format, over random values of every size.
TEST(CsvExport, IndicatorFieldsAreThePriceAndSingleTexts) {
  ChartDocument doc = smallChart();
  // A xorshift generator must start from a non-zero number, since zero would only ever produce
  // zero.
  uint32_t x = 2463534242u;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  // Fields count from 1. For the last field no comma is found, and the huge length that results
  // makes substr run to the end of the line.
  auto field = [](const std::string& line, int n) {
    size_t from = 0;
    for (int i = 1; i < n; ++i) from = line.find(',', from) + 1;
    return line.substr(from, line.find(',', from) - from);
  };
  for (int32_t divisor : {1, 100, 10000, 7}) {
    for (const char* denominator : {"0", "8"}) {
      doc.ppv[ppv::PriceDivisor] = divisor;
      doc.ppv[ppv::NonDecimal] = Variant(denominator);
      // The exponent field is drawn from 97 to 167, which less the bias of 127 gives -30 to 40. No
      // draw is therefore zero, infinite or not a number.
      for (int i = 0; i < 3000; ++i) {
        // Singles from 2^-30 to 2^40, either sign.
        const uint32_t bits = (next() & 0x807FFFFFu) | ((97u + next() % 71u) << 23);
        float v;
        // Copying the bytes reinterprets the bits as a float without breaking the aliasing rules,
        // as a pointer cast would.
        std::memcpy(&v, &bits, sizeof v);
        doc.indicators.Lips[1] = v;
        doc.indicators.AO[1] = v;
        std::string line;
        appendExportLine(line, doc, 1);
        // Field 9 is the Lips line, written as a price; field 12 below is AO, divided in double
        // and then narrowed to a single.
        ASSERT_EQ(field(line, 9), FormatNonDecimalPrice(v, divisor, std::atof(denominator))) << v << " / " << divisor;
        const auto single = static_cast<float>(static_cast<double>(v) / divisor);
        ASSERT_EQ(field(line, 12), single == 0 ? "0" : formatGeneralSingle(single)) << v << " / " << divisor;
      }
    }
  }
}

// Only the last four characters are looked at, after outer blanks are trimmed: "me.c" holds a
// point and the name stays, while "data" holds none, so acme.data gets .csv as well.
TEST(CsvExport, NameGetsCsvOnlyWithoutAPointInItsLastFourCharacters) {
  struct Case {
    const char* chosen;
    const char* written;
    bool appended;
  } cases[] = {{"/tmp/acme", "/tmp/acme.csv", true},
               {"  /tmp/acme.txt  ", "/tmp/acme.txt", false},
               {"/tmp/acme.CSV", "/tmp/acme.CSV", false},
               {"/tmp/acme.c", "/tmp/acme.c", false},
               {"/tmp/a.b/acme", "/tmp/a.b/acme.csv", true},
               {"/tmp/acme.data", "/tmp/acme.data.csv", true}};
  for (const Case& c : cases) {
    bool appended = false;
    EXPECT_EQ(exportFileName(c.chosen, &appended), c.written) << c.chosen;
    EXPECT_EQ(appended, c.appended) << c.chosen;
  }
}

TEST(CsvExport, DateTextIsTheProgramsDateText) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> any(-600000.0, 2900000.0);
  // Dates are day numbers with the time as a fraction. 45296.999994 lies about half a second
  // before midnight and 45296.0000058 about half a second after, where rounding to seconds may
  // change the day or drop the time. The negative values fall before day zero.
  std::vector<double> dates = {0.0, 1.0, -1.5, 45296.999994, 45296.5, 45296.0000058, -0.25, 2958465.99999};
  for (int i = 0; i < 20000; ++i) dates.push_back(any(random));
  // Whole days plus i seconds, from 0:00:00 to 0:33:19, give times that sit on a second up to
  // floating-point error.
  for (int i = 0; i < 2000; ++i) dates.push_back(std::floor(any(random)) + (i % 86400) / 86400.0);
  for (double d : dates) {
    std::string fast;
    appendExportDate(fast, d);
    // Seventeen digits are enough to identify the failing double exactly.
    ASSERT_EQ(fast, CStr(Variant::fromDate(d))) << std::setprecision(17) << d;
  }
}

class ScrolledBackExport : public test::InteractionFixture {
 protected:
  // Installing an engine hands back the one it replaces. TearDown puts that one back, so tests
  // that run later in the same process do not keep this engine.
  void SetUp() override { old_ = installSignalEngine(Sys_OV_CalcTrades); }
  void TearDown() override { installSignalEngine(std::move(old_)); }
  test::ScopedSettings settings;
  test::TempFolder dir;

 private:
  SignalEngine old_;
};

TEST_F(ScrolledBackExport, EveryRowHoldsComputedSignalsAndTheChartStaysAsShown) {
  // Scrolled back, the signals computed anew (as a new tick size leaves
  // them): the rows past the bars shown are not computed.
  open(300, 101, 150);
  doc.signalTable.recreate(300);
  doc.Sys_OV_CalcTradesforNewZoom();
  // These two checks secure the starting point: had row 300 been computed already, the check after
  // prepareExport would prove nothing.
  ASSERT_TRUE(doc.signalTable.rowComputed(150));
  ASSERT_FALSE(doc.signalTable.rowComputed(300));
  // Copied before the export is prepared, to show that computing the remaining rows leaves the
  // fractals of the shown bars alone.
  const std::vector<int32_t> fracUp = doc.indicators.FracUp;
  prepareExport(doc);
  EXPECT_TRUE(doc.signalTable.rowComputed(300));
  EXPECT_EQ(doc.lastVisibleBar(), 150);
  EXPECT_EQ(doc.indicators.FracUp, fracUp);

  // The same rows as a chart scrolled to its end computes (the fractals of
  // the shown bars aside, which are judged on the bars shown).
  ChartDocument whole;
  {
    // The request and the 300 walk bars have to match those of the fixture's open, or the two
    // charts would differ for reasons unrelated to scrolling.
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = "KR";
    r[lr::SecurityName] = "Acme";
    r[lr::Symbol] = "ACM";
    r[lr::PriceDivisor] = int32_t{10000};
    r[lr::Period] = "d";
    ASSERT_TRUE(whole.InitChartData(r, test::walkBars(300)));
    whole.ppv[ppv::LastVisibleBar] = int32_t{300};
    whole.Launch_NewZoomSelection();
  }
  const std::string path = dir.path() + "acme.csv";
  writeExportFile(doc, path);
  const std::vector<std::string> got = lines(readWholeFile(path));
  // The header is item 0, so got[i] is the row of bar i.
  ASSERT_EQ(got.size(), 301u);
  // Bar 151, the first one past the shown bars, is left out of the comparison.
  for (int i = 152; i <= 300; ++i) {
    std::string line;
    appendExportLine(line, whole, i);
    // Fields 7 and 8 (fractals) are 0 past the bars shown.
    std::vector<std::string> a, b;
    std::stringstream sa(got[static_cast<size_t>(i)]), sb(line);
    for (std::string f; std::getline(sa, f, ',');) a.push_back(f);
    for (std::string f; std::getline(sb, f, ',');) b.push_back(f);
    ASSERT_EQ(a.size(), 27u);
    EXPECT_EQ(a[6], "0");
    EXPECT_EQ(a[7], "0");
    // With the fractals checked above, taking over the other chart's two values lets one
    // comparison cover the remaining 25 fields.
    a[6] = b[6];
    a[7] = b[7];
    EXPECT_EQ(a, b) << "bar " << i;
  }
}

TEST_F(ScrolledBackExport, AFailurePartWayKeepsTheUsersFile) {
  open(50, 1, 50);
  const std::string path = dir.path() + "acme.csv";
  // The file must exist beforehand, so that the test can tell an untouched file from a replaced
  // one.
  replaceFileContents(path, "the user's own data\r\n");
  doc.series.dates[30] = 1e12;  // no date: the line cannot be written
  EXPECT_THROW(writeExportFile(doc, path), RuntimeError);
  EXPECT_EQ(readWholeFile(path), "the user's own data\r\n");
  size_t files = 0;
  // Each regular file adds one, so a leftover beside acme.csv would raise the count to 2.
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u) << "the work file is removed";
  // A folder that is not there: nothing is made.
  EXPECT_THROW(writeExportFile(doc, dir.path() + "missing/acme.csv"), RuntimeError);
}

}  // namespace
}  // namespace hv
