// The resource archive: lookup rules, fetching into streams and buffers, and refusing damaged
// files. Archives are made both with the writer and byte by byte.
#include "archive.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "level.h"
#include "replay.h"
#include "scd_writer.h"

namespace helixtrek {
namespace {

using tools::ArchiveEntry;
using Bytes = std::vector<uint8_t>;

// The text's bytes without a terminating zero, so B("abc") has size 3, and the offsets and sizes
// in the tests can be counted off the literals.
Bytes B(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

struct MissingResource : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The missing-resource handler and the opened archive are shared by the whole process. Each test
// therefore runs with a handler that throws, which lets a failed fetch be examined here, and
// TearDown puts the earlier handler back and replaces the archive with an empty one so that
// nothing carries over to the next test.
class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ =
        SetMissingResourceHandler([](const std::string& text) { throw MissingResource(text); });
  }
  void TearDown() override {
    SetMissingResourceHandler(previous_);
    UseArchive({});
  }
  // Parses straight from memory, with no file on disk; "t.scd" is only the name passed for error
  // texts.
  static void Open(const Bytes& file) {
    UseArchive(ParseArchive(file.data(), file.size(), "t.scd"));
  }
  // An image laid out by hand: the entries' bytes, then the given directory records.
  static Bytes HandMade(const Bytes& data, const std::vector<Bytes>& records, uint16_t count) {
    // The data comes first, so a record's offset counts from the first byte of `data`. The count
    // is passed apart from the records and is not compared with them here.
    Bytes image = data;
    for (const Bytes& r : records) image.insert(image.end(), r.begin(), r.end());
    return tools::PackImage(image, count);
  }
  // Gives the text the handler received, or "(found)" when the fetch returned normally, which
  // matches no expected message and so makes the comparison fail readably. Other exceptions pass
  // through.
  static std::string MissingText(const std::function<void()>& fetch) {
    try {
      fetch();
    } catch (const MissingResource& e) {
      return e.what();
    }
    return "(found)";
  }
  MissingResourceHandler previous_;
};

TEST_F(ArchiveTest, RequestsFindStoredNamesWhateverTheirAsciiCase) {
  Open(tools::WriteArchive({{"Wall.BMP", B("wall bytes")}, {"level0", B("map")}}));
  ASSERT_EQ(OpenedArchive().directory[0].name, "wall.bmp");  // the writer stores lower case
  for (const char* request : {"wall.bmp", "WALL.BMP", "Wall.Bmp"}) {
    SCOPED_TRACE(request);
    EXPECT_EQ(FetchResourceBuffer(request), B("wall bytes"));
    MemoryStream s;
    FetchResourceStream(request, s);
    EXPECT_EQ(s.bytes, B("wall bytes"));
  }
  MemoryStream s;
  FetchResourceStream("LEVEL0", s);
  EXPECT_EQ(s.bytes, B("map"));
}

TEST_F(ArchiveTest, NameStoredWithCapitalIsNeverFoundAndTheBoxNamesTheRequest) {
  // Laid out by hand because WriteArchive would lower the name. The request is lowered before the
  // lookup but the stored name is compared as it stands, so even the exact spelling "Wall.bmp"
  // misses.
  Open(HandMade(B("abc"), {tools::DirectoryRecord("Wall.bmp", 0, 3)}, 1));
  EXPECT_EQ(MissingText([] { FetchResourceBuffer("Wall.bmp"); }), "No wall.bmp resource!");
  EXPECT_EQ(MissingText([] { FetchResourceBuffer("wall.bmp"); }), "No wall.bmp resource!");
  // The stream fetch shows the name as asked for; the buffer fetch in lower case.
  MemoryStream s;
  EXPECT_EQ(MissingText([&] { FetchResourceStream("Wall.bmp", s); }), "No Wall.bmp resource!");
}

TEST_F(ArchiveTest, FirstOfTwoEqualNamesWins) {
  Open(HandMade(B("firstsecond"),
                {tools::DirectoryRecord("dup", 0, 5), tools::DirectoryRecord("dup", 5, 6)}, 2));
  EXPECT_EQ(FetchResourceBuffer("dup"), B("first"));
  // The two names become equal only once the writer lowers them; it keeps both records, and the
  // one given first is found.
  Open(tools::WriteArchive({{"x.bmp", B("one")}, {"X.BMP", B("two")}}));
  EXPECT_EQ(FetchResourceBuffer("x.bmp"), B("one"));
}

TEST_F(ArchiveTest, EmptyArchiveOpensAndEveryFetchFails) {
  // A compressed image of no bytes with a count of 0 is a valid archive, unlike the bare two-byte
  // count refused among the damaged files below.
  Open(tools::PackImage({}, 0));
  EXPECT_TRUE(OpenedArchive().directory.empty());
  EXPECT_EQ(MissingText([] { FetchResourceBuffer("wall.bmp"); }), "No wall.bmp resource!");
  MemoryStream s;
  EXPECT_EQ(MissingText([&] { FetchResourceStream("level-1", s); }), "No level-1 resource!");
}

TEST_F(ArchiveTest, EntryOfSizeZeroGivesEmptyStreamAndBuffer) {
  // The empty entry stands between two others, so the fetch of "b" at the end also shows that a
  // size of zero does not upset the offset after it.
  Open(tools::WriteArchive({{"a", B("xyz")}, {"empty", {}}, {"b", B("q")}}));
  EXPECT_TRUE(FetchResourceBuffer("empty").empty());
  // Starts with old bytes and a position of 4, so a fetch that skipped its work for an empty entry
  // would be caught.
  MemoryStream s{B("old text"), 4};
  FetchResourceStream("empty", s);
  EXPECT_TRUE(s.bytes.empty());
  EXPECT_EQ(s.position, 0u);
  EXPECT_EQ(FetchResourceBuffer("b"), B("q"));
}

TEST_F(ArchiveTest, RefetchedStreamHoldsOnlyTheNewEntryFromItsStart) {
  Open(tools::WriteArchive({{"level0", B("a long first level text")}, {"level1", B("short")}}));
  MemoryStream s;
  FetchResourceStream("level0", s);
  // Position 9 lies beyond the five bytes of "short", and the first text is longer than the
  // second, so a position not reset or bytes left over would both show.
  s.position = 9;
  FetchResourceStream("level1", s);
  EXPECT_EQ(s.bytes, B("short"));
  EXPECT_EQ(s.position, 0u);
}

TEST_F(ArchiveTest, EntriesMayLieAnywhereInTheImage) {
  // Entries in reverse order and overlapping: offsets are taken as written.
  Open(HandMade(B("0123456789"),
                {tools::DirectoryRecord("tail", 6, 4), tools::DirectoryRecord("mid", 3, 5),
                 tools::DirectoryRecord("whole", 0, 10)},
                3));
  // "mid" covers bytes 3 to 7 and "tail" 6 to 9, so they share bytes 6 and 7, and "whole" contains
  // both. Fetching one must not depend on the others or on directory order.
  EXPECT_EQ(FetchResourceBuffer("tail"), B("6789"));
  EXPECT_EQ(FetchResourceBuffer("mid"), B("34567"));
  EXPECT_EQ(FetchResourceBuffer("whole"), B("0123456789"));
}

TEST_F(ArchiveTest, ImagesOfAnySizeInflateWhole) {
  // The image is inflated a piece at a time; sizes either side of a piece, and a run of zeros
  // that packs far smaller than its image, must come back whole and no longer.
  constexpr size_t kPiece = 256 << 10, kRecord = kDirectoryRecordSize;
  struct Case {
    const char* what;
    size_t entrySize;
    bool zeros;
  };
  // The image is the entry plus one directory record, so the record's size is taken off to make
  // the image, not the entry, land on the boundary of 262144 bytes.
  const Case cases[] = {
      {"an empty entry", 0, false},
      {"an image one byte short of a piece", kPiece - 1 - kRecord, false},
      {"an image of exactly a piece", kPiece - kRecord, false},
      {"an image one byte past a piece", kPiece + 1 - kRecord, false},
      {"four megabytes of zeros", size_t{4} << 20, true},
  };
  for (const Case& c : cases) {
    Bytes entry(c.entrySize, 0);
    // A varied pattern that starts 0, 247, 238, so that a lost or doubled byte shifts what follows
    // and shows in the comparison.
    if (!c.zeros)
      for (size_t i = 0; i < entry.size(); ++i) entry[i] = static_cast<uint8_t>(i * 7919 >> 5);
    Open(tools::WriteArchive({{"big", entry}}));
    // Checks the length of the whole image, which would reveal surplus bytes after the directory
    // that the fetch of "big" alone would not.
    EXPECT_EQ(OpenedArchive().image.size(), c.entrySize + kRecord) << c.what;
    EXPECT_TRUE(FetchResourceBuffer("big") == entry) << c.what;
  }
}

struct DamageCase {
  const char* what;
  std::function<Bytes()> make;
  const char* message;  // a part of the error text
};

TEST_F(ArchiveTest, DamagedArchivesAreRefusedWithAMessageNamingFileAndFault) {
  const Bytes good = tools::WriteArchive({{"wall.bmp", Bytes(300, 7)}, {"level0", B("abc")}});
  // A file is a zlib stream followed by a two-byte entry count, low byte first, and each case
  // breaks one rule of that layout. Two records need 112 bytes, more than the 100 given for the
  // oversized directory. In the overflow case 2 + INT64_MAX does not fit in 64 signed bits, so a
  // bounds check that simply added the two could be fooled.
  const DamageCase cases[] = {
      {"empty file", [] { return Bytes(); }, "too short"},
      {"one byte", [] { return Bytes{1}; }, "too short"},
      {"only the count",
       [] {
         return Bytes{0, 0};
       },
       "compressed data ends"},
      {"stream cut short",
       [&] {
         // Half the file loses the count as well, so the right count of 2 is put back, leaving the
         // short stream as the only fault.
         Bytes b(good.begin(), good.begin() + good.size() / 2);
         b.push_back(2);
         b.push_back(0);
         return b;
       },
       "compressed data ends"},
      {"bad zlib header",
       [&] {
         Bytes b = good;
         b[0] ^= 0xFF;
         return b;
       },
       "damaged compressed data"},
      {"checksum wrong",
       [&] {
         Bytes b = good;
         b[b.size() - 3] ^= 0x55;  // last byte of the Adler-32 trailer
         return b;
       },
       "damaged compressed data"},
      {"directory larger than the image", [&] { return tools::PackImage(Bytes(100, 0), 2); },
       "does not fit"},
      {"count raised past the directory",
       [&] {
         Bytes b = good;
         // Raises the low byte of the count from 2 to 200. That many 56-byte records would take
         // 11200 bytes, while the image has 415: 303 of entries and 112 of directory.
         b[b.size() - 2] = 200;
         return b;
       },
       "does not fit"},
      {"negative offset",
       [&] { return HandMade(B("abc"), {tools::DirectoryRecord("a", -1, 2)}, 1); },
       "reaches outside"},
      {"negative size", [&] { return HandMade(B("abc"), {tools::DirectoryRecord("a", 0, -2)}, 1); },
       "reaches outside"},
      {"size past the end",
       [&] { return HandMade(B("abc"), {tools::DirectoryRecord("a", 2, 100)}, 1); },
       "reaches outside"},
      {"offset past the end",
       [&] { return HandMade(B("abc"), {tools::DirectoryRecord("a", 1000, 0)}, 1); },
       "reaches outside"},
      {"offset plus size overflows",
       [&] { return HandMade(B("abc"), {tools::DirectoryRecord("a", 2, INT64_MAX)}, 1); },
       "reaches outside"},
      {"name length above 39",
       [&] {
         Bytes r = tools::DirectoryRecord("a", 0, 1);
         // Byte 0 of a record is the name's length. The name field has room for 39 bytes, so 40
         // would run into the offset that follows.
         r[0] = 40;
         return HandMade(B("abc"), {r}, 1);
       },
       "at most 39"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = c.make();
    try {
      ParseArchive(file.data(), file.size(), "damaged.scd");
      // Reached only when parsing succeeds. An exception of another type is not caught below and
      // fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const ArchiveError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("damaged.scd"), std::string::npos) << text;
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
  }
}

TEST_F(ArchiveTest, WriterRefusesNamesThatDoNotFitARecord) {
  // Both sides of the limit: 40 characters are refused and 39 are accepted.
  EXPECT_THROW(tools::WriteArchive({{std::string(40, 'a'), {}}}), std::invalid_argument);
  EXPECT_NO_THROW(tools::WriteArchive({{std::string(39, 'a'), {}}}));
}

TEST_F(ArchiveTest, ArchiveMadeByHandWithAnotherCompressorReads) {
  // Deflated at level 1 by zlib directly, directory written byte by byte.
  Bytes image = B("hello");
  // The 56 bytes are a length byte, 39 for the name, then the offset from byte 40 and the size
  // from byte 48, eight bytes each with the low byte first. Those not set below stay zero.
  Bytes record(56, 0);
  record[0] = 5;
  std::memcpy(record.data() + 1, "hello", 5);
  record[48] = 5;  // offset 0, size 5
  image.insert(image.end(), record.begin(), record.end());
  // compressBound gives the worst case, and compress2 then replaces `length` with the size really
  // written. Without the resize below, unused bytes would lie between the stream and the count.
  uLongf length = compressBound(image.size());
  Bytes file(length);
  ASSERT_EQ(compress2(file.data(), &length, image.data(), image.size(), 1), Z_OK);
  file.resize(length);
  // The count of 1, low byte first.
  file.push_back(1);
  file.push_back(0);
  Open(file);
  EXPECT_EQ(FetchResourceBuffer("HELLO"), B("hello"));
}

// Opening a real file and the program-ending paths run in a child process, with the replay
// harness on so that the message box goes to the trace instead of waiting for a click.
class ArchiveExitTest : public ::testing::Test {
 protected:
  // The process id keeps test runs going on at the same time out of each other's directory, which
  // TearDown deletes whole.
  std::string dir_ =
      (std::filesystem::temp_directory_path() / ("helixtrek-archive-" + std::to_string(::getpid())))
          .string();
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(ArchiveExitTest, MissingEntryShowsTheBoxAndEndsWithAFailureStatus) {
  const std::string path = Write("cr.scd", tools::WriteArchive({{"wall.bmp", B("w")}}));
  const std::string out = dir_;
  // Only the missing entry may end the child with status 1. Status 3 means the stored entry came
  // back wrong, and 4 that the fetch of "Hud.TGA" returned instead of ending the program.
  EXPECT_EXIT(
      {
        replay::Start({}, out, 16);
        OpenArchive(path);
        if (FetchResourceBuffer("wall.bmp") != B("w")) std::exit(3);
        FetchResourceBuffer("Hud.TGA");
        std::exit(4);
      },
      ::testing::ExitedWithCode(1), "!!!: No hud.tga resource!");
}

TEST_F(ArchiveExitTest, ALevelWithNothingToPlayShowsAnErrorBoxAndEndsWithAFailureStatus) {
  const std::string path = Write("cr.scd", tools::WriteArchive({{"level0", {}}}));
  const std::string out = dir_;
  // The entry exists but is empty, so the lookup succeeds and it is BuildLevel that must refuse
  // it. The expected text is a regular expression, hence the escaped brackets.
  EXPECT_EXIT(
      {
        replay::Start({}, out, 16);
        OpenArchive(path);
        BuildLevel(0);
        std::exit(4);
      },
      ::testing::ExitedWithCode(1),
      "Helixtrek: level0: the level has no map \\(the entry is empty or cut short\\)");
}

TEST_F(ArchiveExitTest, MissingOrDamagedFileEndsTheProgramNamingIt) {
  const std::string missing = dir_ + "/nothing.scd";
  EXPECT_EXIT(
      {
        replay::Start({}, dir_, 16);
        OpenArchive(missing);
      },
      ::testing::ExitedWithCode(1), "nothing.scd: cannot read the resource archive");
  // The child has ended by now, so its trace can be read here. This comes before the second child,
  // which starts its replay in the same directory.
  std::ifstream trace(dir_ + "/trace.txt");
  std::string line;
  std::getline(trace, line);
  EXPECT_EQ(line, "0 missing-file " + missing);
  Bytes bad = tools::WriteArchive({{"a", B("x")}});
  // The low four bits of a zlib stream's first byte name the compression method, 8 for deflate, so
  // a zero makes the header invalid.
  bad[0] = 0;
  const std::string damaged = Write("bad.scd", bad);
  EXPECT_EXIT(
      {
        replay::Start({}, dir_, 16);
        OpenArchive(damaged);
      },
      ::testing::ExitedWithCode(1), "bad.scd: damaged compressed data");
}

}  // namespace
}  // namespace helixtrek
