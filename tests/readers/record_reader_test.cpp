#include "readers/record_reader.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(file.wholeRecords(0, 5), 2);
  EXPECT_EQ(file.wholeRecords(12, 1), 0);
  EXPECT_EQ(file.wholeRecords(2, 0), 0);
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
  EXPECT_EQ(RecordReader::open(dir.path() + "f.pro").all(), "abc");
}

}  // namespace
}  // namespace hv
