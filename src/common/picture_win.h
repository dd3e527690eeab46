// A picture file (BMP, ICO, WMF, EMF, JPEG, GIF, chosen by extension) decoded
// by the system's own picture loader and drawn stretched into a rectangle.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include <string>

#include "common/com_ptr_win.h"

class Picture {
 public:
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // False for an extension the loader does not take, a missing or damaged
  // file; the picture is then empty.
  bool Load(const std::string& fileName);
  bool Empty() const { return !picture_; }
  void Clear();
  // Stretches the whole picture into target (device units of dc).
  void Draw(HDC dc, const RECT& target) const;

 private:
  win::ComPtr<IPicture> picture_;
};
