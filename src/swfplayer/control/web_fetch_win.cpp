#include "swfplayer/control/web_fetch_win.h"

#include <urlmon.h>

#include <atomic>
#include <mutex>
#include <new>
#include <thread>

#include "swfplayer/control/module_win.h"

namespace swfctl {

struct WebFetch::State {
  std::wstring address;
  HWND window = nullptr;
  UINT message = 0;
  WPARAM id = 0;
  std::atomic<bool> cancelled{false};
  std::mutex lock;
  bool done = false;
  std::optional<std::wstring> file;
};

namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  const size_t length = wcslen(prefix);
  return text.size() > length &&
         CompareStringOrdinal(text.c_str(), static_cast<int>(length), prefix,
                              static_cast<int>(length), TRUE) == CSTR_EQUAL;
}

// Lets URLMon ask, at each step of the transfer, whether to go on, and keeps
// the progress: a server that closes the connection early can leave a cut
// file that URLMon still reports as fetched.
class FetchCallback final : public IBindStatusCallback {
 public:
  explicit FetchCallback(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}
  bool CutShort() const { return expected_ > 0 && received_ < expected_; }

  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IBindStatusCallback) {
      *object = static_cast<IBindStatusCallback*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the fetching thread's stack for the whole call.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP OnStartBinding(DWORD, IBinding*) override { return Go(); }
  STDMETHODIMP GetPriority(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP OnLowResource(DWORD) override { return S_OK; }
  STDMETHODIMP OnProgress(ULONG progress, ULONG progressMax, ULONG status, LPCWSTR) override {
    if (status == BINDSTATUS_DOWNLOADINGDATA || status == BINDSTATUS_ENDDOWNLOADDATA) {
      received_ = progress;
      expected_ = progressMax;
    }
    return Go();
  }
  STDMETHODIMP OnStopBinding(HRESULT, LPCWSTR) override { return S_OK; }
  STDMETHODIMP GetBindInfo(DWORD*, BINDINFO*) override { return E_NOTIMPL; }
  STDMETHODIMP OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return Go(); }
  STDMETHODIMP OnObjectAvailable(REFIID, IUnknown*) override { return S_OK; }

 private:
  HRESULT Go() const { return cancelled_ ? E_ABORT : S_OK; }
  const std::atomic<bool>& cancelled_;
  ULONG received_ = 0;
  ULONG expected_ = 0;
};

void Fetch(std::shared_ptr<WebFetch::State> state) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  FetchCallback callback(state->cancelled);
  wchar_t path[MAX_PATH] = {};
  const HRESULT hr =
      URLDownloadToCacheFileW(nullptr, state->address.c_str(), path, MAX_PATH, 0, &callback);
  if (SUCCEEDED(com)) CoUninitialize();
  {
    std::lock_guard<std::mutex> guard(state->lock);
    state->done = true;
    try {
      if (SUCCEEDED(hr) && !state->cancelled && !callback.CutShort() && path[0]) state->file = path;
    } catch (const std::bad_alloc&) {
      // No memory for the name: the fetch failed, as a dead server's would.
    }
  }
  if (!state->cancelled) PostMessageW(state->window, state->message, state->id, 0);
  // The code this thread runs must stay loaded until it has returned.
  LockModule(false);
}

}  // namespace

bool IsFetchableAddress(const std::wstring& name) {
  return StartsWithNoCase(name, L"http://") || StartsWithNoCase(name, L"https://");
}

WebFetch::WebFetch(const std::wstring& address, HWND window, UINT message, WPARAM id)
    : state_(std::make_shared<State>()), id_(id) {
  state_->address = address;
  state_->window = window;
  state_->message = message;
  state_->id = id;
  LockModule(true);
  try {
    std::thread(Fetch, state_).detach();
  } catch (...) {
    // No thread: the fetch fails at once, as a dead server would.
    LockModule(false);
    state_->done = true;
    PostMessageW(window, message, id, 0);
  }
}

WebFetch::~WebFetch() { state_->cancelled = true; }

std::optional<std::wstring> WebFetch::File() const {
  std::lock_guard<std::mutex> guard(state_->lock);
  return state_->file;
}

}  // namespace swfctl
