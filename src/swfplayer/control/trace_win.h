// The record of calls for black-box tests: when FLASHSAVER_SWF_TRACE names a
// file, every call the control receives appends one line to it, UTF-8, "\n"
// at the end:
//   put Movie C:\m\a.swf      get Movie -> C:\m\a.swf
//   put Quality 1             put ScaleMode 2      put AlignMode 0
//   put BackgroundColor 16711680   (decimal, 0x00RRGGBB)
//   get FrameNum -> 12        get TotalFrames -> 30
//   Play   Rewind   Stop   Back   Forward
// Each line is written at once, so a test can read the file while the show
// runs and nothing is lost when the process is ended from outside.
#pragma once

#include <string>

namespace swfctl {

class CallTrace {
 public:
  CallTrace();  // reads the variable once
  bool Enabled() const { return !path_.empty(); }
  void Line(const std::wstring& text) const;

 private:
  std::wstring path_;
};

}  // namespace swfctl
