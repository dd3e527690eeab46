// What the interpreter needs from the movie: the clips of the display list,
// their properties and timelines, drawing and text, the clock and the trace
// sink. The player implements it; tests give a fake. Every call must accept
// a clip id that has since been removed (then it does nothing or answers 0).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sound {
class SoundObject;
}

namespace avm1 {

using ClipId = uint32_t;
constexpr ClipId kNoClip = 0;

// The property indices of GetProperty/SetProperty, in the bytecode's order.
enum class ClipProp : int {
  X = 0, Y, XScale, YScale, CurrentFrame, TotalFrames, Alpha, Visible, Width, Height,
  Rotation, Target, FramesLoaded, Name, DropTarget, Url, HighQuality, FocusRect,
  SoundBufTime, Quality, XMouse, YMouse, Count
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // pixels
};

// One fill or line style of the drawing API. Gradient fills carry their
// stops; bitmap fills are left to the player.
struct DrawStyle {
  bool gradient = false, radial = false;
  uint32_t rgb = 0;
  double alpha = 100;  // 0..100
  std::vector<uint32_t> colors;
  std::vector<double> alphas, ratios;
  double matrix[6] = {1, 0, 0, 1, 0, 0};  // a b c d tx ty (pixels)
  double thickness = -1;                   // line styles: -1 = no line
};

class Host {
 public:
  virtual ~Host() = default;

  // The display tree.
  virtual ClipId Level(int level) = 0;  // kNoClip when that level is empty
  virtual ClipId Parent(ClipId clip) = 0;
  virtual ClipId ChildByName(ClipId parent, const std::string& name, bool caseSensitive) = 0;
  virtual std::vector<ClipId> Children(ClipId parent) { (void)parent; return {}; }
  virtual bool Alive(ClipId clip) = 0;
  virtual std::string Name(ClipId clip) = 0;
  virtual void SetName(ClipId clip, const std::string& name) { (void)clip; (void)name; }
  virtual bool IsTextField(ClipId clip) { (void)clip; return false; }
  virtual bool IsButton(ClipId clip) { (void)clip; return false; }

  // Numeric properties (_x .. _ymouse except the textual ones, which the
  // interpreter composes from Name/Parent or asks through Text below).
  virtual double GetNumber(ClipId clip, ClipProp prop) = 0;
  virtual void SetNumber(ClipId clip, ClipProp prop, double value) = 0;
  virtual std::string DropTarget(ClipId clip) { (void)clip; return ""; }
  virtual std::string Url(ClipId clip) { (void)clip; return ""; }
  virtual std::string Quality() { return "HIGH"; }

  // Timeline control. Frames count from 1.
  virtual void GotoFrame(ClipId clip, int frame, bool play) = 0;
  virtual bool GotoLabel(ClipId clip, const std::string& label, bool play) = 0;
  virtual void SetPlaying(ClipId clip, bool play) = 0;
  // Runs the actions of a frame (number from 1, or label) of clip now
  // (ActionCall); the player hands them back through Vm::RunActions.
  virtual void CallFrame(ClipId clip, const std::string& frame) { (void)clip; (void)frame; }

  // Creation and depth. Each answers kNoClip (or false) when it cannot.
  virtual ClipId Duplicate(ClipId clip, const std::string& name, int depth) = 0;
  virtual ClipId Attach(ClipId parent, const std::string& linkage, const std::string& name, int depth) = 0;
  virtual ClipId CreateEmpty(ClipId parent, const std::string& name, int depth) = 0;
  virtual ClipId CreateTextField(ClipId parent, const std::string& name, int depth, double x, double y,
                                 double width, double height) {
    (void)parent; (void)name; (void)depth; (void)x; (void)y; (void)width; (void)height;
    return kNoClip;
  }
  virtual void Remove(ClipId clip) = 0;
  virtual int Depth(ClipId clip) = 0;
  virtual void SwapDepths(ClipId clip, int depth) = 0;
  virtual ClipId AtDepth(ClipId parent, int depth) { (void)parent; (void)depth; return kNoClip; }
  virtual int NextHighestDepth(ClipId parent) { (void)parent; return 0; }

  // Geometry, in pixels.
  virtual Bounds GetBounds(ClipId clip, ClipId space) { (void)clip; (void)space; return {}; }
  virtual void LocalToGlobal(ClipId clip, double& x, double& y) { (void)clip; (void)x; (void)y; }
  virtual void GlobalToLocal(ClipId clip, double& x, double& y) { (void)clip; (void)x; (void)y; }
  virtual bool HitTestPoint(ClipId clip, double x, double y, bool shape) {
    (void)clip; (void)x; (void)y; (void)shape; return false;
  }
  virtual void SetMask(ClipId clip, ClipId mask) { (void)clip; (void)mask; }
  virtual void StartDrag(ClipId clip, bool lockCenter) { (void)clip; (void)lockCenter; }
  virtual void StopDrag() {}

  // The drawing API.
  virtual void DrawClear(ClipId clip) { (void)clip; }
  virtual void DrawLineStyle(ClipId clip, const DrawStyle& style) { (void)clip; (void)style; }
  virtual void DrawBeginFill(ClipId clip, const DrawStyle& style) { (void)clip; (void)style; }
  virtual void DrawEndFill(ClipId clip) { (void)clip; }
  virtual void DrawMoveTo(ClipId clip, double x, double y) { (void)clip; (void)x; (void)y; }
  virtual void DrawLineTo(ClipId clip, double x, double y) { (void)clip; (void)x; (void)y; }
  virtual void DrawCurveTo(ClipId clip, double cx, double cy, double x, double y) {
    (void)clip; (void)cx; (void)cy; (void)x; (void)y;
  }

  // Text fields.
  virtual std::string GetText(ClipId field, bool html) { (void)field; (void)html; return ""; }
  virtual void SetText(ClipId field, const std::string& text, bool html) { (void)field; (void)text; (void)html; }
  // Other text field properties by name (textColor, autoSize, ...): false
  // when the host does not keep it, then the interpreter stores it as a
  // plain variable.
  virtual bool SetFieldProperty(ClipId field, const std::string& name, double number, const std::string& text) {
    (void)field; (void)name; (void)number; (void)text; return false;
  }

  // Colour transform of a clip (Color objects): multipliers 0..1 and offsets.
  virtual void SetColorTransform(ClipId clip, const double mult[4], const double add[4]) {
    (void)clip; (void)mult; (void)add;
  }
  virtual void GetColorTransform(ClipId clip, double mult[4], double add[4]) {
    (void)clip;
    for (int i = 0; i < 4; ++i) { mult[i] = 1; add[i] = 0; }
  }

  // The world around the movie.
  virtual void Trace(const std::string& line) = 0;
  virtual double TimerMs() = 0;  // the virtual clock: ms since the movie started
  virtual double StageWidth() { return 550; }
  virtual double StageHeight() { return 400; }
  virtual bool KeyIsDown(int code) { (void)code; return false; }
  virtual int LastKey() { return 0; }
  virtual double MouseX() { return 0; }
  virtual double MouseY() { return 0; }
  // Reads a file next to the movie; the interpreter has already refused web
  // addresses and paths that leave the movie's folder. False if unreadable.
  virtual bool ReadLocalFile(const std::string& relativePath, std::string& contents) {
    (void)relativePath; (void)contents; return false;
  }
  virtual void LoadMovie(ClipId target, const std::string& relativePath) { (void)target; (void)relativePath; }
  virtual void UnloadMovie(ClipId target) { (void)target; }

  // Sound. A script's Sound object acts through its own SoundObject (target
  // kNoClip: the whole movie); nullptr from a host without sound, and then
  // the object does nothing. stopAllSounds silences the movie.
  virtual std::shared_ptr<sound::SoundObject> NewSound(ClipId target) { (void)target; return nullptr; }
  virtual void StopAllSounds() {}
};

}  // namespace avm1
