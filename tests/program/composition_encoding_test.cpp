// The composition file's rewrites for an editor that edits in UTF-8: every
// character of the log fixtures there and back, line ends and byte-order
// marks, texts longer than one piece, and the refusals that name the place.
#include "compose/composition_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "fixture.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

using test::ReadBytes;
using test::Sjis;
using test::WriteBytes;

class CompositionEncodingTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
    box_answer = IDNO;
  }
  std::filesystem::path tmp() const { return dir() / "tmp.txt"; }
  // The composition file as the editor would get it.
  std::string Out(const std::string& sjis) {
    WriteBytes(tmp(), sjis);
    EXPECT_TRUE(CompositionToUtf8(HWND()));
    return ReadBytes(tmp());
  }
  // The composition file taken back from what the editor saved.
  std::string Back(const std::string& utf8) {
    WriteBytes(tmp(), utf8);
    EXPECT_EQ(CompositionFromUtf8(HWND()), FromUtf8::Converted) << utf8;
    return ReadBytes(tmp());
  }
};

// Each character of the log fixtures, alone on a line, goes out as UTF-8
// and comes back as the same bytes; so does all of them in one text
// longer than a piece.
TEST_F(CompositionEncodingTest, EveryCharacterOfTheFixturesComesBackByteForByte) {
  const std::string fixture = test::DataFile("sample.log.txt");
  std::set<std::string> characters;
  for (std::size_t i = 0; i < fixture.size(); i += CharLength(fixture[i]))
    characters.insert(fixture.substr(i, CharLength(fixture[i])));
  characters.erase("\r");
  characters.erase("\n");
  ASSERT_GT(characters.size(), 100u);
  std::string all;
  for (const std::string& c : characters) {
    const std::string line = c + "\r\n";
    EXPECT_EQ(Back(Out(line)), line) << Out(line);
    all += line;
  }
  ASSERT_GT(all.size(), 256u);
  EXPECT_EQ(Back(Out(all)), all);
  EXPECT_EQ(Back(Out(fixture)), fixture);
}

TEST_F(CompositionEncodingTest, LineEndsAndByteOrderMarks) {
  EXPECT_EQ(Out(Sjis("一\n二\n")), "一\n二\n");
  EXPECT_EQ(Out("a\rb\r\n\r\nc"), "a\nb\n\nc");
  struct Case {
    std::string utf8;
    std::string sjis;
  };
  const Case cases[] = {
      {"一\n二\n", Sjis("一\n二\n")},
      {"\xEF\xBB\xBF一\r\n二\r\n", Sjis("一\n二\n")},
      {"a\rb\r\rc", "a\r\nb\r\n\r\nc"},
      {"a\r\n\nb", "a\r\n\r\nb"},
      {"", ""},
      // A CR LF split across two pieces is one line end.
      {std::string(255, 'x') + "\r\ny", std::string(255, 'x') + "\r\ny"},
      // A character split across two pieces.
      {std::string(255, 'x') + "亜", std::string(255, 'x') + Sjis("亜", false)},
  };
  for (const Case& c : cases) EXPECT_EQ(Back(c.utf8), c.sjis) << c.utf8;
  EXPECT_TRUE(boxes.empty());
}

// A byte that has no Unicode form goes out as U+FFFD, which is refused on
// the way back, as what CP932 cannot hold and what is not UTF-8 are: the
// box names the line, the column and the character, and the file stays as
// the editor left it.
TEST_F(CompositionEncodingTest, WhatCannotComeBackIsRefusedByPlace) {
  EXPECT_EQ(Out("a\x85\x40"
                "b\r\n"),
            "a\xEF\xBF\xBD"
            "b\n");
  struct Case {
    std::string utf8;
    std::string told;
  };
  const Case cases[] = {
      {"一行目\n二行目の😀です\n", "2 行目、5 文字目の文字（U+1F600）"},
      {"\xEF\xBB\xBF𠮷\n", "1 行目、1 文字目の文字（U+20BB7）"},
      {"a\r\nb\rc\xFF\n", "3 行目、2 文字目に UTF-8 ではないバイト（0xFF）"},
      {"a\xEF\xBF\xBD"
       "b\n",
       "1 行目、2 文字目の文字（U+FFFD）"},
      {std::string(300, 'x') + "\n" + std::string(300, 'y') + "😀", "2 行目、301 文字目"},
      {"end\n\xE4\xBA", "2 行目、1 文字目に UTF-8 ではないバイト（0xE4）"},
  };
  for (const Case& c : cases) {
    WriteBytes(tmp(), c.utf8);
    boxes.clear();
    EXPECT_EQ(CompositionFromUtf8(HWND()), FromUtf8::Kept);
    EXPECT_EQ(ReadBytes(tmp()), c.utf8);
    ASSERT_EQ(boxes.size(), 1u) << c.utf8;
    EXPECT_NE(boxes[0].text.find(c.told), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].type & 0x0F, static_cast<UINT>(MB_YESNO));
  }
  box_answer = IDYES;
  WriteBytes(tmp(), "😀");
  EXPECT_EQ(CompositionFromUtf8(HWND()), FromUtf8::EditAgain);
  for (const auto& entry : std::filesystem::directory_iterator(dir()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// The composition file swapped for a link (to a file of the user's, in
// UTF-8) while the editor had it: both rewrites replace the link with the
// rewritten text and leave the file it named as it was.
TEST_F(CompositionEncodingTest, ARewriteNeverWritesThroughALink) {
  const std::filesystem::path notes = dir() / "notes.txt";
  for (const bool to_utf8 : {true, false}) {
    WriteBytes(notes, "一\n");
    std::filesystem::remove(tmp());
    std::filesystem::create_symlink(notes, tmp());
    if (to_utf8)
      EXPECT_TRUE(CompositionToUtf8(HWND()));
    else
      EXPECT_EQ(CompositionFromUtf8(HWND()), FromUtf8::Converted);
    EXPECT_EQ(ReadBytes(notes), "一\n") << to_utf8;
    EXPECT_FALSE(std::filesystem::is_symlink(tmp())) << to_utf8;
  }
  EXPECT_EQ(ReadBytes(tmp()), Sjis("一\n"));
}

}  // namespace
}  // namespace velna
