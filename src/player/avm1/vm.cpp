#include "player/avm1/vm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "player/avm1/activation.h"
#include "player/avm1/builtins.h"

namespace avm1 {

namespace {
// One second of ScriptLimits as actions: a slow machine runs about this many
// in a second, so a movie that needed its whole timeout on the author's
// machine still gets it, and a runaway loop ends in bounded time.
constexpr double kActionsPerSecond = 4000000;
constexpr double kMaxScriptSeconds = 4;

const char* const kClipPropNames[] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible",
    "_width", "_height", "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url",
    "_highquality", "_focusrect", "_soundbuftime", "_quality", "_xmouse", "_ymouse"};
}  // namespace

uint64_t ActionBudgetForSeconds(double seconds) {
  if (!(seconds > 0)) seconds = 1;
  seconds = std::min(seconds, kMaxScriptSeconds);
  return static_cast<uint64_t>(seconds * kActionsPerSecond);
}

Vm::Vm(Host& host, int swfVersion, Limits limits)
    : host_(host), swfVersion_(swfVersion < 1 ? 1 : swfVersion), limits_(limits) {
  actionsLeft_ = limits_.actionsPerFrame;
  InstallBuiltins();
}

Vm::~Vm() = default;

void Vm::set_proto_slot(const std::string& name, Object* proto) {
  if (name == "Object") objectProto_ = proto;
  else if (name == "Function") functionProto_ = proto;
  else if (name == "Array") arrayProto_ = proto;
  else if (name == "String") stringProto_ = proto;
  else if (name == "Number") numberProto_ = proto;
  else if (name == "Boolean") booleanProto_ = proto;
  else if (name == "Date") dateProto_ = proto;
  else if (name == "MovieClip") clipProto_ = proto;
  else if (name == "TextField") textFieldProto_ = proto;
  else if (name == "Error") errorProto_ = proto;
}

void Vm::InstallBuiltins() {
  objectProto_ = NewObject(nullptr);
  functionProto_ = NewObject(objectProto_);
  global_ = NewObject(objectProto_);
  InstallCoreBuiltins(*this);
  InstallArrayBuiltins(*this);
  InstallStringBuiltins(*this);
  InstallMathDateBuiltins(*this);
  InstallClipBuiltins(*this);
  InstallMiscBuiltins(*this);
  InstallGeomBuiltins(*this);
  InstallSoundBuiltins(*this);
}

// ---------------------------------------------------------------------------
// Heap

Object* Vm::NewObject(Object* proto) {
  if (heap_.size() >= limits_.maxObjects) {
    if (!stack_.empty()) throw ScriptAbort{};
  }
  heap_.push_back(std::make_unique<Object>(this, Kind::Plain));
  Object* o = heap_.back().get();
  if (proto) o->set_proto_value(Value::Obj(proto));
  return o;
}

Object* Vm::NewArray(std::vector<Value> elements) {
  Object* a = NewObject(arrayProto_);
  a->set_kind(Kind::Array);
  CheckArrayLength(elements.size());
  a->elements() = std::move(elements);
  return a;
}

Object* Vm::NewFunction(NativeFn fn, int magic) {
  Object* f = NewObject(functionProto_);
  f->set_kind(Kind::Function);
  f->function = std::make_unique<FunctionData>();
  f->function->native = fn;
  f->function->magic = magic;
  return f;
}

Object* Vm::NewScriptFunction(std::unique_ptr<FunctionData> data) {
  Object* f = NewObject(functionProto_);
  f->set_kind(Kind::Function);
  f->function = std::move(data);
  Object* proto = NewObject(objectProto_);
  proto->Define("constructor", Value::Obj(f), kDontEnum);
  f->Define("prototype", Value::Obj(proto), kDontEnum);
  return f;
}

Object* Vm::Method(Object* on, const char* name, NativeFn fn, int magic) {
  Object* f = NewFunction(fn, magic);
  on->Define(name, Value::Obj(f), kDontEnum | kDontDelete);
  return f;
}

Object* Vm::Class(const char* name, NativeFn ctor, Object* prototype) {
  Object* c = NewFunction(ctor);
  c->Define("prototype", Value::Obj(prototype), kDontEnum | kDontDelete);
  prototype->Define("constructor", Value::Obj(c), kDontEnum | kDontDelete);
  global_->Define(name, Value::Obj(c), kDontEnum);
  return c;
}

void Vm::CheckString(const std::string& s) {
  if (s.size() > limits_.maxStringBytes) throw ScriptAbort{};
}

void Vm::CheckArrayLength(size_t n) {
  if (n > limits_.maxArrayLength) throw ScriptAbort{};
}

void Vm::Mark(Object* root) {
  std::vector<Object*> work{root};
  auto push = [&](Object* o) {
    if (o && !o->marked) work.push_back(o);
  };
  auto pushValue = [&](const Value& v) { push(v.object()); };
  while (!work.empty()) {
    Object* o = work.back();
    work.pop_back();
    if (o->marked) continue;
    o->marked = true;
    pushValue(o->proto_value());
    for (const auto& p : o->properties()) {
      pushValue(p.value);
      push(p.getter);
      push(p.setter);
    }
    for (const auto& v : o->elements()) pushValue(v);
    pushValue(o->primitive);
    pushValue(o->nativeSlot);
    for (const auto& v : o->nativeValues) pushValue(v);
    for (Object* i : o->interfaces) push(i);
    push(o->superThis);
    push(o->superProto);
    for (const auto& w : o->watchers) {
      push(w.callback);
      pushValue(w.data);
    }
    if (o->function)
      for (Object* s : o->function->scope) push(s);
  }
}

void Vm::CollectGarbage() {
  if (!stack_.empty()) return;
  for (auto& o : heap_) o->marked = false;
  Mark(global_);
  for (Object* o : {objectProto_, functionProto_, arrayProto_, stringProto_, numberProto_, booleanProto_,
                    dateProto_, clipProto_, textFieldProto_, errorProto_})
    if (o) Mark(o);
  for (auto& c : clips_) Mark(c.second);
  for (auto& r : registered_) Mark(r.second);
  for (Object* o : extraRoots_) Mark(o);
  for (Object* o : natives_)
    if (o->nativeState && o->nativeState->Busy()) Mark(o);
  for (auto& t : timers_) {
    if (t.fn) Mark(t.fn);
    if (t.self) Mark(t.self);
    for (auto& a : t.args) MarkValue(a);
  }
  natives_.erase(std::remove_if(natives_.begin(), natives_.end(), [](const Object* o) { return !o->marked; }),
                 natives_.end());
  size_t kept = 0;
  for (size_t i = 0; i < heap_.size(); ++i) {
    if (heap_[i]->marked) heap_[kept++] = std::move(heap_[i]);
  }
  // Unreachable objects may point at each other: drop links first so that no
  // destructor sees a freed neighbour (they own nothing of one another).
  heap_.resize(kept);
  heapAtLastCollect_ = heap_.size();
}

// ---------------------------------------------------------------------------
// Properties

int Vm::ClipPropertyIndex(const std::string& name) {
  // Asked on every member access of a clip: fold case into a small buffer
  // and compare only names of the same length.
  if (name.size() < 2 || name.size() > 14 || name[0] != '_') return -1;
  char folded[16];
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    folded[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  for (int i = 0; i < static_cast<int>(ClipProp::Count); ++i) {
    const char* n = kClipPropNames[i];
    if (std::strlen(n) == name.size() && std::memcmp(n, folded, name.size()) == 0) return i;
  }
  return -1;
}

Value Vm::ClipProperty(ClipId clip, int index) {
  if (!host_.Alive(clip)) return Value();
  switch (static_cast<ClipProp>(index)) {
    case ClipProp::Target: return Value::String(SlashPath(clip));
    case ClipProp::Name: return Value::String(host_.Name(clip));
    case ClipProp::DropTarget: return Value::String(host_.DropTarget(clip));
    case ClipProp::Url: return Value::String(host_.Url(clip));
    case ClipProp::Quality: return Value::String(host_.Quality());
    case ClipProp::Visible: return Value::Bool(host_.GetNumber(clip, ClipProp::Visible) != 0);
    case ClipProp::FocusRect: return Value::Bool(host_.GetNumber(clip, ClipProp::FocusRect) != 0);
    default:
      if (index < 0 || index >= static_cast<int>(ClipProp::Count)) return Value();
      return Value::Number(host_.GetNumber(clip, static_cast<ClipProp>(index)));
  }
}

void Vm::SetClipProperty(ClipId clip, int index, const Value& v) {
  if (!host_.Alive(clip) || index < 0 || index >= static_cast<int>(ClipProp::Count)) return;
  auto prop = static_cast<ClipProp>(index);
  switch (prop) {
    case ClipProp::Name: host_.SetName(clip, ToString(v)); return;
    case ClipProp::Target: case ClipProp::CurrentFrame: case ClipProp::TotalFrames:
    case ClipProp::FramesLoaded: case ClipProp::DropTarget: case ClipProp::Url:
    case ClipProp::XMouse: case ClipProp::YMouse:
      return;  // read-only
    case ClipProp::Visible: case ClipProp::FocusRect: {
      // Flash reads these through ToNumber except that any true value shows.
      double n = v.IsBool() ? (v.boolean() ? 1 : 0) : ToNumber(v);
      if (std::isnan(n)) return;
      host_.SetNumber(clip, prop, n != 0 ? 1 : 0);
      return;
    }
    default: {
      double n = ToNumber(v);
      if (std::isnan(n)) return;  // Flash leaves the property as it was
      host_.SetNumber(clip, prop, n);
    }
  }
}

Value Vm::ClipGet(Object* clipObj, const std::string& name, bool& found, bool callGetters) {
  found = true;
  ClipId id = clipObj->clip;
  if (!name.empty() && name[0] == '_') {
    int index = ClipPropertyIndex(name);
    if (index >= 0) return host_.Alive(id) ? ClipProperty(id, index) : Value();
    if (IdentEquals(name, "_parent", 6)) {
      ClipId p = host_.Parent(id);
      return p ? Value::Obj(ClipObject(p)) : Value();
    }
    if (IdentEquals(name, "_root", 6)) {
      ClipId r = id;
      for (ClipId p = host_.Parent(r); p; p = host_.Parent(p)) r = p;
      return r ? Value::Obj(ClipObject(r)) : Value();
    }
  }
  if (Property* p = clipObj->FindOwn(name)) {
    if (p->getter) return callGetters ? Call(Value::Obj(p->getter), clipObj, {}) : Value();
    return p->value;
  }
  if ((name == "text" || name == "htmlText") && host_.IsTextField(id))
    return Value::String(host_.GetText(id, name == "htmlText"));
  if (ClipId child = host_.ChildByName(id, name, !case_insensitive())) return Value::Obj(ClipObject(child));
  found = false;
  return Value();
}

bool Vm::ClipSet(Object* clipObj, const std::string& name, const Value& v) {
  ClipId id = clipObj->clip;
  if (!name.empty() && name[0] == '_') {
    int index = ClipPropertyIndex(name);
    if (index >= 0) {
      SetClipProperty(id, index, v);
      return true;
    }
  }
  if (host_.IsTextField(id)) {
    if (name == "text" || name == "htmlText") {
      host_.SetText(id, ToString(v), name == "htmlText");
      return true;
    }
    host_.SetFieldProperty(id, name, ToNumber(v), ToString(v));
  }
  return false;
}

bool Vm::Lookup(Object* o, const std::string& name, Object* thisObj, Value* out) {
  if (IdentEquals(name, "__proto__", swfVersion_)) {
    if (out) *out = o->proto_value();
    return true;
  }
  int guard = 0;
  for (Object* h = o; h && guard < 256; h = h->proto(), ++guard) {
    switch (h->kind()) {
      case Kind::Array:
      case Kind::Arguments: {
        size_t index;
        if (name == "length") {
          if (out) *out = Value::Number(static_cast<double>(h->elements().size()));
          return true;
        }
        if (ArrayIndex(name, index)) {
          if (index < h->elements().size()) {
            if (out) *out = h->elements()[index];
            return true;
          }
          continue;
        }
        break;
      }
      case Kind::Clip:
        if (h == o) {
          bool found;
          Value v = ClipGet(h, name, found, out != nullptr);
          if (found) {
            if (out) *out = std::move(v);
            return true;
          }
          continue;
        }
        break;
      case Kind::String:
        if (h == o && name == "length" && h->primitive.IsString()) {
          if (out) *out = Value::Number(static_cast<double>(Utf16Length(h->primitive.string())));
          return true;
        }
        break;
      default:
        break;
    }
    if (Property* p = h->FindOwn(name)) {
      if (out) {
        if (p->getter) *out = Call(Value::Obj(p->getter), thisObj, {});
        else if (p->setter) *out = Value();
        else *out = p->value;
      }
      return true;
    }
  }
  return false;
}

Value Vm::GetWithThis(Object* o, const std::string& name, Object* thisObj) {
  Value v;
  Lookup(o, name, thisObj, &v);
  return v;
}

Value Vm::Get(Object* o, const std::string& name) {
  if (!o) return Value();
  if (o->kind() == Kind::Super) {
    return o->superProto ? GetWithThis(o->superProto, name, o->superThis) : Value();
  }
  return GetWithThis(o, name, o);
}

Value Vm::GetValueMember(const Value& target, const std::string& name) {
  if (target.IsObject()) return Get(target.object(), name);
  if (target.IsString() && name == "length")
    return Value::Number(static_cast<double>(Utf16Length(target.string())));
  if (target.IsNullish()) return Value();
  Object* wrapper = ToObject(target);
  return wrapper ? Get(wrapper, name) : Value();
}

void Vm::Set(Object* o, const std::string& name, const Value& value) {
  if (!o) return;
  if (o->kind() == Kind::Super) return;
  if (IdentEquals(name, "__proto__", swfVersion_)) {
    o->set_proto_value(value);
    return;
  }
  Value v = value;
  if (!o->watchers.empty()) {
    for (size_t i = 0; i < o->watchers.size(); ++i) {
      if (!IdentEquals(o->watchers[i].name, name, swfVersion_)) continue;
      Object::Watcher w = o->watchers[i];
      Value old = Get(o, name);
      v = Call(Value::Obj(w.callback), o, {Value::String(name), old, v, w.data});
      break;
    }
  }
  if (o->kind() == Kind::Array || o->kind() == Kind::Arguments) {
    size_t index;
    auto& el = o->elements();
    if (name == "length") {
      double n = ToNumber(v);
      if (n >= 0 && n == std::floor(n)) {
        CheckArrayLength(static_cast<size_t>(std::min(n, 1e12)));
        el.resize(static_cast<size_t>(n));
      }
      return;
    }
    if (ArrayIndex(name, index)) {
      if (index >= el.size()) {
        CheckArrayLength(index + 1);
        el.resize(index + 1);
      }
      el[index] = v;
      return;
    }
  }
  if (o->kind() == Kind::Clip && ClipSet(o, name, v)) return;
  int guard = 0;
  for (Object* h = o; h && guard < 256; h = h->proto(), ++guard) {
    Property* p = h->FindOwn(name);
    if (!p) continue;
    if (p->getter || p->setter) {
      if (p->setter) Call(Value::Obj(p->setter), o, {v});
      return;
    }
    if (h == o) {
      if (!(p->flags & kReadOnly)) p->value = v;
      return;
    }
    break;
  }
  if (o->kind() == Kind::Clip && !host_.Alive(o->clip)) return;
  o->Define(name, v);
}

bool Vm::Has(Object* o, const std::string& name) { return o && Lookup(o, name, o, nullptr); }

bool Vm::Delete(Object* o, const std::string& name) {
  if (!o) return false;
  if (o->kind() == Kind::Array) {
    size_t index;
    if (ArrayIndex(name, index) && index < o->elements().size()) {
      o->elements()[index] = Value();
      return true;
    }
  }
  return o->DeleteOwn(name);
}

std::vector<std::string> Vm::EnumerableNames(Object* o) {
  std::vector<std::string> names;
  std::vector<std::string> seen;
  // A hidden property hides the same name further down the chain too.
  auto add = [&](const std::string& n, bool enumerable = true) {
    for (const auto& s : seen)
      if (IdentEquals(s, n, swfVersion_)) return;
    seen.push_back(n);
    if (enumerable) names.push_back(n);
  };
  int guard = 0;
  for (Object* h = o; h && guard < 256; h = h->proto(), ++guard) {
    // Flash lists the newest property first.
    const auto& props = h->properties();
    for (size_t i = props.size(); i-- > 0;) add(props[i].name, !(props[i].flags & kDontEnum));
    if (h->kind() == Kind::Array || h->kind() == Kind::Arguments) {
      for (size_t i = h->elements().size(); i-- > 0;) add(std::to_string(i));
    }
    if (h->kind() == Kind::Clip && h == o) {
      auto kids = host_.Children(h->clip);
      for (size_t i = kids.size(); i-- > 0;) {
        std::string n = host_.Name(kids[i]);
        if (!n.empty()) add(n);
      }
    }
  }
  return names;
}

// ---------------------------------------------------------------------------
// Conversions

Value Vm::ToPrimitive(const Value& v, bool stringHint) {
  Object* o = v.object();
  if (!o) return v;
  if (o->kind() == Kind::Clip) return Value::String(TargetPath(o->clip));
  if (o->kind() == Kind::Date && !stringHint) stringHint = true;
  const char* order[2] = {stringHint ? "toString" : "valueOf", stringHint ? "valueOf" : "toString"};
  for (const char* name : order) {
    Value fn = Get(o, name);
    if (fn.object() && fn.object()->kind() == Kind::Function) {
      Value r = Call(fn, o, {});
      if (r.IsPrimitive()) return r;
      // Flash takes a non-primitive valueOf result through toString.
    }
  }
  // Objects that refuse both read as their type name, as Flash prints them.
  return Value::String(o->kind() == Kind::Function ? "[type Function]" : "[type Object]");
}

double Vm::ToNumber(const Value& v) {
  if (v.IsNumber()) return v.number();
  if (v.IsObject()) {
    Value p = ToPrimitive(v, false);
    if (p.IsObject()) return std::nan("");
    return PrimitiveToNumber(p, swfVersion_);
  }
  return PrimitiveToNumber(v, swfVersion_);
}

std::string Vm::ToString(const Value& v) {
  if (v.IsString()) return v.string();
  if (v.IsObject()) {
    Value p = ToPrimitive(v, true);
    return PrimitiveToString(p, swfVersion_);
  }
  return PrimitiveToString(v, swfVersion_);
}

Object* Vm::ToObject(const Value& v) {
  switch (v.type()) {
    case Type::Object: return v.object();
    case Type::Undefined:
    case Type::Null: return nullptr;
    case Type::Boolean: {
      Object* o = NewObject(booleanProto_);
      o->set_kind(Kind::Boolean);
      o->primitive = v;
      return o;
    }
    case Type::Number: {
      Object* o = NewObject(numberProto_);
      o->set_kind(Kind::Number);
      o->primitive = v;
      return o;
    }
    case Type::String: {
      Object* o = NewObject(stringProto_);
      o->set_kind(Kind::String);
      o->primitive = v;
      return o;
    }
  }
  return nullptr;
}

std::string Vm::TypeOf(const Value& v) {
  switch (v.type()) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Object: break;
  }
  Object* o = v.object();
  if (o->kind() == Kind::Function) return "function";
  if (o->kind() == Kind::Clip) return host_.IsTextField(o->clip) ? "object" : "movieclip";
  return "object";
}

bool Vm::InstanceOf(const Value& v, Object* ctor) {
  Object* o = v.object();
  if (!o || !ctor) return false;
  Object* proto = Get(ctor, "prototype").object();
  if (!proto) return false;
  int guard = 0;
  for (Object* p = o->proto(); p && guard < 256; p = p->proto(), ++guard) {
    if (p == proto) return true;
    // Interfaces a class implements count as its types too.
    for (Object* i : p->interfaces) {
      if (Get(i, "prototype").object() == proto) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Calls

Value Vm::Call(const Value& fn, Object* self, const Args& args, Object* baseProto) {
  Object* f = fn.object();
  if (!f || f->kind() != Kind::Function || !f->function) return Value();
  bool wasConstructing = constructing_;
  constructing_ = false;
  Value r = CallFunction(f, self, args, baseProto);
  constructing_ = wasConstructing;
  return r;
}

Value Vm::CallFunction(Object* f, Object* self, const Args& args, Object* baseProto) {
  if (depth_ >= limits_.maxRecursion) throw ScriptAbort{};
  struct DepthGuard {
    int& d;
    explicit DepthGuard(int& depth) : d(depth) { ++d; }
    ~DepthGuard() { --d; }
  } guard(depth_);
  FunctionData& fd = *f->function;
  if (fd.native) {
    Object* oldCallee = callee_;
    callee_ = f;
    Value r = fd.native(*this, self, args);
    callee_ = oldCallee;
    return r;
  }
  Activation act;
  act.code = fd.code;
  act.start = fd.start;
  act.end = fd.start + fd.size;
  act.version = fd.code ? fd.code->swfVersion : swfVersion_;
  act.constants = fd.constants;
  act.scope = fd.scope;
  act.locals = NewObject(nullptr);
  act.scope.push_back(act.locals);
  act.thisObj = self;
  act.callee = f;
  act.baseProto = baseProto;
  act.target = act.originalTarget = fd.baseClip;
  act.isFunction = true;
  act.registers.resize(fd.v2 ? std::max<size_t>(fd.registerCount, 1) : 4);
  act.args = args;
  if (!fd.v2) {
    act.argumentsAllowed = true;
    for (size_t i = 0; i < fd.params.size(); ++i)
      act.locals->Define(fd.params[i], i < args.size() ? args[i] : Value());
  } else {
    enum : uint16_t {
      kPreloadThis = 1, kSuppressThis = 2, kPreloadArguments = 4, kSuppressArguments = 8, kPreloadSuper = 16,
      kSuppressSuper = 32, kPreloadRoot = 64, kPreloadParent = 128, kPreloadGlobal = 256
    };
    size_t reg = 1;
    auto put = [&](const Value& v) {
      if (reg < act.registers.size()) act.registers[reg] = v;
      ++reg;
    };
    if (fd.flags & kPreloadThis) put(self ? Value::Obj(self) : Value());
    if (fd.flags & kPreloadArguments) put(Value::Obj(act.Arguments(*this)));
    if (fd.flags & kPreloadSuper) put(act.SuperValue(*this));
    ClipId base = fd.baseClip;
    if (fd.flags & kPreloadRoot) {
      ClipId r = base;
      for (ClipId p = host_.Parent(r); p; p = host_.Parent(p)) r = p;
      put(r ? Value::Obj(ClipObject(r)) : Value());
    }
    if (fd.flags & kPreloadParent) {
      ClipId p = base ? host_.Parent(base) : kNoClip;
      put(p ? Value::Obj(ClipObject(p)) : Value());
    }
    if (fd.flags & kPreloadGlobal) put(Value::Obj(global_));
    act.argumentsAllowed = !(fd.flags & kSuppressArguments);
    act.suppressThis = (fd.flags & kSuppressThis) != 0;
    act.suppressSuper = (fd.flags & kSuppressSuper) != 0;
    for (size_t i = 0; i < fd.params.size(); ++i) {
      Value a = i < args.size() ? args[i] : Value();
      uint8_t r = i < fd.paramRegisters.size() ? fd.paramRegisters[i] : 0;
      if (r && r < act.registers.size()) act.registers[r] = a;
      else if (!r) act.locals->Define(fd.params[i], a);
    }
  }
  return Execute(act);
}

Value Vm::CallMethod(const Value& target, const std::string& name, const Args& args) {
  Object* o = target.IsObject() ? target.object() : ToObject(target);
  if (!o) return Value();
  Object* holder = o;
  int guard = 0;
  if (o->kind() != Kind::Clip) {
    for (Object* h = o; h && guard < 256; h = h->proto(), ++guard) {
      if (h->FindOwn(name)) { holder = h; break; }
    }
  }
  Value fn = Get(o, name);
  return Call(fn, o, args, holder == o ? o->proto() : holder);
}

Value Vm::Construct(const Value& ctorValue, const Args& args) {
  Object* ctor = ctorValue.object();
  if (!ctor || ctor->kind() != Kind::Function || !ctor->function) return Value();
  Value protoValue = Get(ctor, "prototype");
  Object* obj = NewObject(protoValue.object() ? protoValue.object() : objectProto_);
  obj->Define("__constructor__", ctorValue, kDontEnum);
  if (swfVersion_ < 7) obj->Define("constructor", ctorValue, kDontEnum);
  bool wasConstructing = constructing_;
  constructing_ = true;
  Value r;
  try {
    r = CallFunction(ctor, obj, args, protoValue.object());
  } catch (...) {
    constructing_ = wasConstructing;
    throw;
  }
  constructing_ = wasConstructing;
  if (ctor->function->native && r.IsObject()) return r;
  return Value::Obj(obj);
}

// ---------------------------------------------------------------------------
// Clips and paths

Object* Vm::ClipObject(ClipId clip) {
  if (!clip) return nullptr;
  auto it = clips_.find(clip);
  if (it != clips_.end()) return it->second;
  Object* o = NewObject(host_.IsTextField(clip) ? textFieldProto_ : clipProto_);
  o->set_kind(Kind::Clip);
  o->clip = clip;
  clips_.emplace(clip, o);
  return o;
}

void Vm::ClipRemoved(ClipId clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end()) return;
  // Remaining references see a clip that answers nothing.
  it->second->ClearProperties();
  clips_.erase(it);
}

bool Vm::CanCreateClip() { return clips_.size() < limits_.maxScriptClips; }

Object* Vm::RegisteredClass(const std::string& linkage) {
  auto it = registered_.find(linkage);
  return it == registered_.end() ? nullptr : it->second;
}

ClipId Vm::ClipOf(const Value& v) {
  if (Object* o = v.object()) {
    if (o->kind() == Kind::Clip && host_.Alive(o->clip)) return o->clip;
    return kNoClip;
  }
  if (v.IsNullish()) return kNoClip;
  return ResolveTarget(current_target(), ToString(v));
}

ClipId Vm::current_target() const {
  for (size_t i = stack_.size(); i-- > 0;)
    if (stack_[i]->target) return stack_[i]->target;
  return host_.Level(0);
}

ClipId Vm::ResolveTarget(ClipId base, const std::string& path) {
  if (path.empty()) return base;
  ClipId clip = base;
  size_t i = 0;
  if (path[0] == '/') {
    for (ClipId p = host_.Parent(clip); p; p = host_.Parent(p)) clip = p;
    if (!clip) clip = host_.Level(0);
    i = 1;
  }
  while (i < path.size() && clip) {
    size_t j = path.find_first_of("/.:", i);
    if (j == std::string::npos) j = path.size();
    std::string seg = path.substr(i, j - i);
    // ".." is a parent in slash syntax; a dot right after a dot belongs to it.
    if (seg.empty() && j < path.size() && path[j] == '.' && j + 1 < path.size() && path[j + 1] == '.') {
      clip = host_.Parent(clip);
      j += 2;
    } else if (seg == "..") {
      clip = host_.Parent(clip);
    } else if (!seg.empty()) {
      if (IdentEquals(seg, "_parent", 6)) {
        clip = host_.Parent(clip);
      } else if (IdentEquals(seg, "_root", 6)) {
        for (ClipId p = host_.Parent(clip); p; p = host_.Parent(p)) clip = p;
      } else if (seg.size() > 6 && IdentEquals(seg.substr(0, 6), "_level", 6)) {
        clip = host_.Level(std::atoi(seg.c_str() + 6));
      } else if (seg == "this") {
      } else {
        clip = host_.ChildByName(clip, seg, !case_insensitive());
      }
    }
    i = j + 1;
  }
  return host_.Alive(clip) ? clip : kNoClip;
}

std::string Vm::TargetPath(ClipId clip) {
  std::vector<std::string> names;
  ClipId root = clip;
  for (ClipId c = clip; c; c = host_.Parent(c)) {
    root = c;
    if (host_.Parent(c)) names.push_back(host_.Name(c));
  }
  int level = 0;
  for (int l = 0; l < 16; ++l)
    if (host_.Level(l) == root) { level = l; break; }
  std::string out = "_level" + std::to_string(level);
  for (size_t i = names.size(); i-- > 0;) out += "." + names[i];
  return out;
}

std::string Vm::SlashPath(ClipId clip) {
  std::vector<std::string> names;
  for (ClipId c = clip; c && host_.Parent(c); c = host_.Parent(c)) names.push_back(host_.Name(c));
  if (names.empty()) return "/";
  std::string out;
  for (size_t i = names.size(); i-- > 0;) out += "/" + names[i];
  return out;
}

// ---------------------------------------------------------------------------
// Running scripts

void Vm::BeginFrame() { actionsLeft_ = limits_.actionsPerFrame; }

void Vm::RunActions(ClipId target, const uint8_t* bytes, size_t size) {
  auto code = std::make_shared<Code>();
  code->bytes.assign(bytes, bytes + size);
  code->swfVersion = swfVersion_;
  RunActions(target, std::move(code));
}

void Vm::RunActions(ClipId target, std::shared_ptr<const Code> code) {
  if (!code || code->bytes.empty()) return;
  RunTopLevel(target, std::move(code));
}

void Vm::RunTopLevel(ClipId target, std::shared_ptr<const Code> code) {
  if (stack_.empty() && heap_.size() > 2 * heapAtLastCollect_ + 100000) CollectGarbage();
  Activation act;
  act.code = code;
  act.start = 0;
  act.end = code->bytes.size();
  act.version = code->swfVersion;
  act.target = act.originalTarget = target;
  act.scope.push_back(global_);
  Object* clipObj = ClipObject(target);
  if (clipObj) act.scope.push_back(clipObj);
  act.thisObj = clipObj;
  act.locals = clipObj;
  act.registers.resize(4);
  act.constants = constants_;
  bool outermost = stack_.empty();
  try {
    Execute(act);
  } catch (const ScriptThrow&) {
    // An uncaught throw ends the block, as in Flash.
  } catch (const ScriptAbort&) {
    ++aborts_;
    if (!outermost) throw;
  }
}

bool Vm::HasClipHandler(ClipId clip, const std::string& name) {
  Object* o = host_.Alive(clip) ? ClipObject(clip) : nullptr;
  if (!o) return false;
  Value fn = Get(o, name);
  return fn.object() && fn.object()->kind() == Kind::Function;
}

bool Vm::CallClipHandler(ClipId clip, const std::string& name, const Args& args) {
  if (!HasClipHandler(clip, name)) return false;
  Object* o = ClipObject(clip);
  bool outermost = stack_.empty();
  try {
    CallMethod(Value::Obj(o), name, args);
  } catch (const ScriptThrow&) {
  } catch (const ScriptAbort&) {
    ++aborts_;
    if (!outermost) throw;
  }
  return true;
}

bool Vm::CallObjectHandler(Object* o, const std::string& name, const Args& args) {
  if (budget_exhausted()) return false;
  if (!o) return true;
  Value fn = Get(o, name);
  if (!fn.object() || fn.object()->kind() != Kind::Function) return true;
  const bool outermost = stack_.empty();
  try {
    Call(fn, o, args);
  } catch (const ScriptThrow&) {
  } catch (const ScriptAbort&) {
    ++aborts_;
    if (!outermost) throw;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Timers and random numbers

int Vm::AddTimer(Object* fn, Object* self, const std::string& method, double interval, Args args, bool repeat) {
  if (timers_.size() >= 10000) return 0;
  if (!(interval >= 0)) interval = 0;
  int id = nextTimerId_++;
  timers_.push_back(Timer{id, fn, self, method, interval, host_.TimerMs() + interval, std::move(args), repeat});
  return id;
}

void Vm::ClearTimer(int id) {
  for (auto& t : timers_)
    if (t.id == id) t.fn = t.self = nullptr, t.repeat = false, t.due = -1;
}

void Vm::RunTimers() {
  double now = host_.TimerMs();
  // Timers added by timers wait for the next frame.
  size_t count = timers_.size();
  for (size_t i = 0; i < count && i < timers_.size(); ++i) {
    if (timers_[i].due < 0 || timers_[i].due > now) continue;
    Timer t = timers_[i];
    if (t.repeat) {
      // One call a frame at most, however short the interval.
      double step = std::max(t.interval, 1.0);
      timers_[i].due = std::max(t.due + step, now);
    } else {
      timers_[i].due = -1;
    }
    try {
      if (t.fn) Call(Value::Obj(t.fn), t.self, t.args);
      else if (t.self) CallMethod(Value::Obj(t.self), t.method, t.args);
    } catch (const ScriptThrow&) {
    } catch (const ScriptAbort&) {
      ++aborts_;
    }
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.due < 0; }),
                timers_.end());
}

double Vm::Random() {
  // xorshift64*: deterministic, so that tests and the fuzzer repeat.
  randomState_ ^= randomState_ >> 12;
  randomState_ ^= randomState_ << 25;
  randomState_ ^= randomState_ >> 27;
  uint64_t r = randomState_ * 2685821657736338717ULL;
  return static_cast<double>(r >> 11) / 9007199254740992.0;
}

uint32_t Vm::RandomInt(uint32_t bound) {
  if (bound == 0) return 0;
  return static_cast<uint32_t>(Random() * bound);
}

}  // namespace avm1
