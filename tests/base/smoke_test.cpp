/*
 * Checks one date text and one tie, 2.5 going to the even 2.
 */
#include <gtest/gtest.h>

#include "base/dates.h"
#include "base/variant.h"

namespace hv {
TEST(Smoke, DateFormat) { EXPECT_EQ(formatDate(dateSerial(2024, 1, 5)), "05-Jan-2024"); }
TEST(Smoke, CIntHalfEven) { EXPECT_EQ(CInt(Variant(2.5)), 2); }
}  // namespace hv
