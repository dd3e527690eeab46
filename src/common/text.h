// Text helpers on the system's 8-bit strings. Positions count from 1; 0 means
// "not found". Only the ASCII letters fold case: the saver's own comparisons
// never depend on the user's code page.
#pragma once

#include <string>
#include <string_view>

// 1-based position of the first occurrence of pattern in text, ignoring the
// case of A-Z only; 0 when absent or when either text is empty.
int PosNoCase(std::string_view pattern, std::string_view text);

// The file name of a path without folder and without its extension:
// "C:\Savers\Night Sky.scr" -> "Night Sky", "x.scr.scr" -> "x".
std::string FileNameNoExt(std::string_view path);

// The part of a path after its last "\" or ":" (the whole path without either).
std::string_view FileNamePart(std::string_view path);

// The path up to and including its last "\" or ":" (empty without either).
std::string_view FolderPart(std::string_view path);

std::string AsciiLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);

// Spaces and tabs at either end, as a user types them around a number. Not
// the profile functions' set, which the INI document trims (it has more).
std::string_view TrimBlanks(std::string_view text);
