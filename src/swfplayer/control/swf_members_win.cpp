// The IShockwaveFlash members over the player, each traced when asked.
#include "swfplayer/control/swf_control_win.h"

#include <string>

#include "swfplayer/control/control_helpers_win.h"

namespace swfctl {

// ---- IShockwaveFlash

void SwfControl::TraceGet(const wchar_t* name, long value) const {
  // Builds the trace line only when tracing is on, so an untraced getter never allocates the
  // string; the form is "get Name -> value".
  if (trace_.Enabled()) trace_.Line(std::wstring(L"get ") + name + L" -> " + std::to_wstring(value));
}

// Same as TraceGet but in the "put Name value" form, with no arrow.
void SwfControl::TracePut(const wchar_t* name, long value) const {
  if (trace_.Enabled()) trace_.Line(std::wstring(L"put ") + name + L" " + std::to_wstring(value));
}

// Writes the value out and then traces it. A null out pointer returns E_POINTER before anything is
// written or traced. The cast to long in the trace serves both the long and the int getters.
template <typename T>
HRESULT SwfControl::Report(const wchar_t* name, T value, T* out) const {
  if (!out) return E_POINTER;
  *out = value;
  TraceGet(name, static_cast<long>(value));
  return S_OK;
}

// Turns the bool into VARIANT_TRUE or VARIANT_FALSE for COM and traces it as 1 or 0.
HRESULT SwfControl::ReportFlag(const wchar_t* name, bool value, VARIANT_BOOL* out) const {
  if (!out) return E_POINTER;
  *out = value ? VARIANT_TRUE : VARIANT_FALSE;
  TraceGet(name, value ? 1 : 0);
  return S_OK;
}

// Shared by the int setters. The value is traced, then written through the reference into the
// player's own field before ApplyDisplay runs, so the player applies the new setting. A
// whole-stage refresh follows. Any int is stored as given, and the result is always S_OK.
HRESULT SwfControl::Store(const wchar_t* name, int32_t& setting, int value) {
  TracePut(name, value);
  setting = value;
  player_.ApplyDisplay();
  Refresh(true);
  return S_OK;
}

// Only two states are reported. A movie that is playing or an empty Movie name gives 4. Any other
// load state gives 0, for example a web address whose fetch has not finished.
STDMETHODIMP SwfControl::get_ReadyState(long* state) {
  return Guarded([&] {
    // 4 is "complete"; a movie that did not load never gets past "loading".
    const bool complete = player_.Load() == swf::MovieLoad::kPlaying || player_.Movie().empty();
    return Report(L"ReadyState", complete ? 4L : 0L, state);
  });
}

STDMETHODIMP SwfControl::get_TotalFrames(long* frames) {
  return Guarded([&] { return Report(L"TotalFrames", static_cast<long>(player_.TotalFrames()), frames); });
}

STDMETHODIMP SwfControl::get_Playing(VARIANT_BOOL* playing) {
  // Read at the current clock time, because the player's state depends on when it is asked.
  return Guarded([&] { return ReportFlag(L"Playing", player_.Playing(Now()), playing); });
}

// Any non-zero VARIANT_BOOL counts as true. This traces "put Playing 1" and then, through Play, a
// "Play" line as well.
STDMETHODIMP SwfControl::put_Playing(VARIANT_BOOL playing) {
  return Guarded([&] {
    TracePut(L"Playing", playing ? 1 : 0);
    return playing ? Play() : Stop();
  });
}

STDMETHODIMP SwfControl::get_Quality(int* quality) {
  return Guarded([&] { return Report(L"Quality", static_cast<int>(player_.quality), quality); });
}

STDMETHODIMP SwfControl::put_Quality(int quality) {
  return Guarded([&] { return Store(L"Quality", player_.quality, quality); });
}

STDMETHODIMP SwfControl::get_ScaleMode(int* mode) {
  return Guarded([&] { return Report(L"ScaleMode", static_cast<int>(player_.scaleMode), mode); });
}

STDMETHODIMP SwfControl::put_ScaleMode(int mode) {
  return Guarded([&] { return Store(L"ScaleMode", player_.scaleMode, mode); });
}

STDMETHODIMP SwfControl::get_AlignMode(int* mode) {
  return Guarded([&] { return Report(L"AlignMode", static_cast<int>(player_.alignMode), mode); });
}

STDMETHODIMP SwfControl::put_AlignMode(int mode) {
  return Guarded([&] { return Store(L"AlignMode", player_.alignMode, mode); });
}

STDMETHODIMP SwfControl::get_BackgroundColor(long* rgb) {
  return Guarded([&] {
    return Report(L"BackgroundColor", static_cast<long>(player_.BackgroundColor()), rgb);
  });
}

// Goes to PutBackgroundColor rather than Store, so ApplyDisplay is not called. The whole stage is
// refreshed because the colour fills all of it. The trace shows the value in decimal.
STDMETHODIMP SwfControl::put_BackgroundColor(long rgb) {
  return Guarded([&] {
    TracePut(L"BackgroundColor", rgb);
    player_.PutBackgroundColor(static_cast<int32_t>(rgb));
    Refresh(true);
    return S_OK;
  });
}

STDMETHODIMP SwfControl::get_Loop(VARIANT_BOOL* loop) {
  return Guarded([&] { return ReportFlag(L"Loop", player_.Loop(), loop); });
}

STDMETHODIMP SwfControl::put_Loop(VARIANT_BOOL loop) {
  return Guarded([&] {
    TracePut(L"Loop", loop ? 1 : 0);
    // Comparing against VARIANT_FALSE makes any non-zero value mean looping. Only the frame-marker
    // area is refreshed.
    player_.PutLoop(loop != VARIANT_FALSE, Now());
    Refresh(false);
    return S_OK;
  });
}

// The output is set to null before the guarded work, so every failure leaves the caller holding
// null. The copy uses the string's length rather than a terminator, and a failed allocation gives
// E_OUTOFMEMORY.
STDMETHODIMP SwfControl::get_Movie(BSTR* movie) {
  if (!movie) return E_POINTER;
  *movie = nullptr;
  return Guarded([&] {
    const std::wstring& name = player_.Movie();
    if (trace_.Enabled()) trace_.Line(L"get Movie -> " + name);
    *movie = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    return *movie ? S_OK : E_OUTOFMEMORY;
  });
}

// A null BSTR is taken as an empty name. The old fetch is dropped first: its destructor cancels
// it, and OnFetched ignores a completion once fetch_ no longer matches. StartFetch then begins a
// new download only when a window exists and the name is an http or https address.
STDMETHODIMP SwfControl::put_Movie(BSTR movie) {
  return Guarded([&] {
    const std::wstring name = movie ? std::wstring(movie, SysStringLen(movie)) : std::wstring();
    if (trace_.Enabled()) trace_.Line(L"put Movie " + name);
    fetch_.reset();
    player_.PutMovie(name, Now());
    StartFetch();
    Refresh(true);
    return S_OK;
  });
}

STDMETHODIMP SwfControl::get_FrameNum(long* frame) {
  return Guarded([&] { return Report(L"FrameNum", static_cast<long>(player_.FrameNum(Now())), frame); });
}

STDMETHODIMP SwfControl::put_FrameNum(long frame) {
  return Guarded([&] {
    TracePut(L"FrameNum", frame);
    // The long is narrowed to int32_t. Range handling is left to PutFrameNum, and only the frame
    // marker is redrawn.
    player_.PutFrameNum(static_cast<int32_t>(frame), Now());
    Refresh(false);
    return S_OK;
  });
}

// Zooming and panning are not offered; the calls are only recorded.
HRESULT SwfControl::Record(const wchar_t* call) const {
  // The arguments of these calls are ignored. Only the call's name reaches the trace, and the
  // result is always S_OK.
  return Guarded([&] {
    if (trace_.Enabled()) trace_.Line(call);
    return S_OK;
  });
}

STDMETHODIMP SwfControl::SetZoomRect(long, long, long, long) { return Record(L"SetZoomRect"); }
STDMETHODIMP SwfControl::Zoom(int) { return Record(L"Zoom"); }
STDMETHODIMP SwfControl::Pan(long, long, int) { return Record(L"Pan"); }

// Refresh(false) also calls ScheduleTimer, which arms the frame timer for the now-running movie.
STDMETHODIMP SwfControl::Play() {
  return Guarded([&] {
    if (trace_.Enabled()) trace_.Line(L"Play");
    player_.Play(Now());
    Refresh(false);
    return S_OK;
  });
}

// After the stop, ScheduleTimer inside Refresh kills the frame timer once the player reports no
// next frame.
STDMETHODIMP SwfControl::Stop() {
  return Guarded([&] {
    if (trace_.Enabled()) trace_.Line(L"Stop");
    player_.Stop(Now());
    Refresh(false);
    return S_OK;
  });
}

// The frame is read before stopping, using one timestamp, so the step is from the frame on screen.
// For example, frame 5 leaves the movie stopped at 4. At frame 0 the movie only stops.
STDMETHODIMP SwfControl::Back() {
  return Guarded([&] {
    if (trace_.Enabled()) trace_.Line(L"Back");
    const int64_t now = Now();
    const int32_t frame = player_.FrameNum(now);
    player_.Stop(now);
    if (frame > 0) player_.PutFrameNum(frame - 1, now);
    Refresh(false);
    return S_OK;
  });
}

// A negative frame number only stops the movie. Otherwise it steps one frame on, for example from
// 12 to 13. Whether the upper end is clamped is left to PutFrameNum.
STDMETHODIMP SwfControl::Forward() {
  return Guarded([&] {
    if (trace_.Enabled()) trace_.Line(L"Forward");
    const int64_t now = Now();
    const int32_t frame = player_.FrameNum(now);
    player_.Stop(now);
    if (frame >= 0) player_.PutFrameNum(frame + 1, now);
    Refresh(false);
    return S_OK;
  });
}

STDMETHODIMP SwfControl::Rewind() {
  return Guarded([&] {
    if (trace_.Enabled()) trace_.Line(L"Rewind");
    player_.Rewind(Now());
    Refresh(false);
    return S_OK;
  });
}

}  // namespace swfctl
