// The Sound class: each object holds the player's SoundObject for its target
// clip (or the whole movie), made by the host; the finished sounds of a frame
// come back as onSoundComplete.
#include <algorithm>
#include <cmath>
#include <memory>

#include "player/avm1/builtins.h"
#include "player/sound/sound_object.h"

namespace avm1 {

namespace {

constexpr const char* kSoundClass = "Sound";

struct SoundState : NativeState {
  explicit SoundState(std::shared_ptr<sound::SoundObject> s) : sound(std::move(s)) {}
  // A started sound keeps its object, so that onSoundComplete still comes
  // to an object that no script variable holds any more.
  bool Busy() const override { return sound && sound->Playing(); }
  std::shared_ptr<sound::SoundObject> sound;
};

// The player's side of a Sound object; nullptr for anything else (a method
// borrowed onto another object) or a host without sound.
sound::SoundObject* Of(Object* self) {
  if (!self || self->nativeClass != kSoundClass || !self->nativeState) return nullptr;
  return static_cast<SoundState*>(self->nativeState.get())->sound.get();
}

// Script numbers into the player's integers: NaN as 0, huge values held
// at the ends rather than wrapped.
int ToBoundedInt(Vm& vm, const Value& v) {
  const double n = vm.ToNumber(v);
  if (std::isnan(n)) return 0;
  return static_cast<int>(std::max(-1.0e6, std::min(1.0e6, std::trunc(n))));
}

// new Sound(target), or super(target) in the constructor of a class that
// extends Sound; called as a plain function it makes nothing.
Value SoundCtor(Vm& vm, Object* self, const Args& args) {
  if (!self || !(vm.Constructing() || vm.InstanceOf(Value::Obj(self), vm.Callee()))) return Value();
  const ClipId target = args.empty() ? kNoClip : vm.ClipOf(args[0]);
  const bool known = self->nativeClass == kSoundClass && self->nativeState;
  self->nativeClass = kSoundClass;
  self->nativeState = std::make_unique<SoundState>(vm.host().NewSound(target));
  if (!known) vm.KeepNative(self);
  return Value::Obj(self);
}

Value SoundAttach(Vm& vm, Object* self, const Args& args) {
  if (sound::SoundObject* s = Of(self)) s->AttachSound(vm.ToString(Arg(args, 0)));
  return Value();
}

Value SoundStart(Vm& vm, Object* self, const Args& args) {
  sound::SoundObject* s = Of(self);
  if (!s) return Value();
  const double offset = args.empty() ? 0 : vm.ToNumber(args[0]);
  const int loops = args.size() < 2 || args[1].IsUndefined() ? 1 : ToBoundedInt(vm, args[1]);
  s->Start(offset, loops);
  return Value();
}

Value SoundStop(Vm& vm, Object* self, const Args& args) {
  sound::SoundObject* s = Of(self);
  if (!s) return Value();
  if (args.empty() || args[0].IsUndefined()) {
    s->Stop();
  } else {
    s->Stop(vm.ToString(args[0]));
  }
  return Value();
}

Value SoundSetVolume(Vm& vm, Object* self, const Args& args) {
  if (sound::SoundObject* s = Of(self)) s->SetVolume(ToBoundedInt(vm, Arg(args, 0)));
  return Value();
}

Value SoundGetVolume(Vm&, Object* self, const Args&) {
  sound::SoundObject* s = Of(self);
  return s ? Value::Number(s->GetVolume()) : Value();
}

Value SoundSetPan(Vm& vm, Object* self, const Args& args) {
  if (sound::SoundObject* s = Of(self)) s->SetPan(ToBoundedInt(vm, Arg(args, 0)));
  return Value();
}

Value SoundGetPan(Vm&, Object* self, const Args&) {
  sound::SoundObject* s = Of(self);
  return s ? Value::Number(s->GetPan()) : Value();
}

// The transform object's four fields: how much of each input channel goes
// to each speaker. Fields the script leaves out keep their value.
constexpr const char* kTransformFields[4] = {"ll", "lr", "rr", "rl"};

int* TransformField(sound::SoundTransform& t, int i) {
  int* fields[4] = {&t.ll, &t.lr, &t.rr, &t.rl};
  return fields[i];
}

Value SoundSetTransform(Vm& vm, Object* self, const Args& args) {
  sound::SoundObject* s = Of(self);
  Object* from = Arg(args, 0).object();
  if (!s || !from) return Value();
  sound::SoundTransform t = s->GetTransform();
  for (int i = 0; i < 4; ++i) {
    if (vm.Has(from, kTransformFields[i])) *TransformField(t, i) = ToBoundedInt(vm, vm.Get(from, kTransformFields[i]));
  }
  s->SetTransform(t);
  return Value();
}

Value SoundGetTransform(Vm& vm, Object* self, const Args&) {
  sound::SoundObject* s = Of(self);
  if (!s) return Value();
  sound::SoundTransform t = s->GetTransform();
  Object* out = vm.NewObject();
  for (int i = 0; i < 4; ++i) vm.Set(out, kTransformFields[i], Value::Number(*TransformField(t, i)));
  return Value::Obj(out);
}

Value SoundPosition(Vm&, Object* self, const Args&) {
  sound::SoundObject* s = Of(self);
  return Value::Number(s ? std::floor(s->Position()) : 0);
}

Value SoundDuration(Vm&, Object* self, const Args&) {
  sound::SoundObject* s = Of(self);
  return Value::Number(s ? s->Duration() : 0);
}

}  // namespace

void InstallSoundBuiltins(Vm& vm) {
  Object* proto = vm.NewObject(vm.object_proto());
  vm.Class("Sound", SoundCtor, proto);
  vm.Method(proto, "attachSound", SoundAttach);
  vm.Method(proto, "start", SoundStart);
  vm.Method(proto, "stop", SoundStop);
  vm.Method(proto, "setVolume", SoundSetVolume);
  vm.Method(proto, "getVolume", SoundGetVolume);
  vm.Method(proto, "setPan", SoundSetPan);
  vm.Method(proto, "getPan", SoundGetPan);
  vm.Method(proto, "setTransform", SoundSetTransform);
  vm.Method(proto, "getTransform", SoundGetTransform);
  proto->DefineAccessor("position", vm.NewFunction(SoundPosition), nullptr, kDontEnum | kDontDelete);
  proto->DefineAccessor("duration", vm.NewFunction(SoundDuration), nullptr, kDontEnum | kDontDelete);
}

void NotifySoundsFinished(Vm& vm, const std::vector<sound::FinishedSound>& finished) {
  if (finished.empty()) return;
  // A handler may make Sound objects of its own: walk a copy.
  const std::vector<Object*> objects = vm.natives();
  for (Object* o : objects) {
    const sound::SoundObject* s = Of(o);
    if (!s || !s->Completed(finished)) continue;
    // The frame's budget spent: the other handlers are not run either.
    if (!vm.CallObjectHandler(o, "onSoundComplete")) return;
  }
}

}  // namespace avm1
