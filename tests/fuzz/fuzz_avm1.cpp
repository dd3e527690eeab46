// Random action streams through the interpreter: the first byte picks the
// SWF version, the rest is split at 0xFF 0xFF into the DoAction blocks of a
// few frames, also run as the bodies of clip events. Every run must end by
// the budget, whatever the bytes loop or allocate.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../unit/portable/avm1/fake_host.h"
#include "player/avm1/vm.h"
#include "fuzz_script_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  int version = 3 + data[0] % 8;
  std::vector<std::vector<uint8_t>> frames(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF && frames.size() < 4) {
      frames.emplace_back();
      ++i;
      continue;
    }
    frames.back().push_back(data[i]);
  }
  const avm1::Limits limits = FuzzScriptLimits();
  avm1test::FakeHost host(static_cast<int>(frames.size()));
  avm1::Vm vm(host, version, limits);
  for (int round = 0; round < 2; ++round) {
    for (size_t f = 0; f < frames.size(); ++f) {
      host.clock += 40;
      vm.BeginFrame();
      vm.CallClipHandler(1, "onEnterFrame");
      vm.RunActions(1, frames[f].data(), frames[f].size());
      vm.RunTimers();
    }
    vm.CollectGarbage();
  }
  return 0;
}
