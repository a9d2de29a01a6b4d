// Profile files: lookups, bounded results, round trips of CP932 values and
// writes that keep every other line and replace the file atomically.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "kernel/kernel.h"
#include "support/host_file.h"
#include "temp_dir.h"

namespace {

using velna::test::ReadBytes;
using velna::test::WriteBytes;

// ゾ ゼ ソ ヂ end in ']' '[' '\' 'a'; ア is ヂ with its trail byte upper-cased.
const std::string kZo = "\x83]";
const std::string kZe = "\x83[";
const std::string kSo = "\x83\\";
const std::string kDi = "\x83\x61";
const std::string kA = "\x83\x41";

class ProfileTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ini_ = path("velna.ini");
  }
  // The buffer is eight bytes longer than the size passed on and filled with '#', so a missing
  // terminator or a count that disagrees with the text fails the length check. The text stops at
  // the first NUL, so a test that lists key names calls the function itself.
  std::string get(const std::string& section, const std::string& key, int size = 256,
                  const char* fallback = "") {
    std::string out(static_cast<std::size_t>(size) + 8, '#');
    const int n = GetPrivateProfileString(section.c_str(), key.c_str(), fallback, out.data(), size,
                                          ini_.c_str());
    EXPECT_EQ(static_cast<std::size_t>(n), std::string(out.c_str()).size());
    return out.c_str();
  }
  // A null key or value goes through unchanged, which is how the tests ask for a deletion.
  BOOL put(const char* section, const char* key, const char* value) {
    return WritePrivateProfileString(section, key, value, ini_.c_str());
  }
  std::string ini_;
};

TEST_F(ProfileTest, LookupTable) {
  // Line ends are mixed on purpose, and both a key and a section occur twice. The first of each
  // wins: "Late" stands only in the second "net- 1" section and is not found.
  WriteBytes(ini_,
             "; settings\r\n"
             "Top=before any section\r\n"
             "[Net- 1]\r\n"
             "  Name  =  value with  inner  blanks  \r\n"
             "quoted=\" padded \"\r\n"
             "single=\"\r\n"
             "Empty=\r\n"
             "malformed line\r\n"
             ";Hidden=comment\r\n"
             "Name=second occurrence\r\n"
             "[EDITER]\n"
             "Path=/usr/bin/vi\n"
             "[" +
                 kSo + kZe + "]\r\n" + kDi + "=" + kSo + kZo + "\r\n" +
                 "[net- 1]\r\n"
                 "Late=in a second section of the same name\r\n");
  struct Case {
    std::string section, key, expected;
  };
  // "dflt" is no value in the file, so it marks a failed lookup, while "Empty" exists and gives an
  // empty text. Blanks around names and values are trimmed, and quotes are removed only as a pair,
  // so the lone one stays.
  const Case cases[] = {
      {"Net- 1", "Name", "value with  inner  blanks"},
      {"NET- 1", "name", "value with  inner  blanks"},
      {" Net- 1 ", " Name ", "value with  inner  blanks"},
      {"Net- 1", "quoted", " padded "},
      {"Net- 1", "single", "\""},
      {"Net- 1", "Empty", ""},
      {"Net- 1", "Hidden", "dflt"},
      {"Net- 1", "malformed line", "dflt"},
      {"Net- 1", "Late", "dflt"},
      {"Net- 1", "Top", "dflt"},
      {"EDITER", "Path", "/usr/bin/vi"},
      {"Editer", "PATH", "/usr/bin/vi"},
      {kSo + kZe, kDi, kSo + kZo},
      {kSo + kZe, kA, "dflt"},  // trail bytes are never folded
      {"Missing", "Name", "dflt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get(c.section, c.key, 256, "dflt"), c.expected) << c.section << "/" << c.key;
  }
}

TEST_F(ProfileTest, ResultsAreCutWithoutSplittingCharacters) {
  // The value has six bytes, with the double-byte character at the third and fourth. The size
  // counts the terminator, so 7 holds all of it and 6 leaves room for five bytes.
  const std::string value = "ab" + kSo + "cd";
  WriteBytes(ini_, "[s]\r\nk=" + value + "\r\n");
  EXPECT_EQ(get("s", "k", 7), value);
  EXPECT_EQ(get("s", "k", 6), value.substr(0, 5));
  EXPECT_EQ(get("s", "k", 5), "ab" + kSo);
  EXPECT_EQ(get("s", "k", 4), "ab");  // the double-byte character would need bytes 3 and 4
  EXPECT_EQ(get("s", "k", 1), "");
  // The fallback is cut by the same rule: size 3 leaves two bytes, "x" and half a character, and
  // the half is dropped.
  EXPECT_EQ(get("s", "none", 3, ("x" + kSo + "y").c_str()), "x");

  // With size 0 not even a terminator is stored. With size 1 the terminator is all that fits.
  char untouched[2] = {'#', '#'};
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", untouched, 0, ini_.c_str()), 0);
  EXPECT_EQ(untouched[0], '#');
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", untouched, 1, path("absent.ini").c_str()), 0);
  EXPECT_EQ(untouched[0], '\0');
}

TEST_F(ProfileTest, ValuesRoundTrip) {
  // Read as they stand, several of these would lose blanks or their quotes, as the lookup table
  // shows. Only the value read back is checked here, not the form it takes in the file.
  const std::string values[] = {
      "plain",  " leading", "trailing\t",      "\"quoted\"",      "\"",     "",     kSo, kZe + kZo,
      kDi + kA, "a=b=c",    "; not a comment", "[not a section]", "\"half", " \" ",
  };
  for (const std::string& v : values) {
    ASSERT_TRUE(put("Net- 2", "Key", v.c_str())) << v;
    EXPECT_EQ(get("Net- 2", "Key"), v);
  }
  // A search for ']' byte by byte would end the section name kZo in the middle of its character.
  const std::string names[] = {kSo, kZe + "x", kZo, kDi, "with blank"};
  for (const std::string& n : names) {
    ASSERT_TRUE(put(n.c_str(), n.c_str(), "v")) << n;
    EXPECT_EQ(get(n, n), "v") << n;
  }
}

TEST_F(ProfileTest, WriteKeepsOtherLinesByteForByte) {
  const std::string head =
      "; header comment\r\n"
      "stray line before sections\n"
      "[HANDLE]\r\n"
      "Handle = old  \r\n"
      "  ; comment inside\r\n"
      "Other=1\r\n";
  const std::string tail =
      "\r\n"
      "garbage without equals\r\n"
      "[INYOHEADA]\r\n"
      "Head=> \r\n";
  WriteBytes(ini_, head + tail);

  // The key's whole line is written anew with the caller's spelling and without the old blanks,
  // while the section header keeps its own case.
  ASSERT_TRUE(put("handle", "handle", "new"));
  EXPECT_EQ(ReadBytes(ini_),
            "; header comment\r\nstray line before sections\n[HANDLE]\r\n"
            "handle=new\r\n  ; comment inside\r\nOther=1\r\n" +
                tail);

  // The new key goes before the blank line that opens the tail, although the lines up to the next
  // header still belong to this section.
  ASSERT_TRUE(put("HANDLE", "Added", "x"));  // after the section's last key
  EXPECT_EQ(ReadBytes(ini_),
            "; header comment\r\nstray line before sections\n[HANDLE]\r\n"
            "handle=new\r\n  ; comment inside\r\nOther=1\r\nAdded=x\r\n" +
                tail);

  // A section that does not exist yet is appended at the end of the file, set off by a blank line.
  ASSERT_TRUE(put("Net- 3", "Id", "A"));
  EXPECT_EQ(ReadBytes(ini_),
            "; header comment\r\nstray line before sections\n[HANDLE]\r\n"
            "handle=new\r\n  ; comment inside\r\nOther=1\r\nAdded=x\r\n" +
                tail + "\r\n[Net- 3]\r\nId=A\r\n");
}

TEST_F(ProfileTest, WriteCreatesFileAndHandlesUnterminatedLastLine) {
  // The file does not exist yet, and a section that starts a file gets no blank line before it.
  ASSERT_TRUE(put("EDITER", "Path", "vi"));
  EXPECT_EQ(ReadBytes(ini_), "[EDITER]\r\nPath=vi\r\n");

  // The last line has to be ended first, or the two keys would run together as "k=1j=2". The same
  // holds below for a header without a line end.
  WriteBytes(ini_, "[a]\r\nk=1");
  ASSERT_TRUE(put("a", "j", "2"));
  EXPECT_EQ(ReadBytes(ini_), "[a]\r\nk=1\r\nj=2\r\n");
  WriteBytes(ini_, "[a]");
  ASSERT_TRUE(put("a", "k", "1"));
  EXPECT_EQ(ReadBytes(ini_), "[a]\r\nk=1\r\n");
}

// A last line ending in a bare CR keeps its value when other keys are written.
TEST_F(ProfileTest, WritesAfterABareCrKeepTheValueBeforeIt) {
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // The bare CR becomes one CR LF, neither doubled nor taken into the value, whether the new key
  // joins the same section or starts another.
  const Case cases[] = {
      {"EDITER", "OTHER", "[EDITER]\r\nPATH=notepad.exe\r\nOTHER=1\r\n"},
      {"NEW", "K", "[EDITER]\r\nPATH=notepad.exe\r\n\r\n[NEW]\r\nK=1\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes(ini_, "[EDITER]\r\nPATH=notepad.exe\r");
    ASSERT_TRUE(put(c.section, c.key, "1"));
    EXPECT_EQ(get("EDITER", "PATH"), "notepad.exe");
    EXPECT_EQ(ReadBytes(ini_), c.expected);
  }
}

// Results are C strings: the count and the text agree whatever bytes follow.
// A value is never cut short at a NUL byte, which comes back as DEL (0x7F);
// a key name ends there.
TEST_F(ProfileTest, NulBytesEndKeyNamesAndComeBackAsDelInValues) {
  // The length is given because the literal holds NUL bytes that would otherwise end it: 10 + 11 +
  // 14 + 7 + 6 = 48 bytes for the five lines.
  WriteBytes(ini_,
             std::string("[Net- 1]\r\nINDEX=\0QN\r\nHANDLE=ab\0cd\r\nk\0x=1\r\n\0y=2\r\n", 48));
  EXPECT_EQ(get("Net- 1", "INDEX", 256, "unused"), "\x7fQN");
  // The literal is split because 'c' and 'd' are hexadecimal digits and would be read as part of
  // the \x7f escape.
  EXPECT_EQ(get("Net- 1", "HANDLE"),
            "ab\x7f"
            "cd");
  char names[32];
  // The list ends in an extra NUL that the count leaves out: 6 + 7 + 2 = 15 for the three names,
  // so one byte more is compared. The line that starts with a NUL has an empty key name and is not
  // listed.
  const int n = GetPrivateProfileString("Net- 1", nullptr, "", names, sizeof names, ini_.c_str());
  EXPECT_EQ(std::string(names, static_cast<std::size_t>(n) + 1),
            std::string("INDEX\0HANDLE\0k\0\0", 16));
}

TEST_F(ProfileTest, RefusedWritesChangeNothing) {
  const std::string original = "[s]\r\nk=v\r\n";
  WriteBytes(ini_, original);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // The first ']' is the trail byte of kZo and would be legal; the second is a character of its
  // own and makes the name invalid. The string must outlive the table, which keeps a pointer into
  // it.
  const std::string so_in_section = "a" + kZo + "]";
  // Written out, these would read back as something else: a line break starts a new line, '=' ends
  // the key early, and a leading ';' or '[' turns the line into a comment or a header.
  const Case refused[] = {
      {"s", "a=b", "v"},
      {"s", "[k", "v"},
      {"s", ";k", "v"},
      {"s", "", "v"},
      {"s", "  ", "v"},
      {"s", "k", "1\r\n2"},
      {"s", "k", "1\n2"},
      {"s", "k\r", "v"},
      {"a]b", "k", "v"},
      {"a\nb", "k", "v"},
      {so_in_section.c_str(), "k", "v"},
      {"s", "\x83", "v"},
      {nullptr, "k", "v"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini_.c_str()))
        << (c.key ? c.key : "(null)");
    EXPECT_EQ(ReadBytes(ini_), original);
  }
  EXPECT_TRUE(put("s", "k", "w"));  // a legal write still works afterwards
  EXPECT_EQ(get("s", "k"), "w");
  // A missing directory is not created; the write fails.
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", (dir_ + "/no/such/dir.ini").c_str()));
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
  WriteBytes(ini_, "[a]\r\nk=1\r\nj=2\r\n[b]\r\nm=3\r\n");
  // Deletion ignores case as lookups do. A null key takes out the header with the section's lines,
  // and deleting what is not there succeeds and leaves the file as it is.
  ASSERT_TRUE(put("A", "K", nullptr));
  EXPECT_EQ(ReadBytes(ini_), "[a]\r\nj=2\r\n[b]\r\nm=3\r\n");
  ASSERT_TRUE(put("a", nullptr, nullptr));
  EXPECT_EQ(ReadBytes(ini_), "[b]\r\nm=3\r\n");
  ASSERT_TRUE(put("none", "x", nullptr));
  EXPECT_EQ(ReadBytes(ini_), "[b]\r\nm=3\r\n");
}

TEST_F(ProfileTest, NullKeyListsTheSectionsKeys) {
  WriteBytes(ini_, "[a]\r\nfirst=1\r\n;c=0\r\nsecond=2\r\n[b]\r\nthird=3\r\n");
  char buffer[32];
  // Comment lines and keys of other sections are left out. The count is 6 + 7 = 13, and the
  // fourteenth byte compared is the NUL that closes the list.
  const int n = GetPrivateProfileString("a", nullptr, "", buffer, sizeof buffer, ini_.c_str());
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1),
            std::string("first\0second\0\0", 14));
}

TEST_F(ProfileTest, ReplacementLeavesNoTemporaryFileAndKeepsMode) {
  WriteBytes(ini_, "[s]\r\nk=v\r\n");
  // The replacement is a new file, so the mode survives only if the writer carries it over.
  std::filesystem::permissions(
      ini_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  struct stat before {};
  ASSERT_EQ(::stat(ini_.c_str(), &before), 0);
  // One write: a new file, made while the old one still exists, is renamed
  // over it. (Over several writes a freed inode number may come back.)
  ASSERT_TRUE(put("s", "k", "0"));
  struct stat after {};
  ASSERT_EQ(::stat(ini_.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  for (int i = 1; i < 3; ++i) ASSERT_TRUE(put("s", "k", std::to_string(i).c_str()));
  EXPECT_EQ(std::filesystem::status(ini_).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  int entries = 0;
  // A temporary file left by any of the three writes would show up here as a second entry.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    EXPECT_EQ(e.path().filename(), "velna.ini");
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(get("s", "k"), "2");
}

// Several keys in one replacement: all land, or none when any of them
// cannot be written; a write that changes nothing leaves the file alone.
TEST_F(ProfileTest, SeveralKeysLandTogetherOrNotAtAll) {
  WriteBytes(ini_, "; mine\r\n[Net- 1]\r\nINDEX=OLD\r\nHANDLE=old\r\n");
  const ProfileKey keys[] = {{"INDEX", "NEW"}, {"HANDLE", "new"}, {"UpFilePath", "/u p"}};
  ASSERT_TRUE(WritePrivateProfileKeys("Net- 1", keys, 3, ini_.c_str()));
  EXPECT_EQ(ReadBytes(ini_),
            "; mine\r\n[Net- 1]\r\nINDEX=NEW\r\nHANDLE=new\r\nUpFilePath=/u p\r\n");
  // The valid key comes first, so writing key by key would already have changed INDEX before the
  // bad one is met. The lookup of INDEX below rules that out.
  const ProfileKey bad[] = {{"INDEX", "X"}, {"a=b", "y"}};
  EXPECT_FALSE(WritePrivateProfileKeys("Net- 1", bad, 2, ini_.c_str()));
  const ProfileKey broken[] = {{"INDEX", "X"}, {"HANDLE", "1\r\n[Net- 2]"}};
  EXPECT_FALSE(WritePrivateProfileKeys("Net- 1", broken, 2, ini_.c_str()));
  EXPECT_FALSE(WritePrivateProfileKeys("Net- 1", keys, 0, ini_.c_str()));
  EXPECT_EQ(get("Net- 1", "INDEX"), "NEW");
  struct stat before {};
  ASSERT_EQ(::stat(ini_.c_str(), &before), 0);
  // These three values are already in the file, so the call succeeds without a replacement, and
  // the inode number stays the same.
  ASSERT_TRUE(WritePrivateProfileKeys("Net- 1", keys, 3, ini_.c_str()));
  struct stat after {};
  ASSERT_EQ(::stat(ini_.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

}  // namespace
