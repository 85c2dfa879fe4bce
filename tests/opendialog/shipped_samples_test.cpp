// The sample securities shipped in resources/Samples list and load the way
// the Open dialog lists and loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/dates.h"
#include "data/catalog_fixture.h"
#include "data/folder_catalog.h"
#include "data/load_dispatcher.h"
#include "opendialog/load_options.h"
#include "opendialog/security_grid.h"

namespace hv {
namespace {

using test::CatalogTest;

std::string samplesFolder(const char* sub) {
  return (std::filesystem::path(HALVANE_RESOURCE_DIR) / "Samples" / sub).string();
}

TEST_F(CatalogTest, ShippedCsiSampleListsAndLoadsItsDailyBars) {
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
  ASSERT_EQ(s.numBars(), 2000);
  EXPECT_EQ(s.dates[1], dateSerial(2017, 1, 3));
  EXPECT_EQ(s.close[1], 3342 * 10000) << "33.42: cents, 10000 to the stored unit";
  EXPECT_EQ(s.volume[1], 2010201);
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace hv
