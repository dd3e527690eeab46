// The settings file: the one object through which it is read and written.
// LocateSettings names the file, LoadSettings reads it into Document(); the
// play lists read their sections from that document. Save() re-reads the file,
// applies the edits and replaces the file in one step: all edits or none.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/ini_document.h"

class TFileSwapSystem;

struct TSaveResult {
  bool ok = true;
  std::string reason;  // why not, in words the user can act on; empty when ok
};

class TSettingsIni {
 public:
  TSettingsIni() = default;
  explicit TSettingsIni(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }
  // The file as last read (or saved): empty when it was missing or unreadable.
  const IniDocument& Document() const { return document_; }
  void SetDocument(IniDocument document) { document_ = std::move(document); }

  // Win32 (settings_ini_win.cpp). Reads the file into Document(); false (and
  // an empty document) when it is missing or cannot be read.
  bool Load();
  // Win32 (settings_ini_win.cpp). Reads the file as it is now, lets edit change
  // it and writes the result back whole, or leaves the file untouched.
  TSaveResult Save(const std::function<void(IniDocument&)>& edit);
  // The same, putting the new file in place through system.
  TSaveResult Save(const std::function<void(IniDocument&)>& edit, TFileSwapSystem& system);

 private:
  std::string fileName_;
  IniDocument document_;
  // The file was there at the last Load but could not be read (locked, too
  // large, refused): what was built on Document() shows defaults, not the
  // user's values, and Save refuses to write them over the file.
  bool unreadable_ = false;
};

// A file stored as UTF-16 (it starts with a UTF-16 byte-order mark). This
// saver reads and writes 8-bit text only: such a file is neither read nor
// written, so that a save cannot mix two encodings in it.
bool IsWideTextFile(std::string_view bytes);

// Settings files are small; anything beyond this is not one.
inline constexpr size_t kMaxSettingsFileSize = 256u << 20;

// Named by LocateSettings, read by LoadSettings.
extern TSettingsIni SettingsIni;
