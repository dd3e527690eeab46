// Draws what the player shows: the stage in its background colour and, in
// the top left corner, the number of the frame on show, so that a picture of
// the screen tells which movie plays and that it moves.
#pragma once

#include <windows.h>

#include <cstdint>

namespace swfctl {

// The corner the frame number is drawn in, for invalidating it alone.
RECT FrameMarkerRect();
// frame < 0: no marker.
void PaintStage(HDC dc, const RECT& bounds, uint32_t stageRgb, int32_t frame);

}  // namespace swfctl
