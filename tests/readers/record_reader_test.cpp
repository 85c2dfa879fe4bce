/*
 * Checks reads at given offsets through a RecordReader made from bytes in memory or from an opened
 * file. A read outside the data must throw a RuntimeError with the matching number, which the
 * tests catch and compare. The last test shortens a file while the reader still has it open.
 */
#include "readers/record_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "base/runtime_error.h"
#include "fixture_writer.h"

namespace hv {
namespace {

using test::ByteWriter;

TEST(RecordReader, ReadsLittleEndianValuesAndRefusesReadsPastTheEnd) {
  ByteWriter w;
  w.i16(-2).i32(-123456789).f32(12.345f).raw("xy");
  const RecordReader file(w.bytes());
  EXPECT_EQ(file.size(), 12);
  EXPECT_EQ(file.i16(0), -2);
  EXPECT_EQ(file.i32(2), -123456789);
  EXPECT_EQ(file.f32(6), 12.345f);
  EXPECT_EQ(file.bytes(10, 2), "xy");
  // Twelve bytes hold two whole records of 5. A start at the end, or a record length of 0, gives
  // none.
  EXPECT_EQ(file.wholeRecords(0, 5), 2);
  EXPECT_EQ(file.wholeRecords(12, 1), 0);
  EXPECT_EQ(file.wholeRecords(2, 0), 0);
  // The i16 at 11 needs bytes 11 and 12, but 11 is the last. For INT64_MAX - 1, offset plus 4
  // overflows, so the bounds check must not rest on that sum.
  for (auto read : std::initializer_list<std::function<void()>>{
           [&] { file.i16(11); }, [&] { file.i32(9); }, [&] { file.f32(-1); }, [&] { file.bytes(12, 1); },
           [&] { file.i32(INT64_MAX - 1); }}) {
    try {
      read();
      ADD_FAILURE() << "read past the end";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::InputPastEnd);
    }
  }
}

TEST(RecordReader, OpeningAMissingFileOrAFolderIsFileNotFound) {
  test::TempFolder dir;
  for (const std::string& path : {dir.path() + "none.pro", dir.path()}) {
    try {
      RecordReader::open(path);
      ADD_FAILURE() << path;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::FileNotFound) << path;
    }
  }
  dir.write("f.pro", "abc");
  EXPECT_EQ(RecordReader::open(dir.path() + "f.pro").readAll(), "abc");
}

TEST(RecordReader, ReadsAcrossItsWindowAndNoticesAFileThatShrank) {
  test::TempFolder dir;
  ByteWriter w;
  for (int32_t i = 0; i < 50000; ++i) w.i32(i);  // 200,000 bytes: several windows
  dir.write("big.pro", w.bytes());
  const RecordReader file = RecordReader::open(dir.path() + "big.pro");
  EXPECT_EQ(file.size(), 200000);
  for (int32_t i : {0, 16383, 16384, 49999, 3, 40000, 1})
    EXPECT_EQ(file.i32(4 * static_cast<int64_t>(i)), i) << i;
  // Byte 65535 is the top byte of 16383 and byte 65536 the low byte of 16384; both are 0.
  EXPECT_EQ(file.i16(65535), 0) << "a value across a window's end";
  EXPECT_EQ(file.readAll(), w.bytes());

  ::truncate((dir.path() + "big.pro").c_str(), 1000);
  EXPECT_EQ(file.i32(400), 100) << "bytes still there read as before";
  try {
    // 150000 is still below the 200,000 bytes measured at opening, so a check against that size
    // alone would let it pass.
    file.i32(150000);
    ADD_FAILURE() << "read beyond the shrunken end";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::InputPastEnd);
  }
}

}  // namespace
}  // namespace hv
