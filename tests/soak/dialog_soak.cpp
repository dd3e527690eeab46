#include "dialog_soak.h"

#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dialog/config_ids.h"
#include "harness.h"
#include "process_figures.h"

namespace soak {
namespace {

constexpr DWORD kWait = 20000;

// What a user does in one opening of the dialog.
enum class Step { kOkUnchanged, kToggleMuteOk, kToggleMuteBackOk, kCancel };

const char* NameOf(Step s) {
  switch (s) {
    case Step::kOkUnchanged: return "OK unchanged";
    case Step::kToggleMuteOk: return "mute toggled, OK";
    case Step::kToggleMuteBackOk: return "mute toggled back, OK";
    default: return "Cancel";
  }
}

void Press(HWND form, int id) {
  bb::Click(bb::ControlById(form, id));
  bb::Settle(form);
}

// A settings file as the profile functions read it: sections, then lines
// of key=value; anything else is damage.
std::string Invalid(const std::string& bytes) {
  bool set = false, caption = false;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) return "no line end after byte " + std::to_string(start);
    const std::string line = bytes.substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (line.back() != ']') return "bad section line: " + line;
      set = set || line == "[Set]";
      caption = caption || line == "[Caption]";
    } else if (line.find('=') == std::string::npos || line.front() == '=') {
      return "bad key line: " + line;
    }
  }
  if (!set || !caption) return "a section is missing";
  return "";
}

std::set<std::string> FolderNames(const std::string& folder) {
  const std::vector<std::string> names = bb::FolderNames(folder);
  return std::set<std::string>(names.begin(), names.end());
}

}  // namespace

int RunDialogSoak(size_t cycles, size_t every) {
  std::printf("soak: the settings dialog, %zu openings\n", cycles);
  bb::InstalledSaver saver("Dialog Soak");
  // Keys the dialog does not know and a movie list: kept through every save.
  saver.WriteSettings(
      "[Set]\r\nFlashSize=1\r\nFlashMute=0\r\nSomethingElse=kept\r\n[Flash]\r\nC:\\movies\\a.swf=1\r\n");
  const std::set<std::string> names = FolderNames(saver.Folder());

  std::string expected;  // after the first save
  std::string beforeToggle;
  size_t opened = 0, saves = 0, stable = 0, changed = 0;
  int failures = 0;
  const ULONGLONG start = GetTickCount64();
  std::printf("%8s %8s %8s %12s %10s %7s\n", "openings", "seconds", "handles", "private KB", "file bytes",
              "files");
  for (size_t i = 0; i <= cycles && failures < 5; ++i) {
    // Opening 0 saves the hand-written file once in the dialog's own form.
    const Step step = i == 0 ? Step::kOkUnchanged : static_cast<Step>((i - 1) % 4);
    bb::SaverProcess dialog(saver.ScrPath(), "/c", saver.Folder());
    HWND form = dialog.WaitForWindowOfClass(config_ids::kFormClass, kWait);
    if (!form) {
      std::printf("soak: opening %zu: no dialog\n", i);
      ++failures;
      continue;
    }
    bb::Settle(form);
    if (i > 0) ++opened;
    const ProcessFigures figures = ProcessWatch(dialog.Id(), saver.ScrPath()).Read();
    const std::string before = saver.ReadSettings();
    if (step == Step::kToggleMuteOk) beforeToggle = before;
    if (step == Step::kToggleMuteOk || step == Step::kToggleMuteBackOk) Press(form, config_ids::kMuteCheck);
    Press(form, step == Step::kCancel ? config_ids::kCancelButton : config_ids::kOkButton);
    if (!dialog.WaitForExit(kWait)) {
      std::printf("soak: opening %zu (%s): the dialog did not close\n", i, NameOf(step));
      dialog.Terminate();
      ++failures;
      continue;
    }
    const std::string after = saver.ReadSettings();
    if (step != Step::kCancel) ++saves;
    const std::string damage = Invalid(after);
    std::string fault;
    if (!damage.empty()) fault = "invalid file: " + damage;
    else if (after.find("SomethingElse=kept\r\n") == std::string::npos ||
             after.find("[Flash]\r\nC:\\movies\\a.swf=1\r\n") == std::string::npos)
      fault = "lost keys it does not know";
    else if (FolderNames(saver.Folder()) != names) fault = "files left beside it";
    else if (i == 0) expected = after;
    else if (step == Step::kOkUnchanged || step == Step::kCancel) {
      if (after != before) fault = "changed without a change";
      else ++stable;
    } else if (step == Step::kToggleMuteOk) {
      if (after == before || after.find("FlashMute=1\r\n") == std::string::npos) fault = "the change was not saved";
      else ++changed;
    } else if (after != beforeToggle) {
      fault = "not byte for byte as before the change";
    } else {
      ++stable;
    }
    if (!fault.empty()) {
      std::printf("soak: opening %zu (%s): %s\n", i, NameOf(step), fault.c_str());
      ++failures;
    }
    if (i > 0 && i % every == 0) {
      std::printf("%8zu %8.1f %8lu %12llu %10zu %7zu\n", i, (GetTickCount64() - start) / 1000.0, figures.handles,
                  figures.privateBytes / 1024, after.size(), FolderNames(saver.Folder()).size());
    }
  }
  const bool same = saver.ReadSettings() == expected;
  std::printf("openings %zu, saves %zu, unchanged and byte-stable %zu, changes saved %zu, faults %d; "
              "file at the end %s the file after the first save\n",
              opened, saves, stable, changed, failures, same ? "equals" : "DIFFERS FROM");
  return failures == 0 && same ? 0 : 1;
}

}  // namespace soak
