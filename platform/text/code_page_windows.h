// Windows: the program's UTF-8 text in the console's 8-bit code page, exactly or not at all.
//
// WideCharToMultiByte's default "best fit" maps look-alikes onto other characters: the fullwidth
// quote and U+02BA become '"', the fullwidth percent '%', and in code page 932 the yen sign '\'.
// In a batch file that would turn a quoted name into commands, so every character here is
// converted without best fit and must read back as itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kobalnch {

// The code page cmd.exe reads go.Bat in: the OEM code page, which a new console starts with.
unsigned BatchFileCodePage();

// The code page a program started with main() rather than wmain() gets its arguments in: the
// ANSI code page, into which Windows turns the wide command line, with best fit.
unsigned ArgumentCodePage();

// The bytes of one character (one valid UTF-8 sequence) in `codePage`: converted without best
// fit, with no default character, and reading back as the same character. None when the code
// page has no such form for it.
std::optional<std::string> CharacterInCodePage(std::string_view character, unsigned codePage);

// `utf8` in `codePage`, character by character as above. None when a character has no exact
// form or a byte is not valid UTF-8; `unheld` then gets that character (or byte).
std::optional<std::string> TextInCodePage(std::string_view utf8, unsigned codePage,
                                          std::string* unheld = nullptr);

}  // namespace kobalnch
