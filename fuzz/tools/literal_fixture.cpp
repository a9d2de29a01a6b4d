// Literals that a plain re-encoding of the source would break, for the check
// that both compilers store the same bytes: trail bytes that are a
// backslash (ソ 表) or a quote-free letter, escapes beside Japanese text,
// digits after a character, a digit separator, text in comments and
// character literals.
#include <cstddef>

// 翠灯 "in a comment" '
/* 表示 'quoted' "also" */
extern const char* const kFixtureTexts[] = {
    "ソ",
    "表示",
    "ソ\\",
    "ソ\"",
    "\x83ソ\x5C",
    "能1",
    "ア0x41",
    "半角ｶﾀｶﾅ",
    "「」、。",
    "翠灯\n",
    "a'b",
    "'",
    "\"",
    "ポ"
    "ン",
    "\101ア",
};
extern const long kFixtureNumber = 1'000'000;
extern const char kFixtureCharacter = 'x';
extern const std::size_t kFixtureSize = sizeof "予";
