// The sample securities shipped in resources/Samples (CSI, Omega DataManager
// 3.5, TradeStation Link) list and load the way the Open dialog lists and
// loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/dates.h"
#include "data/catalog_fixture.h"
#include "data/folder_catalog.h"
#include "data/load_dispatcher.h"
#include "data/price_divisor.h"
#include "opendialog/load_options.h"
#include "opendialog/security_grid.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

using test::CatalogTest;

// Points into the resource folder given at build time, so the tests read the shipped files
// themselves and not copies.
std::string samplesFolder(const char* sub) {
  return (std::filesystem::path(HALVANE_RESOURCE_DIR) / "Samples" / sub).string();
}

// Follows one security through the whole path: the folder is listed into a table, row 1 becomes a
// grid row, that row and the options fill a load request, and the request loads the bars.
TEST_F(CatalogTest, ShippedCsiSampleListsAndLoadsItsDailyBars) {
  // Set before LoadDIR, since the listing's date cells are checked below.
  RetrieveDateRange() = true;
  std::string folder = samplesFolder("CSI");
  DirectoryTable table;
  LoadDIR(folder, table);
  ASSERT_EQ(table.ubound(), 1) << "one security in the CSI samples";
  EXPECT_EQ(table.at(1, dircol::Security), "Harbor Freight Lines");
  EXPECT_EQ(table.at(1, dircol::Format), "CSI");
  EXPECT_EQ(table.at(1, dircol::FileName), "F001.DTA");
  EXPECT_EQ(table.at(1, dircol::StartDate), formatDate(dateSerial(2017, 1, 3)));

  LoadOptions o;
  o.option = loadoption::AllData;
  o.compression = 2;  // daily
  LoadRequest r = makeLoadRequest();
  fillLoadRequest(r, gridRowFromListing(table, 1), o);
  EXPECT_EQ(CStr(r[lr::Symbol]), "HFL");
  EXPECT_EQ(CDbl(r[lr::ListText1]), 2) << "prices in cents";
  PriceSeries s;
  LoadFile(r, s, false);
  // Must hold before the bars are read. They are numbered from 1, so dates[1] is the first bar.
  ASSERT_EQ(s.numBars(), 2000);
  EXPECT_EQ(s.dates[1], dateSerial(2017, 1, 3));
  // 3342 cents times 10000 gives a stored close of 33420000.
  EXPECT_EQ(s.close[1], 3342 * 10000) << "33.42: cents, 10000 to the stored unit";
  EXPECT_EQ(s.volume[1], 2010201);
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

// Loads the security in row 1 of the listing with all its data. The caller's request is filled in
// place, so its fields can still be read after the load.
PriceSeries loadRow(const DirectoryTable& table, LoadRequest& r) {
  LoadOptions o;
  o.option = loadoption::AllData;
  o.compression = 2;  // daily
  fillLoadRequest(r, gridRowFromListing(table, 1), o);
  PriceSeries s;
  LoadFile(r, s, false);
  return s;
}

TEST_F(CatalogTest, ShippedOmegaSampleListsAndLoadsItsDailyBars) {
  // Saved before LoadDIR; the listing is then expected to show the format as OD35.
  SaveSetting("File", "ODM Version", "35");
  RetrieveDateRange() = true;
  std::string folder = samplesFolder("Omega");
  DirectoryTable table;
  LoadDIR(folder, table);
  ASSERT_EQ(table.ubound(), 1) << "one security in the Omega samples";
  EXPECT_EQ(table.at(1, dircol::Security), "Northgate Mining");
  EXPECT_EQ(table.at(1, dircol::Format), "OD35");
  EXPECT_EQ(table.at(1, dircol::FileName), "A0000001.ORD");
  EXPECT_EQ(table.at(1, dircol::StartDate), formatDate(dateSerial(2018, 1, 2)));

  LoadRequest r = makeLoadRequest();
  PriceSeries s = loadRow(table, r);
  ASSERT_EQ(s.numBars(), 1500);
  EXPECT_EQ(s.dates[1], dateSerial(2018, 1, 2));
  // The last bar must fall on the end date shown in the listing, which ties the listing's date
  // range to the bars actually loaded.
  EXPECT_EQ(formatDate(s.dates[1500]), table.at(1, dircol::EndDate));
  // Needs the request that loadRow filled, and the divisor is read back from that same request.
  ApplyPriceDivisor(r, s);
  EXPECT_EQ(CDbl(r[lr::PriceDivisor]), 10000);
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(CatalogTest, ShippedTradeStationSampleListsAndLoadsItsMinuteBars) {
  RetrieveDateRange() = true;
  std::string folder = samplesFolder("TradeStation");
  DirectoryTable table;
  LoadDIR(folder, table);
  ASSERT_EQ(table.ubound(), 1) << "one security in the TradeStation samples";
  EXPECT_EQ(table.at(1, dircol::Symbol), "ORCL");
  EXPECT_EQ(table.at(1, dircol::Format), "TSL");
  // The same number as the bars loaded below: 9:30 to 15:59 is 390 minutes a day, and three days
  // from 9 to 11 September make 1170.
  EXPECT_EQ(table.at(1, dircol::E), "1170");
  EXPECT_EQ(table.at(1, dircol::StartDate), formatDate(dateSerial(2024, 9, 9)));
  EXPECT_EQ(table.at(1, dircol::EndDate), formatDate(dateSerial(2024, 9, 11)));

  LoadRequest r = makeLoadRequest();
  PriceSeries s = loadRow(table, r);
  // loadRow asks for compression 2 here as well, yet the minute bars come back one by one and are
  // not joined into three daily bars.
  ASSERT_EQ(s.numBars(), 1170);
  // Minute bars carry the time of day in the date value, so the first is the date plus 9:30.
  EXPECT_EQ(s.dates[1], dateSerial(2024, 9, 9) + timeSerial(9, 30, 0));
  EXPECT_EQ(s.dates[1170], dateSerial(2024, 9, 11) + timeSerial(15, 59, 0));
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace hv
