#include "dialog/config_controls_win.h"

namespace config_controls {

namespace {

// Where a check box's or radio button's caption starts, for the room it has.
constexpr int kCaptionAfterMark = 17;

template <typename Items>
void AddItems(HWND combo, const Items& items) {
  for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

}  // namespace

void AddSizeItems(HWND combo) { AddItems(combo, config::kSizeItems); }

void AddQualityItems(HWND combo) { AddItems(combo, config::kQualityItems); }

void AddColorItems(HWND combo) {
  for (const config::ColorEntry& entry : config::kColorEntries) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name));
  }
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void SetUpNumberBox(HWND edit) { SendMessageA(edit, EM_SETLIMITTEXT, 10, 0); }

void SetUpNumberArrows(HWND arrows) {
  SendMessageA(arrows, UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(GetDlgItem(GetParent(arrows), ids::kDownloadEdit)), 0);
  SendMessageA(arrows, UDM_SETRANGE32, config::kDownloadTimeMin, config::kDownloadTimeMax);
}

void SetUpReadme(HWND memo) {
  char name[64] = {};
  GetClassNameA(memo, name, sizeof(name));
  if (lstrcmpiA(name, WC_EDITA) == 0) return;  // no rich edit on this system
  SendMessageA(memo, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
  SendMessageA(memo, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  SendMessageA(memo, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_BTNFACE));
}

const ControlRow* RowOf(int id) {
  for (const ControlRow& row : kControls) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

Place PlaceOnPage(const ControlRow& row) {
  Place place = row.place;
  if (const ControlRow* group = row.group ? RowOf(row.group) : nullptr) {
    place.x += group->place.x;
    place.y += group->place.y;
  }
  return place;
}

int CaptionRoom(const TightCaption& tight) {
  const ControlRow* caption = RowOf(tight.caption);
  const ControlRow* beside = RowOf(tight.beside);
  if (!caption || !beside) return 0;
  const Place at = PlaceOnPage(*caption);
  const Place next = PlaceOnPage(*beside);
  const int end = caption->group == tight.beside ? next.x + next.w : next.x;
  const int mark = caption->sizing == Sizing::kCheck ? kCaptionAfterMark : 0;
  return end - at.x - mark - tight.gap;
}

}  // namespace config_controls
