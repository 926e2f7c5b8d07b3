/*
 * Checks the CSV export: csv_line turns one kept turn into a comma-separated row ending in CRLF,
 * and export_csv writes a header line and then the rows a Reader gives.
 */
#include "record/csv_export.h"

#include <gtest/gtest.h>

#include "record/keeper.h"
#include "record/tests/record_fixture.h"

namespace quemira::record {
namespace {

TEST(CsvExport, FieldsAreQuotedOnlyWhereNeededAndNamesAreValidUtf8) {
  // Each case pairs a picture name with the field expected for it: quoting only around commas,
  // quotes or newlines, bytes that cannot be read escaped with backslashes doubled, and a leading
  // =, - or @ prefixed with an apostrophe.
  const struct {
    std::string picture;
    std::string field;
  } cases[] = {
      {"/p/cat.jpg", "/p/cat.jpg"},
      {"/p/a,b.jpg", "\"/p/a,b.jpg\""},
      {"/p/say \"hi\".jpg", "\"/p/say \"\"hi\"\".jpg\""},
      {"/p/two\nlines.jpg", "\"/p/two\nlines.jpg\""},
      {"/p/\xe7\x8c\xab.jpg", "/p/\xe7\x8c\xab.jpg"},
      // Code page 936 for 编, and 编 with a byte cut off, which is neither.
      {"/p/\xb1\xe0.jpg", "/p/\xe7\xbc\x96.jpg"},
      {"/p/\xb1\xe0\xb1.jpg", "/p/\\xb1\\xe0\\xb1.jpg"},
      {"/p/a\\b.jpg", "/p/a\\\\b.jpg"},
      {"/p/\xff\\.jpg", "/p/\\xff\\\\.jpg"},
      // Names kept relative by an earlier game.
      {"=1+2.jpg", "'=1+2.jpg"},
      {"-x,y.jpg", "\"'-x,y.jpg\""},
      {"@me.jpg", "'@me.jpg"},
  };
  for (const auto& c : cases) {
    const KeptTurn turn{1'765'000'000'123, "/p/", c.picture, "C2", "B3",
                        Outcome::wrong,    700,   1200,      3,    4};
    // Only the picture field varies; the time's millisecond part 123 shows as .123.
    EXPECT_EQ(csv_line(turn),
              "2025-12-06T05:46:40.123Z,/p/," + c.field + ",C2,B3,wrong,700,1200,3,4\r\n");
  }
}

TEST(CsvExport, NoRecordGivesTheHeaderAlone) {
  const RecordFolder folder;
  Reader reader(folder.path());
  char* text = nullptr;
  std::size_t size = 0;
  // The text and size are settled only once the stream is closed, so they are read after fclose.
  std::FILE* out = open_memstream(&text, &size);
  EXPECT_TRUE(export_csv(reader, out));
  std::fclose(out);
  EXPECT_EQ(std::string(text, size),
            "time,folder,picture,answer,guess,result,look_ms,answer_ms,rows,columns\r\n");
  std::free(text);
}

}  // namespace
}  // namespace quemira::record
