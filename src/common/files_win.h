// File-system helpers over Win32.
#pragma once

#include <string>
#include <vector>

// Fills names with the files (never folders) of folder that match mask, hidden
// and system files included, in the order the file system gives them; with
// withExtensions false each name is cut before its last ".". A trailing "\" on
// folder is optional.
void ListFolderFiles(const std::string& folder, const std::string& mask,
                     std::vector<std::string>& names, bool withExtensions);

// The folder of the running executable, as the system reports the module's
// path (possibly in 8.3 form), ending in "\".
std::string ExeFolder();

// The full path of the running executable.
std::string ExePath();

// The name under which the shell shows the file (no folder); the path itself
// when the shell has no name for it.
std::string ShellDisplayName(const std::string& path);
