/*
 * Checks gzip packing and CSV parsing through small inputs, with good data compared in full and
 * broken data expected to give an error. Both parsers return a result that is tested before its
 * value is used.
 */
#include <gtest/gtest.h>

#include "engine/io/csv.h"
#include "engine/io/gzip.h"

namespace dravik {
namespace {

TEST(GzipTest, RoundTripsAndJoinsMembers) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "row " + std::to_string(i) + ",";
  auto packed = GzipCompress(AsBytes(text));
  // A gzip member has a 10-byte header and an 8-byte trailer, so real content must take more than
  // 18 bytes. The next two checks are the format's magic bytes.
  ASSERT_GT(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1F);
  EXPECT_EQ(packed[1], 0x8B);
  EXPECT_LT(packed.size(), text.size() / 2);
  auto unpacked = GzipDecompress(packed);
  ASSERT_TRUE(unpacked) << unpacked.Error();
  EXPECT_EQ(ToText(*unpacked), text);

  auto empty = GzipDecompress(GzipCompress({}));
  ASSERT_TRUE(empty) << empty.Error();
  EXPECT_TRUE(empty->empty());

  auto two = GzipCompress(AsBytes("ab"));
  auto more = GzipCompress(AsBytes("cd"));
  // Two gzip members placed end to end form a valid stream and unpack to their joined contents.
  two.insert(two.end(), more.begin(), more.end());
  EXPECT_EQ(ToText(GzipDecompress(two).Value()), "abcd");
}

TEST(GzipTest, RejectsCorruptTruncatedAndOversizedStreams) {
  auto packed = GzipCompress(AsBytes(std::string(100000, 'z')));
  EXPECT_FALSE(GzipDecompress(AsBytes("plain text, not gzip at all")));

  Bytes truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
  EXPECT_FALSE(GzipDecompress(truncated));

  Bytes badCrc = packed;
  // The trailer is 4 bytes of checksum and then 4 of length, so the sixth byte from the end lies
  // in the checksum.
  badCrc[badCrc.size() - 6] ^= 0xFF;
  EXPECT_FALSE(GzipDecompress(badCrc));

  Bytes trailing = packed;
  trailing.push_back(0);
  EXPECT_FALSE(GzipDecompress(trailing));

  // 100 kB of one letter packs into a few hundred bytes: a small bomb.
  auto bomb = GzipDecompress(packed, 10000);
  ASSERT_FALSE(bomb);
  EXPECT_NE(bomb.Error().find("limit"), std::string::npos) << bomb.Error();
  // The limit is inclusive: exactly 100000 bytes still unpack.
  EXPECT_TRUE(GzipDecompress(packed, 100000));
}

TEST(CsvTest, ReadsQuotesLineEndsAndMark) {
  // Covers a byte order mark, mixed line ends, a comma, doubled quotes and a line break inside
  // quotes, empty fields with and without quotes, and a last row with no line end.
  auto table = ParseCsv(
      "\xEF\xBB\xBF"
      "key,en,de\r\n"
      "HELLO,\"Hello, you\",Hallo\r\n"
      "QUOTE,\"She said \"\"go\"\"\",\"Zwei\r\nZeilen\"\n"
      "EMPTY,,\"\"\n"
      "LAST,x,y");
  ASSERT_TRUE(table) << table.Error();
  CsvTable expected = {{"key", "en", "de"},
                       {"HELLO", "Hello, you", "Hallo"},
                       {"QUOTE", "She said \"go\"", "Zwei\r\nZeilen"},
                       {"EMPTY", "", ""},
                       {"LAST", "x", "y"}};
  EXPECT_EQ(*table, expected);
  // A final line end adds no empty row.
  EXPECT_EQ(ParseCsv("a,b\n").Value(), (CsvTable{{"a", "b"}}));
  EXPECT_TRUE(ParseCsv("").Value().empty());
}

TEST(CsvTest, ReportsBrokenQuotesWithTheirLine) {
  auto open = ParseCsv("a,b\nc,\"never closed\n");
  ASSERT_FALSE(open);
  // The error gives the line where the quote opened, not the one where the text ran out.
  EXPECT_NE(open.Error().find("line 2"), std::string::npos) << open.Error();
  EXPECT_FALSE(ParseCsv("a,\"b\"c\n"));
}

}  // namespace
}  // namespace dravik
