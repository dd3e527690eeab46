// The control object: creation, lifetime and the interfaces it answers to.
#include "swfplayer/control/swf_control_win.h"

#include <cstdio>
#include <memory>
#include <string>

#include "common/text_win.h"
#include "swfplayer/control/control_helpers_win.h"
#include "swfplayer/control/module_win.h"
#include "player/device_fonts.h"
#include "player/sound/mp3_decoder.h"
#include "player/sound/sound_output.h"
#include "swf/bitmap.h"
#include "swf/movie.h"
#include "swfplayer/core/built_in_movie.h"
#include "swfplayer/core/byte_source.h"

namespace swfctl {
namespace {

// A stage of 550 x 400 pixels until the container says otherwise.
constexpr LONG kHimetricPerPixel = 2540 / 96;

// The whole movie for the built-in player, with what the system lends it:
// WIC for bitmaps, GDI for device fonts, ACM for MP3 and waveOut for sound.
std::unique_ptr<swf::MovieContent> LoadBuiltInMovie(const std::wstring& path,
                                                    const CallTrace& trace) {
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return nullptr;
  std::string reason;
  std::unique_ptr<swf::MovieContent> content;
  try {
    const swf::Movie read = swf::ReadMovieStream(file);  // closes the file
    swf::BuiltInServices services;
    services.images = &swf::PlatformImageDecoder();
    services.fonts = player::PlatformDeviceFonts();
    services.mp3 = sound::CreateSystemMp3Decoder;
    services.soundOutput = [](sound::Mixer& mixer) { return sound::CreateSystemSoundOutput(mixer); };
    if (trace.Enabled()) {
      services.trace = [&trace](const std::string& line) {
        // Scripts trace UTF-8 text.
        trace.Line(L"trace " + win::Widen(line, CP_UTF8));
      };
    }
    content = swf::CreateBuiltInMovie(read, services, &reason);
  } catch (const std::bad_alloc&) {
    // A movie too big for what the process can get (a 32-bit one sooner) is
    // a movie that cannot play, not the end of the show.
    content.reset();
    reason = "not enough memory for the movie";
  }
  if (!content && trace.Enabled()) {
    trace.Line(L"not playable: " + win::Widen(reason, CP_UTF8));
  }
  return content;
}

std::unique_ptr<swf::ByteSource> OpenLocalFile(const std::wstring& path) {
  // A folder opens on some systems; it is no movie either way.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return nullptr;
  }
  std::FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return nullptr;
  return std::make_unique<swf::FileSource>(file);
}

}  // namespace

HRESULT CreateSwfControl(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return Guarded([&] {
    const auto control = win::ComPtr<SwfControl>::Adopt(new SwfControl());
    return control->QueryInterface(iid, object);
  });
}

SwfControl::SwfControl()
    : player_(OpenLocalFile, [this](const std::wstring& path) { return LoadBuiltInMovie(path, trace_); }) {
  ObjectCreated();
  extent_.cx = 550 * kHimetricPerPixel;
  extent_.cy = 400 * kHimetricPerPixel;
}

SwfControl::~SwfControl() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  ReleaseInPlaceSite();
  site_.Reset();
  adviseHolder_.Reset();
  viewSink_.Reset();
  ObjectDestroyed();
}

// ---- IUnknown

STDMETHODIMP SwfControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IShockwaveFlash) {
    *object = static_cast<IShockwaveFlash*>(this);
  } else if (iid == IID_IOleObject) {
    *object = static_cast<IOleObject*>(this);
  } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject) {
    *object = static_cast<IOleInPlaceObject*>(this);
  } else if (iid == IID_IOleInPlaceActiveObject) {
    *object = static_cast<IOleInPlaceActiveObject*>(this);
  } else if (iid == IID_IOleControl) {
    *object = static_cast<IOleControl*>(this);
  } else if (iid == IID_IViewObject || iid == IID_IViewObject2) {
    *object = static_cast<IViewObject2*>(this);
  } else if (iid == IID_IPersist || iid == IID_IPersistStreamInit) {
    *object = static_cast<IPersistStreamInit*>(this);
  } else if (iid == IID_IPersistPropertyBag) {
    *object = static_cast<IPersistPropertyBag*>(this);
  } else if (iid == IID_IStageFrames) {
    *object = static_cast<IStageFrames*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) SwfControl::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) SwfControl::Release() {
  const LONG left = InterlockedDecrement(&references_);
  if (left == 0) delete this;
  return left;
}

}  // namespace swfctl
