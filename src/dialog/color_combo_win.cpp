#include "dialog/color_combo_win.h"

#include "common/dpi_win.h"
#include "common/scoped_win.h"
#include "dialog/config_model.h"

namespace {
constexpr int kSwatch = 12;  // design pixels
}  // namespace

int ColorComboItemHeight(int dpi) { return ScaleDesignPixels(kSwatch + 2, dpi); }

void DrawColorComboItem(const DRAWITEMSTRUCT& draw, uint32_t customColor, int dpi) {
  HDC dc = draw.hDC;
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &draw.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (draw.itemID != static_cast<UINT>(-1)) {
    const int index = static_cast<int>(draw.itemID);
    const int swatch = ScaleDesignPixels(kSwatch, dpi);
    const int margin = ScaleDesignPixels(2, dpi);
    const int top = (draw.rcItem.top + draw.rcItem.bottom - swatch) / 2;
    RECT box = {draw.rcItem.left + margin, top, draw.rcItem.left + margin + swatch, top + swatch};
    // Only the colour bytes: a high byte would make it a palette index.
    const win::ScopedGdiObject<HBRUSH> fill(
        CreateSolidBrush(config::ColorOfEntry(index, customColor) & 0xFFFFFF));
    FillRect(dc, &box, fill.Get());
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    char name[64] = {};
    if (index >= 0 && index < config::kColorEntryCount) {
      lstrcpynA(name, config::kColorEntries[index].name, sizeof(name));
    }
    RECT text = draw.rcItem;
    text.left = box.right + ScaleDesignPixels(4, dpi);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextA(dc, name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (draw.itemState & ODS_FOCUS) DrawFocusRect(dc, &draw.rcItem);
}
