#include "settings/settings_ini.h"

#include <windows.h>

#include <algorithm>
#include <new>
#include <utility>

#include "common/file_read_win.h"
#include "common/scoped_win.h"
#include "common/system_error_win.h"
#include "common/text.h"
#include "settings/file_swap.h"

namespace {

bool WriteWholeFile(const std::string& path, const std::string& bytes, DWORD& error) {
  win::ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    error = GetLastError();
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 24));
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      error = GetLastError();
      return false;
    }
    done += written;
  }
  // The new file must be on the disk before it takes the old one's place.
  if (!FlushFileBuffers(file.Get()) || !file.Close()) {
    error = GetLastError();
    return false;
  }
  return true;
}

class Win32FileSwap : public TFileSwapSystem {
 public:
  uint32_t Replace(const std::string& target, const std::string& replacement) override {
    return ReplaceFileA(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr)
               ? 0
               : Error();
  }
  uint32_t Move(const std::string& from, const std::string& to, bool replaceExisting) override {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replaceExisting ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExA(from.c_str(), to.c_str(), flags) ? 0 : Error();
  }
  void Remove(const std::string& path) override { DeleteFileA(path.c_str()); }
  void Pause(uint32_t milliseconds) override { Sleep(milliseconds); }

 private:
  static uint32_t Error() {
    const DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
  }
};

TSaveResult Failed(const std::string& what, DWORD error) {
  return TSaveResult{false, what + " (" + win::SystemMessage(error) + ")"};
}

}  // namespace

bool TSettingsIni::Load() {
  document_ = IniDocument();
  unreadable_ = false;
  try {
    std::string bytes;
    const win::FileRead read = win::ReadWholeFile(fileName_, kMaxSettingsFileSize, bytes);
    if (read != win::FileRead::kRead) {
      unreadable_ = read != win::FileRead::kMissing;
      return false;
    }
    if (IsWideTextFile(bytes)) return false;  // Save refuses such a file on its own
    document_ = IniDocument::Adopt(std::move(bytes));
    return true;
  } catch (const std::bad_alloc&) {
    // A file this process cannot hold reads as no file: the defaults.
    document_ = IniDocument();
    unreadable_ = true;
    return false;
  }
}

TSaveResult TSettingsIni::Save(const std::function<void(IniDocument&)>& edit) {
  Win32FileSwap system;
  return Save(edit, system);
}

TSaveResult TSettingsIni::Save(const std::function<void(IniDocument&)>& edit, TFileSwapSystem& system) {
  try {
    const DWORD attributes = GetFileAttributesA(fileName_.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
      return {false, "The settings file " + fileName_ + " is read-only; it was left unchanged."};
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return {false, "The settings file " + fileName_ + " is a folder; nothing was saved."};
    }

    // A file locked while the settings were read may be free by now; writing
    // then would put the defaults shown in place of the user's values.
    if (unreadable_) {
      return {false, "The settings file " + fileName_ +
                         " could not be read when these settings were opened, so they show the "
                         "defaults; it was left unchanged. Close the settings and open them again."};
    }

    // Start from the file as it is now: someone may have changed it since it
    // was loaded, and everything this save does not set must survive.
    std::string bytes;
    DWORD error = 0;
    const win::FileRead read = win::ReadWholeFile(fileName_, kMaxSettingsFileSize, bytes, &error);
    if (read != win::FileRead::kRead && read != win::FileRead::kMissing) {
      return Failed("The settings file " + fileName_ + " could not be read; nothing was saved", error);
    }
    if (IsWideTextFile(bytes)) {
      return {false, "The settings file " + fileName_ +
                         " is stored as Unicode (UTF-16), which this saver cannot write; it was left "
                         "unchanged."};
    }
    IniDocument document = IniDocument::Adopt(std::move(bytes));
    if (!document.Complete()) {
      return {false, "The settings file " + fileName_ +
                         " holds more lines than this saver can edit safely; it was left unchanged."};
    }
    edit(document);
    const std::string out = document.Serialize();

    // Written beside the file, then put in its place in one step: the file is
    // either the old one or the new one, never a part of either.
    const std::string folder(FolderPart(fileName_));
    char temporary[MAX_PATH + 1] = {};
    if (!GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "fss", 0, temporary)) {
      return Failed("The folder " + folder + " does not accept new files; nothing was saved",
                    GetLastError());
    }
    if (!WriteWholeFile(temporary, out, error)) {
      DeleteFileA(temporary);
      return Failed("The settings could not be written to " + folder + "; nothing was saved", error);
    }
    // Hidden or system stays hidden or system: ReplaceFileA keeps the old
    // file's attributes on Windows but not under Wine, so carry them over.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (attributes & kept)) SetFileAttributesA(temporary, attributes & kept);
    const TSwapResult swap = SwapInFile(system, fileName_, temporary, read == win::FileRead::kRead);
    if (swap.outcome == TSwapOutcome::kLeftInTemporary) {
      return Failed("The settings file " + fileName_ + " was removed but its new version could not take "
                    "its name; the new settings are in " + std::string(temporary),
                    swap.error);
    }
    if (swap.outcome != TSwapOutcome::kSwapped) {
      return Failed("The settings file " + fileName_ + " could not be replaced; it was left unchanged",
                    swap.error);
    }
    document_ = std::move(document);
    return {};
  } catch (const std::bad_alloc&) {
    return {false, "Not enough memory to save the settings; the file was left unchanged."};
  }
}
