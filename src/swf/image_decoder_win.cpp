// JPEG, PNG and GIF through the Windows Imaging Component, converted to
// premultiplied BGRA by WIC itself.
#include <windows.h>
#include <wincodec.h>

#include "common/com_ptr_win.h"
#include "swf/bitmap.h"

namespace swf {
namespace {

// COM for the calling thread, when it has none yet.
struct ComScope {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  ~ComScope() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

BitmapStatus DecodeWithWic(const uint8_t* data, size_t size, Bitmap& out) {
  if (size > 0xFFFFFFFFu) return BitmapStatus::kTooLarge;
  ComScope com;
  win::ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.PutVoid())))
    return BitmapStatus::kUnsupported;
  win::ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(stream.Put())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))))
    return BitmapStatus::kCorrupt;
  win::ComPtr<IWICBitmapDecoder> decoder;
  if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put())))
    return BitmapStatus::kCorrupt;
  win::ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.Put()))) return BitmapStatus::kCorrupt;
  UINT width = 0, height = 0;
  if (FAILED(frame->GetSize(&width, &height))) return BitmapStatus::kCorrupt;
  if (width == 0 || height == 0) return BitmapStatus::kCorrupt;
  if (width > static_cast<UINT>(kMaxBitmapSide) || height > static_cast<UINT>(kMaxBitmapSide) ||
      static_cast<int64_t>(width) * height > kMaxBitmapPixels)
    return BitmapStatus::kTooLarge;
  win::ComPtr<IWICBitmapSource> converted;
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), converted.Put())))
    return BitmapStatus::kUnsupported;
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(height);
  out.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(out.bgra.size()), out.bgra.data()))) {
    out = Bitmap();
    return BitmapStatus::kCorrupt;
  }
  return BitmapStatus::kOk;
}

class WicImageDecoder : public ImageDecoder {
 public:
  BitmapStatus Decode(ImageFormat format, const uint8_t* data, size_t size, Bitmap& out) const override {
    if (format == ImageFormat::kUnknown) return BitmapStatus::kUnsupported;
    return DecodeWithWic(data, size, out);
  }
};

}  // namespace

const ImageDecoder& PlatformImageDecoder() {
  static const WicImageDecoder decoder;
  return decoder;
}

}  // namespace swf
