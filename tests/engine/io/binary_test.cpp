/*
 * Checks that BinaryReader gives back what BinaryWriter wrote and that bad input ends in an error
 * state. The stream carries no type marks, so reads must follow the writes in the same order. The
 * first failed read makes the reader fail for good, and reads after it give zero, so a caller can
 * check Ok() once at the end.
 */
#include "engine/io/binary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dravik {
namespace {

TEST(BinaryTest, RoundTripsEveryTypeLittleEndian) {
  BinaryWriter w;
  w.WriteInt8(-5);
  w.WriteUInt16(0xBEEF);
  w.WriteInt32(-123456789);
  w.WriteUInt32(0xDEADBEEF);
  w.WriteInt64(std::numeric_limits<int64_t>::min());
  w.WriteUInt64(0x0102030405060708ull);
  w.WriteFloat(-1.5f);
  w.WriteDouble(std::numeric_limits<double>::infinity());
  w.WriteBool(true);
  w.WriteString("Grüße, 世界");
  w.WriteString(std::string(300, 'x'));  // a two-byte count
  w.WriteBytes(AsBytes("raw"));

  // Little-endian on the wire, whatever the host.
  EXPECT_EQ(w.Data()[1], 0xEF);
  // Byte 0 is the int8, so 0xBEEF fills bytes 1 and 2 with its low byte first.
  EXPECT_EQ(w.Data()[2], 0xBE);

  BinaryReader r(w.Data());
  EXPECT_EQ(r.ReadInt8(), -5);
  EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
  EXPECT_EQ(r.ReadInt32(), -123456789);
  EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEF);
  EXPECT_EQ(r.ReadInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(r.ReadUInt64(), 0x0102030405060708ull);
  EXPECT_EQ(r.ReadFloat(), -1.5f);
  EXPECT_TRUE(std::isinf(r.ReadDouble()));
  EXPECT_TRUE(r.ReadBool());
  EXPECT_EQ(r.ReadString(), "Grüße, 世界");
  EXPECT_EQ(r.ReadString(), std::string(300, 'x'));
  // WriteBytes stores no count, so the reader has to know the length.
  EXPECT_EQ(ToText(r.ReadBytes(3)), "raw");
  EXPECT_TRUE(r.Ok()) << r.Error();
  EXPECT_TRUE(r.AtEnd());
}

// Each byte carries 7 bits, lowest group first, and its top bit says that more follow. For 300 the
// low bits are 0x2C, written as 0xAC, and 300 >> 7 leaves 0x02.
TEST(BinaryTest, SevenBitCountsMatchTheCommonEncoding) {
  struct Case {
    uint32_t value;
    Bytes bytes;
  } cases[] = {{0, {0x00}},
               {127, {0x7F}},
               {128, {0x80, 0x01}},
               {300, {0xAC, 0x02}},
               {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}}};
  for (const auto& c : cases) {
    BinaryWriter w;
    w.Write7BitCount(c.value);
    EXPECT_EQ(w.Data(), c.bytes) << c.value;
    BinaryReader r(c.bytes);
    EXPECT_EQ(r.Read7BitCount(), c.value);
    EXPECT_TRUE(r.Ok());
  }
}

TEST(BinaryTest, ShortOrHostileInputFailsCleanly) {
  const Bytes truncated = {0x01, 0x02, 0x03};
  BinaryReader a(truncated);
  EXPECT_EQ(a.ReadInt32(), 0);
  EXPECT_FALSE(a.Ok());
  EXPECT_NE(a.Error().find("int32"), std::string::npos) << a.Error();
  EXPECT_EQ(a.ReadUInt8(), 0) << "a failed reader stays failed";
  // The failed read consumed nothing, even though three bytes were there.
  EXPECT_EQ(a.Position(), 0u);

  // A string that claims 2^31 bytes.
  const Bytes huge = {0x80, 0x80, 0x80, 0x80, 0x08, 'a', 'b'};
  // The last count byte gives 8 << 28, which is 2^31, while two bytes remain.
  BinaryReader b(huge);
  EXPECT_EQ(b.ReadString(), "");
  EXPECT_FALSE(b.Ok());

  // A count that never ends, and one too wide for 32 bits.
  const Bytes endless = {0xFF, 0xFF, 0xFF};
  BinaryReader c(endless);
  c.Read7BitCount();
  EXPECT_FALSE(c.Ok());
  // Four bytes supply 28 bits, so the fifth may add 4 at most (0x0F); 0x7F reaches past bit 31.
  const Bytes wide = {0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  BinaryReader d(wide);
  d.Read7BitCount();
  EXPECT_FALSE(d.Ok());

  BinaryReader e(ByteView{});
  EXPECT_TRUE(e.ReadBytes(0).empty());
  EXPECT_TRUE(e.Ok());
  e.ReadBytes(1);
  EXPECT_FALSE(e.Ok());
}

}  // namespace
}  // namespace dravik
