// Faults a saver meets unattended on machines its author never sees. Nothing
// crashes, nothing hangs the screen without a way out, no settings file is
// lost or half-written. One row per fault: what the user sees, what is kept,
// and where it is tested (rows tested elsewhere are only named here).
//
// fault                                   | the user sees                          | kept                        | test
// ----------------------------------------+----------------------------------------+-----------------------------+------------------------------------------------------
// settings file read-only                 | a message on OK, the dialog stays      | the file as it was          | Dialog.FailedSaveSaysSoAndKeepsTheDialogAndTheFile;
//                                         |                                        |                             | unit SettingsFile.ReadOnlyFileIsLeftUntouchedAndReported
// settings file in a read-only folder     | the save goes through (the attribute   | the file, whole, nothing    | FaultsSettings (below)
//                                         | does not guard a folder's files)       | left beside it              |
// locked by another process, no sharing   | a message on OK, the dialog stays; a   | the file as it was          | FaultsSettings; unit SettingsFile.FailedSavesLeaveNothingBehind
//                                         | dialog opened meanwhile shows defaults |                             |
//                                         | and will not save them, even once the  |                             |
//                                         | lock is gone: reopen it                |                             |
// replaced while the dialog is open       | nothing                                | the new file's other keys   | FaultsSettings; unit SettingsFile.SaveStartsFromTheFileAsItIsNow
// deleted while the show runs             | the show goes on                       | no file is made up          | FaultsShow
// saver's folder on a 250+ character path | dialog, show and save as anywhere      | the file, whole             | FaultsSettings
// a second copy started while saving      | the second ends without a window or    | the file old or new, whole  | FaultsSettings; StartupGuard.SecondCopyEndsAtOnceAndLeavesTheFirst
//                                         | opens normally                         |                             |
// truncated movie, garbage, empty file    | the next movie                         | the show                    | FaultsShow
// zip bomb (CWS inflating to 3 GB)        | the next movie                         | the show, its memory        | FaultsShow
// endless script loop                     | the next movie; a key ends the show    | the show                    | FaultsShow
// unbounded recursion                     | the next movie                         | the show                    | FaultsShow
// a million duplicateMovieClip calls      | the next movie; a key ends the show    | the show, its memory        | FaultsShow
// a movie that loads itself               | the next movie                         | the show                    | FaultsShow
// a movie deleted while it plays          | the next movie; on its next turn it is | the show                    | FaultsShow
//                                         | skipped as missing                     |                             |
// web movie: server stalls / closes       | the next movie after the download time | the show                    | ShowWebMovie.PlaysOrMovesOnAfterTheDownloadTime
// password libraries missing              | the show closes (no password to ask)   | -                           | ShowPassword.PasswordInUseWithoutTheLibraryClosesTheShow
// password refused                        | the show stays, input tolerance resets | -                           | ShowPassword.RefusedPasswordKeepsTheShow*
// preview's parent destroyed mid-paint    | the preview ends                       | -                           | FaultsPreview; Preview.EndsWhenThePreviewAreaIsDestroyed
// movie fuzzing (reader, player, scripts, sound) under the sanitizers: make fuzz.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog/config_ids.h"
#include "fault_movies.h"
#include "harness.h"
#include "show_movie_saver.h"
#include "show_support.h"

namespace {

namespace ids = config_ids;

constexpr DWORD kWait = 20000;

// Sent, not posted, and never waited on: a modal box may open from it.
void Press(HWND form, int id) {
  bb::Click(bb::ControlById(form, id));
  bb::Settle(form);
}

bool MuteChecked(HWND form) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(bb::ControlById(form, ids::kMuteCheck), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
  return result == BST_CHECKED;
}

// The dialog of a saver; the message box it opens, if any.
struct DialogRun {
  explicit DialogRun(const std::string& scr, const std::string& folder) : process(scr, "/c", folder) {
    form = process.WaitForWindowOfClass(ids::kFormClass, kWait);
    if (form) bb::Settle(form);
  }
  HWND MessageBox(DWORD ms) {
    return process.WaitForWindow([](HWND hwnd) { return bb::ClassName(hwnd) == "#32770"; }, ms);
  }
  bb::SaverProcess process;
  HWND form = nullptr;
};

const char kSettings[] = "[Set]\r\nFlashMute=0\r\nFlashSize=1\r\nNotTheDialogs=kept\r\n";

// ---------------------------------------------------------------------------
// The settings file.

TEST(FaultsSettings, ReadOnlyFolderStillTakesTheSave) {
  bb::InstalledSaver saver("Read Only Folder");
  saver.WriteSettings(kSettings);
  std::string folder = saver.Folder();
  folder.pop_back();
  ASSERT_TRUE(SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_READONLY));
  DialogRun dialog(saver.ScrPath(), saver.Folder());
  ASSERT_NE(dialog.form, nullptr);
  Press(dialog.form, ids::kMuteCheck);
  Press(dialog.form, ids::kOkButton);
  const bool closed = dialog.process.WaitForExit(kWait);
  SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_TRUE(closed);
  const std::string saved = saver.ReadSettings();
  EXPECT_NE(saved.find("FlashMute=1\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("NotTheDialogs=kept\r\n"), std::string::npos) << saved;
  EXPECT_EQ(bb::FolderNames(saver.Folder()).size(), 2u) << "the saver and its settings, nothing else";
}

TEST(FaultsSettings, LockedFileIsNeitherReadNorWrittenAndSaysSo) {
  bb::InstalledSaver saver("Locked File");
  saver.WriteSettings(kSettings);
  HANDLE held = CreateFileA(saver.SettingsPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    // Opened while the file is held: the defaults, and an OK cannot save.
    DialogRun dialog(saver.ScrPath(), saver.Folder());
    ASSERT_NE(dialog.form, nullptr);
    Press(dialog.form, ids::kOkButton);
    HWND box = dialog.MessageBox(kWait);
    ASSERT_NE(box, nullptr) << "a message says that the save failed";
    EXPECT_NE(bb::WindowText(GetDlgItem(box, 0xFFFF)).find(saver.SettingsPath()), std::string::npos);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(bb::WaitUntil([&] { return !IsWindow(box); }, kWait));
    EXPECT_TRUE(IsWindowVisible(dialog.form)) << "the dialog stays for another try";
    // Free again, the file still holds the user's values, not the defaults
    // this dialog shows: OK must not write them over it.
    CloseHandle(held);
    held = INVALID_HANDLE_VALUE;
    Press(dialog.form, ids::kOkButton);
    box = dialog.MessageBox(kWait);
    ASSERT_NE(box, nullptr) << "a message says why the defaults were not saved";
    EXPECT_NE(bb::WindowText(GetDlgItem(box, 0xFFFF)).find("open them again"), std::string::npos);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(bb::WaitUntil([&] { return !IsWindow(box); }, kWait));
    Press(dialog.form, ids::kCancelButton);
    EXPECT_TRUE(dialog.process.WaitForExit(kWait));
  }
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  EXPECT_EQ(saver.ReadSettings(), kSettings);
  EXPECT_EQ(bb::FolderNames(saver.Folder()).size(), 2u);
}

TEST(FaultsSettings, FileReplacedWhileTheDialogIsOpenKeepsTheNewFilesKeys) {
  bb::InstalledSaver saver("Replaced File");
  saver.WriteSettings(kSettings);
  DialogRun dialog(saver.ScrPath(), saver.Folder());
  ASSERT_NE(dialog.form, nullptr);
  const std::string replacement = "[Set]\r\nFlashSize=2\r\nWrittenMeanwhile=1\r\n[Flash]\r\nC:\\m.swf=1\r\n";
  // Put in its place as an editor saves: a new file renamed over the old.
  const std::string fresh = saver.Folder() + "fresh.tmp";
  ASSERT_TRUE(bb::WriteFileBytes(fresh, replacement));
  ASSERT_TRUE(MoveFileExA(fresh.c_str(), saver.SettingsPath().c_str(), MOVEFILE_REPLACE_EXISTING));
  Press(dialog.form, ids::kOkButton);
  ASSERT_TRUE(dialog.process.WaitForExit(kWait));
  const std::string saved = saver.ReadSettings();
  EXPECT_NE(saved.find("WrittenMeanwhile=1\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[Flash]\r\nC:\\m.swf=1\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("FlashSize=1\r\n"), std::string::npos) << "what the dialog showed wins: " << saved;
  EXPECT_EQ(saved.find("NotTheDialogs"), std::string::npos) << saved;
}

// A folder of 250 characters, the settings file just inside the classic
// path limit ("S.002" makes 256 characters).
TEST(FaultsSettings, SaverFolderOnALongPathWorksAsAnywhere) {
  TempFolder root;
  std::string folder = root.Path();
  while (folder.size() < 250) {
    folder += std::string(std::min<size_t>(100, 250 - folder.size()), 'd');
    // Past 248 characters only the wide function with its long-path prefix
    // makes a folder.
    const std::string wide = "\\\\?\\" + folder;
    ASSERT_TRUE(CreateDirectoryW(std::wstring(wide.begin(), wide.end()).c_str(), nullptr)) << folder.size();
    if (folder.size() < 250) folder += "\\";
  }
  folder += "\\";
  const std::string scr = folder + "S.scr";
  const std::string settings = folder + "S.002";
  ASSERT_TRUE(CopyFileA(bb::SaverExe().c_str(), scr.c_str(), FALSE));
  ASSERT_TRUE(bb::WriteFileBytes(settings, kSettings));
  {
    DialogRun dialog(scr, folder);
    ASSERT_NE(dialog.form, nullptr);
    EXPECT_FALSE(MuteChecked(dialog.form));
    Press(dialog.form, ids::kMuteCheck);
    Press(dialog.form, ids::kOkButton);
    HWND box = dialog.MessageBox(1500);
    EXPECT_EQ(box, nullptr) << bb::WindowText(GetDlgItem(box, 0xFFFF));
    if (box) {
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      Press(dialog.form, ids::kCancelButton);
    }
    EXPECT_TRUE(dialog.process.WaitForExit(kWait));
  }
  const std::string saved = bb::ReadFileBytes(settings);
  EXPECT_NE(saved.find("FlashMute=1\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("NotTheDialogs=kept\r\n"), std::string::npos) << saved;
  EXPECT_EQ(bb::FolderNames(folder).size(), 2u);

  // The show plays the movies beside it.
  const std::vector<std::string> movies = {folder + "a.swf", folder + "b.swf"};
  for (const std::string& movie : movies) ASSERT_TRUE(bb::WriteFileBytes(movie, faultmovie::Plain()));
  ASSERT_TRUE(bb::WriteFileBytes(settings, bb::ShowSettings({{"FlashEngine", "2"}, {"FlashStopTime", "-1"}}, movies)));
  bb::EnvironmentValue trace("FLASHSAVER_SWF_TRACE", folder + "trace.txt");
  bb::ForegroundWindow front;
  bb::SaverProcess show(scr, "/s", folder);
  ASSERT_NE(bb::StartShow(show), nullptr);
  std::vector<std::string> puts;
  EXPECT_TRUE(bb::WaitUntil(
      [&] {
        puts.clear();
        for (const std::string& line : bb::ReadLines(folder + "trace.txt")) {
          if (line.rfind("put Movie ", 0) == 0) puts.push_back(line.substr(10));
        }
        return puts.size() >= 3;
      },
      kWait, 100));
  // With no stop time a fourth movie may come between two looks.
  if (puts.size() > 3) puts.resize(3);
  EXPECT_EQ(puts, std::vector<std::string>({movies[0], movies[1], movies[0]}));
  bb::PressKey(VK_SPACE);
  EXPECT_TRUE(show.WaitForExit(kWait));
  // Too deep for the temporary folder's own clean-up.
  for (const std::string& name : bb::FolderNames(folder)) {
    const std::string wide = "\\\\?\\" + folder + name;
    DeleteFileW(std::wstring(wide.begin(), wide.end()).c_str());
  }
  for (std::string level = folder.substr(0, folder.size() - 1); level.size() > root.Path().size();
       level = level.substr(0, level.find_last_of('\\'))) {
    const std::string wide = "\\\\?\\" + level;
    RemoveDirectoryW(std::wstring(wide.begin(), wide.end()).c_str());
  }
}

TEST(FaultsSettings, SecondCopyStartedWhileTheFirstSavesFindsTheFileWhole) {
  bb::InstalledSaver saver("Second Copy");
  saver.WriteSettings(kSettings);
  std::string first;  // what the first OK wrote
  for (int round = 0; round < 3; ++round) {
    const std::string before = saver.ReadSettings();
    DialogRun dialog(saver.ScrPath(), saver.Folder());
    ASSERT_NE(dialog.form, nullptr);
    Press(dialog.form, ids::kMuteCheck);
    bb::Click(bb::ControlById(dialog.form, ids::kOkButton));
    // Started at the moment of the save, staggered a little each round.
    Sleep(round * 15);
    bb::SaverProcess second(saver.ScrPath(), "/c", saver.Folder());
    const std::string seen = saver.ReadSettings();
    EXPECT_TRUE(dialog.process.WaitForExit(kWait)) << round;
    // The second copy either gave way to the first or opened its own dialog.
    HWND other = second.WaitForWindowOfClass(ids::kFormClass, 3000);
    if (other) {
      Press(other, ids::kCancelButton);
    }
    EXPECT_TRUE(second.WaitForExit(kWait)) << round;
    const std::string after = saver.ReadSettings();
    EXPECT_TRUE(seen == before || seen == after) << round << ": read half-written:\n" << seen;
    EXPECT_NE(after, before) << round;
    EXPECT_EQ(bb::FolderNames(saver.Folder()).size(), 2u) << round;
  }
}

// ---------------------------------------------------------------------------
// Movies that break, explode, never end or vanish, one after the other in a
// show that replaces each as fast as the tick rules allow.

TEST(FaultsShow, EveryBadMovieIsReplacedAndAKeyStillEndsTheShow) {
  using namespace faultmovie;
  bb::MovieSaver saver;
  const std::vector<std::pair<std::string, std::string>> movies = {
      {"plain.swf", Plain()},
      {"truncated.swf", Truncated()},
      {"garbage.swf", Garbage()},
      {"empty.swf", ""},
      {"zip_bomb.swf", ZipBomb()},
      {"huge_declared.swf", HugeDeclared()},
      {"endless_loop.swf", EndlessLoop()},
      {"recursion.swf", UnboundedRecursion()},
      {"duplicates.swf", MillionDuplicates()},
      {"loads_itself.swf", LoadsItself("loads_itself.swf")},
      {"deleted.swf", Plain(0x00FF00, 40)},
  };
  std::vector<std::string> paths;
  for (const auto& m : movies) paths.push_back(saver.Add(m.first, m.second));
  saver.Write({{"FlashEngine", "2"}, {"FlashStopTime", "-1"}, {"FlashDownloadTime", "0"}, {"MouseMove", "0"}},
              paths);
  bb::ForegroundWindow front;
  bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
  ASSERT_NE(bb::StartShow(show), nullptr);

  // The last movie is deleted while it plays, and the settings file while
  // the show runs: neither is needed any more.
  ASSERT_TRUE(saver.WaitForPuts(paths.size(), 60000)) << saver.Puts().size() << " puts";
  EXPECT_TRUE(DeleteFileA(paths.back().c_str()));
  EXPECT_TRUE(DeleteFileA(saver.Saver().SettingsPath().c_str()));
  // Round two, the vanished movie included, and on to round three.
  ASSERT_TRUE(saver.WaitForPuts(2 * paths.size() + 1, 60000)) << saver.Puts().size() << " puts";
  EXPECT_TRUE(show.Running());
  const std::vector<std::string> trace = saver.Trace();
  for (const std::string& path : paths) {
    // A tick that reads no frame, then one more: at most a few ticks each.
    const int ticks = bb::TicksOf(trace, path);
    EXPECT_GE(ticks, 1) << path;
    EXPECT_LE(ticks, 4) << path;
  }
  EXPECT_EQ(GetFileAttributesA(saver.Saver().SettingsPath().c_str()), INVALID_FILE_ATTRIBUTES)
      << "the show writes no settings";

  // A key during the endless loop ends the show.
  ASSERT_TRUE(bb::WaitUntil(
      [&] {
        const std::vector<std::string> puts = saver.Puts();
        return !puts.empty() && bb::FileNamePart(puts.back()) == "endless_loop.swf";
      },
      60000, 10));
  bb::PressKey(VK_SPACE);
  EXPECT_TRUE(show.WaitForExit(8000));
  EXPECT_LT(show.ExitCode(), 0xC0000000u) << "no crash";
}

// The show held on one movie that keeps the player busy: input still ends it.
TEST(FaultsShow, KeyEndsTheShowOfABusyMovie) {
  for (const auto& movie : {std::make_pair("duplicates.swf", faultmovie::MillionDuplicates()),
                            std::make_pair("endless_loop.swf", faultmovie::EndlessLoop())}) {
    bb::MovieSaver saver;
    saver.Write({{"FlashEngine", "2"}, {"FlashStopTime", "60"}, {"MouseMove", "0"}},
                {saver.Add(movie.first, movie.second)});
    bb::ForegroundWindow front;
    bb::SaverProcess show(saver.Saver().ScrPath(), "/s", saver.Saver().Folder());
    ASSERT_NE(bb::StartShow(show), nullptr) << movie.first;
    ASSERT_TRUE(saver.WaitForPuts(1, 10000)) << movie.first;
    // Let it get going: a few ticks of the busy frame.
    bb::WaitUntil([&] { return saver.Trace().size() > 6; }, 5000, 100);
    bb::PressKey(VK_SPACE);
    EXPECT_TRUE(show.WaitForExit(8000)) << movie.first;
    EXPECT_LT(show.ExitCode(), 0xC0000000u) << movie.first;
  }
}

// ---------------------------------------------------------------------------
// The preview's parent destroyed while the preview paints.

TEST(FaultsPreview, ParentDestroyedMidPaintEndsThePreview) {
  bb::InstalledSaver saver("Preview Paint");
  for (int delay : {0, 5, 30}) {
    HWND frame = CreateWindowExA(0, "STATIC", "Display Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                 400, 300, nullptr, nullptr, nullptr, nullptr);
    HWND area = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 40, 30, 152, 112, frame,
                                nullptr, nullptr, nullptr);
    bb::SaverProcess preview(saver.ScrPath(), "/p " + std::to_string(reinterpret_cast<INT_PTR>(area)),
                             saver.Folder());
    HWND form = nullptr;
    ASSERT_TRUE(bb::WaitUntil([&] { return (form = GetWindow(area, GW_CHILD)) != nullptr; }, kWait)) << delay;
    // Paints asked for over and over, and the parent gone in the middle.
    for (int i = 0; i < 20; ++i) {
      RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      SendNotifyMessageA(form, WM_PAINT, 0, 0);
    }
    Sleep(delay);
    DestroyWindow(frame);
    EXPECT_TRUE(preview.WaitForExit(5000)) << delay;
    EXPECT_LT(preview.ExitCode(), 0xC0000000u) << "no crash, " << delay;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

}  // namespace
