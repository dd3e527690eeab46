// What the player needs from a SWF file: its header (stage size, frame rate,
// frame count) and the background colour that its first frame sets.
#pragma once

#include <cstdint>

#include "swfplayer/core/byte_source.h"

namespace swf {

enum class SwfReadStatus {
  kOk,
  kEmpty,          // no bytes at all
  kNotSwf,         // no SWF signature
  kTruncated,      // ends inside the header
  kUnsupported,    // LZMA-compressed ("ZWS")
  kCorrupt,        // the compressed body does not inflate
  kUnreadable,     // the file could not be read
};

const char* StatusName(SwfReadStatus status);

struct SwfInfo {
  char compression = 0;  // 'F' plain, 'C' zlib, 'Z' LZMA
  uint8_t version = 0;
  uint32_t fileLength = 0;  // as the header states it, uncompressed
  // The stage in twips (1/20 pixel).
  int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  uint16_t frameRate = 0;  // frames per second, 8.8 fixed point
  uint16_t frameCount = 0;
  bool hasBackground = false;
  uint32_t backgroundRgb = 0;  // 0x00RRGGBB

  int32_t WidthPixels() const;
  int32_t HeightPixels() const;
};

// Reads the header and walks the first frame's tags for SetBackgroundColor.
// Never reads past what the data holds; a cut or odd tag list only means no
// background colour.
SwfReadStatus ReadSwfInfo(ByteSource& source, SwfInfo& info);
SwfReadStatus ReadSwfInfo(const uint8_t* data, size_t size, SwfInfo& info);

}  // namespace swf
