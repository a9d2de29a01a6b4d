// The resource script: what it loads, and errors that name the line.
#include "fixture.h"
#include "kernel/codepage.h"
#include "user/icon.h"
#include "user/menu.h"
#include "user/templates.h"

namespace {

using ResourceTest = PlatformTest;

// Loads resource scripts and compares what is stored with what the text says. Menus and icons are
// fetched by name through the Windows calls and then resolved from handle to contents, while
// dialog templates are looked up by name directly. One loader takes UTF-8 and converts the
// strings, the other takes CP932 bytes and keeps them unchanged. Failing scripts are checked for
// the start of their message and for leaving nothing behind.
TEST_F(ResourceTest, LoadsMenusDialogsAndIconsFoundRegardlessOfCase) {
  const HMENU menu = LoadMenu(HINSTANCE(1), "samplemenu");
  ASSERT_TRUE(menu);
  const plat::user::Menu* m = plat::user::find_menu(menu);
  ASSERT_EQ(m->items.size(), 3u);
  EXPECT_EQ(m->items[0].text, "&File");
  // A popup is a menu of its own, held by handle, so it needs a second lookup.
  const plat::user::Menu* file = plat::user::find_menu(m->items[0].popup);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->items.size(), 4u);
  // A separator takes up a place in the list, which is why the last command sits at index 3.
  EXPECT_TRUE(file->items[2].separator);
  EXPECT_EQ(file->items[3].id, 203u);
  EXPECT_FALSE(m->items[2].popup);
  EXPECT_EQ(m->items[2].id, 220u);

  const plat::user::DialogTemplate* d = plat::user::find_dialog_template("ALLKINDS");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  EXPECT_EQ(d->caption, "All kinds");
  ASSERT_EQ(d->items.size(), 7u);
  const plat::user::DialogItem& ok = d->items[5];
  EXPECT_EQ(ok.id, 1);
  EXPECT_EQ(ok.class_name, "BUTTON");
  EXPECT_EQ(ok.style, WS_TABSTOP | BS_DEFPUSHBUTTON);
  EXPECT_EQ(ok.x, 30);
  EXPECT_EQ(ok.height, 14);
  EXPECT_EQ(d->items[0].id, -1);

  const HICON icon = LoadIcon(HINSTANCE(1), "frame1");
  ASSERT_TRUE(icon);
  const plat::gfx::IndexedImage* image = plat::user::icon_image(icon);
  EXPECT_EQ(image->indices[0], -1) << "'.' is transparent";
  // The image is stored row by row, 32 to a row, so this is row 2, column 15.
  EXPECT_EQ(image->indices[2 * 32 + 15], 12) << "'C' is colour 12";
  EXPECT_FALSE(LoadIcon(HINSTANCE(1), "Nothing"));
  EXPECT_FALSE(LoadMenu(HINSTANCE(1), "Nothing"));
}

TEST_F(ResourceTest, StringsBecomeShiftJis) {
  std::string error;
  ASSERT_TRUE(plat::user::load_resource_script("MENU JP\n  MENUITEM \"日本(&J)\" 5\nEND\n", &error))
      << error;
  std::string expected;
  ASSERT_TRUE(plat::kernel::utf8_to_cp932("日本(&J)", expected));
  // The text is stored converted, and the name is found in another case than the script's.
  EXPECT_EQ(plat::user::find_menu(LoadMenu(HINSTANCE(), "jp"))->items[0].text, expected);
  EXPECT_EQ(plat::user::menu_display(expected).mnemonic, 'J');
}

// A CP932 script's double-byte characters are read whole, though their
// second byte may be a backslash (表, 0x95 0x5C) or a bar (ポ, 0x83 0x7C).
TEST_F(ResourceTest, ACp932ScriptKeepsItsStringsAsTheyStand) {
  // Two characters whose second bytes are a backslash and a bar; a reader going byte by byte would
  // take them for an escape and a style separator.
  const std::string shown = "\x95\x5C\x83\x7C";
  // The same text is used before an escaped quote, before an escaped tab, in a bare name and in a
  // caption, so each way of reading a word is covered.
  const std::string script = "MENU SJ\n  POPUP \"" + shown + "\\\"\"\n    MENUITEM \"" + shown +
                             "\\tF1\" 7\n  END\nEND\nDIALOG D" + shown +
                             " 0 0 10 10\n  CAPTION \"" + shown + "\"\nEND\n";
  std::string error;
  ASSERT_TRUE(plat::user::load_cp932_resource_script(script, &error)) << error;
  const plat::user::Menu* bar = plat::user::find_menu(LoadMenu(HINSTANCE(), "sj"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->items[0].text, shown + "\"");
  const plat::user::Menu* popup = plat::user::find_menu(bar->items[0].popup);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->items[0].text, shown + "\tF1");
  EXPECT_EQ(popup->items[0].id, 7u);
  const plat::user::DialogTemplate* d = plat::user::find_dialog_template("D" + shown);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, shown);

  // The lone lead byte takes the closing quote as its second half, so the string runs on to the
  // end of the line.
  EXPECT_FALSE(
      plat::user::load_cp932_resource_script("MENU C\n  MENUITEM \"\x95\" 1\nEND\n", &error));
  // Searching backwards from position 0 can match only there, so this asks whether the message
  // starts with the text.
  EXPECT_EQ(error.rfind("line 2: a string is not closed", 0), 0u) << error;
}

TEST_F(ResourceTest, ErrorsNameTheLineAndLoadNothing) {
  // A valid icon row. Dropping one digit and adding G keeps it at 32 characters, so only the
  // colour is wrong.
  const std::string row(32, '0');
  struct Case {
    std::string script;
    std::string error;
  };
  // Lines are counted within each script alone. A missing END is reported at the line that opened
  // the block, not where the text stops.
  const Case cases[] = {
      {"MENU M\n  MENUITEM \"A\" x\nEND", "line 2: \"x\" is not a number"},
      {"MENU M\n  MENUITEM \"A\" 1\n", "line 1: END is missing"},
      {"# comment\n\nDIALOG D 0 0 10 10\n  CONTROL 1 \"WIDGET\" \"\" 0 0 1 1\nEND",
       "line 4: unknown control class"},
      {"DIALOG D 0 0 10 10\n  STYLE WS_POPUP | WS_NOPE\nEND", "line 2: unknown style WS_NOPE"},
      {"DIALOG D 0 0 10 10\n  STYLE WS_POPUP |\nEND", "line 2: a style is missing"},
      {"DIALOG D 0 0 10\nEND", "line 1: DIALOG name x y width height"},
      {"ICON I\n" + row + "\nEND", "line 3: an icon has 32 rows"},
      {"ICON I\n" + row.substr(1) + "G\nEND", "line 2: 'G' is not a colour"},
      {"MENU M\n  POPUP \"A\n", "line 2: a string is not closed"},
      {"WINDOW W", "line 1: MENU, DIALOG or ICON was expected"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(plat::user::load_resource_script("MENU GOOD\nEND\n" + c.script, &error));
    // Two lines of the good menu come first.
    const std::string expected = "line " + std::to_string(std::stoi(c.error.substr(5)) + 2) +
                                 c.error.substr(c.error.find(':'));
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error << " for " << c.script;
    EXPECT_FALSE(LoadMenu(HINSTANCE(), "GOOD")) << "nothing of a failed script is loaded";
  }
}

}  // namespace
