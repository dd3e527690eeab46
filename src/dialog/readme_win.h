// The saver's read-me shown on the dialog's Readme page.
#pragma once

#include <windows.h>

#include <string>

// Streams the file into the rich edit as plain text in the ANSI code page, so
// that one starting with "{\rtf" still shows as written. A file that is
// missing, empty, far larger than a read-me or unreadable leaves the box as
// it is.
void LoadReadme(HWND memo, const std::string& path);
