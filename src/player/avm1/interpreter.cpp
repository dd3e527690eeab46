// The action interpreter: one loop over an action block, with sub-ranges for
// the bodies of With and Try, and C++ exceptions for throw and for the
// limits that abandon a script.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "player/avm1/activation.h"
#include "player/avm1/builtins.h"
#include "player/avm1/vm.h"

namespace avm1 {

void Vm::Charge(uint64_t units) {
  if (units >= actionsLeft_) {
    actionsLeft_ = 0;
    throw ScriptAbort{};
  }
  actionsLeft_ -= units;
}

Value Activation::SuperValue(Vm& vm) {
  if (!thisObj) return Value();
  Object* s = vm.NewObject(nullptr);
  s->set_kind(Kind::Super);
  s->superThis = thisObj;
  Object* base = baseProto ? baseProto : thisObj->proto();
  s->superProto = base ? base->proto() : nullptr;
  s->nativeSlot = Value::Obj(base);
  return Value::Obj(s);
}

Object* Activation::Arguments(Vm& vm) {
  if (!arguments) {
    arguments = vm.NewArray(args);
    arguments->Define("callee", Value::Obj(callee), kDontEnum);
    arguments->Define("caller", Value::Null(), kDontEnum);
  }
  return arguments;
}

namespace {

enum class Flow { Normal, Return, Jump, End };

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Reads a NUL-terminated string inside [p, end); false if unterminated.
bool ReadString(const uint8_t*& p, const uint8_t* end, std::string& out) {
  const uint8_t* z = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
  if (!z) return false;
  out.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(z - p));
  p = z + 1;
  return true;
}

bool IsWebAddress(const std::string& url) {
  size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  // A drive letter ("C:") is a local absolute path, which is refused too.
  return true;
}

}  // namespace

bool IsSafeLocalPath(const std::string& path, std::string& normalised) {
  if (path.empty() || IsWebAddress(path) || path[0] == '/' || path[0] == '\\') return false;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find_first_of("/\\", i);
    if (j == std::string::npos) j = path.size();
    std::string seg = path.substr(i, j - i);
    if (seg == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    i = j + 1;
  }
  if (parts.empty()) return false;
  normalised.clear();
  for (size_t k = 0; k < parts.size(); ++k) normalised += (k ? "/" : "") + parts[k];
  return true;
}

class Interpreter {
 public:
  Interpreter(Vm& vm, Activation& a) : vm_(vm), a_(a), bytes_(a.code->bytes.data()) {}

  Flow Run(size_t from, size_t to);

 private:
  // Stack.
  Value Pop() {
    if (a_.stack.empty()) return Value();
    Value v = std::move(a_.stack.back());
    a_.stack.pop_back();
    return v;
  }
  void Push(Value v) {
    if (a_.stack.size() >= vm_.limits_.maxStackValues) throw ScriptAbort{};
    a_.stack.push_back(std::move(v));
  }
  void PushBool(bool b) { Push(a_.version < 5 ? Value::Number(b ? 1 : 0) : Value::Bool(b)); }
  double PopNumber() { return vm_.ToNumber(Pop()); }
  std::string PopString() { return vm_.ToString(Pop()); }
  Args PopArgs() {
    double n = PopNumber();
    size_t count = n > 0 ? static_cast<size_t>(std::min(n, static_cast<double>(a_.stack.size()))) : 0;
    Args args;
    args.reserve(count);
    for (size_t i = 0; i < count; ++i) args.push_back(Pop());
    return args;
  }
  std::string Str(const Value& v) { return vm_.ToString(v); }
  std::string Concat(const std::string& x, const std::string& y) {
    vm_.Charge((x.size() + y.size()) / 512);
    std::string r;
    r.reserve(x.size() + y.size());
    r += x;
    r += y;
    vm_.CheckString(r);
    return r;
  }

  // Variables and paths.
  Object* TargetObject() { return vm_.ClipObject(a_.target); }
  bool HasPathChars(const std::string& name) { return name.find_first_of(":/.") != std::string::npos; }
  bool Special(const std::string& name, Value& out);
  Value LookupPlain(const std::string& name);
  Value ResolvePath(const std::string& path);
  Value GetVariable(const std::string& name);
  void SetVariable(const std::string& name, const Value& v);
  // Undeclared names are set on the timeline, never on a With object.
  Object* SetTargetScope() {
    for (size_t i = std::min(a_.baseScopeSize, a_.scope.size()); i-- > 0;)
      if (a_.scope[i]->kind() == Kind::Clip) return a_.scope[i];
    return a_.locals;
  }
  ClipId ClipFromValue(const Value& v);
  void SetTarget(const std::string& path);
  void SetTargetClip(ClipId clip);

  // Operators.
  bool Equals2(const Value& x, const Value& y);
  bool StrictEquals(const Value& x, const Value& y);
  Value Less(const Value& x, const Value& y);
  Value Add2(const Value& x, const Value& y);

  // Actions with bodies.
  size_t DefineFunction(const uint8_t* p, const uint8_t* end, size_t next, bool v2, size_t to);
  Flow RunTry(const uint8_t* p, const uint8_t* end, size_t next, size_t& after, size_t to);
  Flow Sub(size_t from, size_t to);
  void GotoFrame2(const Value& frame, bool play, int bias);
  void GetUrl(const std::string& url, const std::string& target, int flags);
  void CallMethodAction();
  void NewMethodAction();

  Vm& vm_;
  Activation& a_;
  const uint8_t* bytes_;
};

Value Vm::Execute(Activation& act) {
  if (!act.code) return Value();
  stack_.push_back(&act);
  struct Pop {
    std::vector<Activation*>& s;
    ~Pop() { s.pop_back(); }
  } pop{stack_};
  if (act.target == kNoClip && !act.isFunction) act.target = host_.Level(0);
  if (act.scope.size() >= 2 && !act.isFunction) act.targetScope = 1;
  act.baseScopeSize = act.scope.size();
  act.end = std::min(act.end, act.code->bytes.size());
  Interpreter in(*this, act);
  Flow f = in.Run(act.start, act.end);
  return f == Flow::Return ? act.returnValue : Value();
}

Flow Interpreter::Sub(size_t from, size_t to) {
  Flow f = Run(from, to);
  return f;
}

Flow Interpreter::Run(size_t from, size_t to) {
  size_t pc = from;
  const size_t codeSize = a_.code->bytes.size();
  to = std::min(to, codeSize);
  while (pc < to) {
    if (vm_.actionsLeft_ == 0) throw ScriptAbort{};
    --vm_.actionsLeft_;
    ++vm_.actionsRun_;
    uint8_t op = bytes_[pc];
    if (op == 0) return Flow::End;
    size_t next = pc + 1;
    const uint8_t* data = bytes_ + pc + 1;
    const uint8_t* dataEnd = data;
    if (op >= 0x80) {
      if (pc + 3 > codeSize) return Flow::End;
      size_t len = Le16(bytes_ + pc + 1);
      data = bytes_ + pc + 3;
      next = pc + 3 + len;
      if (next > codeSize) return Flow::End;
      dataEnd = bytes_ + next;
    }
    const size_t len = static_cast<size_t>(dataEnd - data);
    switch (op) {
      // --- SWF 3 frame actions ------------------------------------------
      case 0x04: vm_.host_.GotoFrame(a_.target, static_cast<int>(vm_.host_.GetNumber(a_.target, ClipProp::CurrentFrame)) + 1, false); break;
      case 0x05: {
        int cur = static_cast<int>(vm_.host_.GetNumber(a_.target, ClipProp::CurrentFrame));
        if (cur > 1) vm_.host_.GotoFrame(a_.target, cur - 1, false);
        break;
      }
      case 0x06: vm_.host_.SetPlaying(a_.target, true); break;
      case 0x07: vm_.host_.SetPlaying(a_.target, false); break;
      case 0x08: break;  // the quality belongs to the player
      case 0x09: vm_.host_.StopAllSounds(); break;
      case 0x81:
        if (len >= 2) vm_.host_.GotoFrame(a_.target, Le16(data) + 1, false);
        break;
      case 0x83: {
        const uint8_t* p = data;
        std::string url, target;
        if (ReadString(p, dataEnd, url) && ReadString(p, dataEnd, target)) GetUrl(url, target, 0);
        break;
      }
      case 0x8A:  // WaitForFrame: every frame counts as loaded
        break;
      case 0x8B: {
        const uint8_t* p = data;
        std::string target;
        if (ReadString(p, dataEnd, target)) SetTarget(target);
        break;
      }
      case 0x8C: {
        const uint8_t* p = data;
        std::string label;
        if (ReadString(p, dataEnd, label)) vm_.host_.GotoLabel(a_.target, label, false);
        break;
      }
      // --- SWF 4 stack machine ------------------------------------------
      case 0x96: {
        const uint8_t* p = data;
        while (p < dataEnd) {
          uint8_t type = *p++;
          switch (type) {
            case 0: {
              std::string s;
              if (!ReadString(p, dataEnd, s)) { p = dataEnd; break; }
              Push(Value::String(std::move(s)));
              break;
            }
            case 1: {
              if (dataEnd - p < 4) { p = dataEnd; break; }
              uint32_t bits = Le32(p);
              float f;
              std::memcpy(&f, &bits, 4);
              Push(Value::Number(f));
              p += 4;
              break;
            }
            case 2: Push(Value::Null()); break;
            case 3: Push(Value()); break;
            case 4: {
              if (p >= dataEnd) break;
              uint8_t r = *p++;
              Push(r < a_.registers.size() ? a_.registers[r] : Value());
              break;
            }
            case 5: {
              if (p >= dataEnd) break;
              Push(Value::Bool(*p++ != 0));
              break;
            }
            case 6: {
              if (dataEnd - p < 8) { p = dataEnd; break; }
              // The high word comes first, each word little-endian.
              uint64_t bits = static_cast<uint64_t>(Le32(p)) << 32 | Le32(p + 4);
              double d;
              std::memcpy(&d, &bits, 8);
              Push(Value::Number(d));
              p += 8;
              break;
            }
            case 7: {
              if (dataEnd - p < 4) { p = dataEnd; break; }
              Push(Value::Number(static_cast<int32_t>(Le32(p))));
              p += 4;
              break;
            }
            case 8:
            case 9: {
              size_t need = type == 8 ? 1 : 2;
              if (static_cast<size_t>(dataEnd - p) < need) { p = dataEnd; break; }
              size_t index = type == 8 ? *p : Le16(p);
              p += need;
              if (a_.constants && index < a_.constants->size()) Push(Value::String((*a_.constants)[index]));
              else Push(Value());
              break;
            }
            default:
              p = dataEnd;  // unknown type: the rest of the push is unreadable
          }
        }
        break;
      }
      case 0x17: Pop(); break;
      case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x3F: {
        double b = PopNumber(), x = PopNumber();
        double r = 0;
        if (op == 0x0A) r = x + b;
        else if (op == 0x0B) r = x - b;
        else if (op == 0x0C) r = x * b;
        else if (op == 0x0D) {
          if (b == 0 && a_.version < 5) { Push(Value::String("#ERROR#")); break; }
          r = x / b;
        } else r = std::fmod(x, b);
        Push(Value::Number(r));
        break;
      }
      case 0x0E: {  // Equals (numeric)
        double b = PopNumber(), x = PopNumber();
        PushBool(x == b);
        break;
      }
      case 0x0F: {  // Less (numeric)
        double b = PopNumber(), x = PopNumber();
        PushBool(x < b);
        break;
      }
      case 0x10: { Value b = Pop(), x = Pop(); PushBool(vm_.ToBool(x) && vm_.ToBool(b)); break; }
      case 0x11: { Value b = Pop(), x = Pop(); PushBool(vm_.ToBool(x) || vm_.ToBool(b)); break; }
      case 0x12: PushBool(!vm_.ToBool(Pop())); break;
      case 0x13: { std::string b = PopString(), x = PopString(); PushBool(x == b); break; }
      case 0x29: { std::string b = PopString(), x = PopString(); PushBool(x < b); break; }
      case 0x68: { std::string b = PopString(), x = PopString(); PushBool(x > b); break; }
      case 0x14: Push(Value::Number(static_cast<double>(PopString().size()))); break;
      case 0x31: Push(Value::Number(static_cast<double>(Utf16Length(PopString())))); break;
      case 0x15: case 0x35: {
        double count = PopNumber(), index = PopNumber();
        std::string s = PopString();
        std::u16string u = op == 0x35 ? Utf8ToUtf16(s) : std::u16string(s.begin(), s.end());
        double start = std::isnan(index) ? 0 : std::max(0.0, index - 1);
        double n = std::isnan(count) || count < 0 ? static_cast<double>(u.size()) : count;
        std::u16string part;
        if (start < u.size()) part = u.substr(static_cast<size_t>(start), static_cast<size_t>(std::min(n, 1e9)));
        if (op == 0x35) Push(Value::String(Utf16ToUtf8(part)));
        else Push(Value::String(std::string(part.begin(), part.end())));
        break;
      }
      case 0x21: { std::string b = PopString(), x = PopString(); Push(Value::String(Concat(x, b))); break; }
      case 0x18: {
        double n = PopNumber();
        Push(Value::Number(std::isnan(n) ? 0 : std::trunc(n)));
        break;
      }
      case 0x32: case 0x36: {
        std::string s = PopString();
        if (s.empty()) { Push(Value::Number(0)); break; }
        if (op == 0x32 && a_.version < 6) { Push(Value::Number(static_cast<unsigned char>(s[0]))); break; }
        std::u16string u = Utf8ToUtf16(s);
        Push(Value::Number(u.empty() ? 0 : u[0]));
        break;
      }
      case 0x33: case 0x37: {
        uint32_t c = ToUint32(PopNumber()) & 0xFFFF;
        if (c == 0) { Push(Value::String("")); break; }
        Push(Value::String(Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(c)))));
        break;
      }
      case 0x1C: {
        Value name = Pop();
        Push(GetVariable(Str(name)));
        break;
      }
      case 0x1D: {
        Value v = Pop();
        std::string name = PopString();
        SetVariable(name, v);
        break;
      }
      case 0x20: {
        Value t = Pop();
        if (t.IsObject()) SetTargetClip(vm_.ClipOf(t));
        else SetTarget(Str(t));
        break;
      }
      case 0x22: {
        double index = PopNumber();
        Value target = Pop();
        ClipId clip = ClipFromValue(target);
        int i = std::isnan(index) ? -1 : static_cast<int>(index);
        Push(clip ? vm_.ClipProperty(clip, i) : Value());
        break;
      }
      case 0x23: {
        Value v = Pop();
        double index = PopNumber();
        Value target = Pop();
        ClipId clip = ClipFromValue(target);
        if (clip && !std::isnan(index)) vm_.SetClipProperty(clip, static_cast<int>(index), v);
        break;
      }
      case 0x24: {  // duplicateMovieClip: the depth arrives with the 16384 offset
        double depth = PopNumber();
        std::string name = PopString();
        ClipId source = ClipFromValue(Pop());
        if (source && vm_.CanCreateClip() && std::isfinite(depth))
          vm_.host_.Duplicate(source, name, static_cast<int>(depth) - 16384);
        break;
      }
      case 0x25: {
        ClipId clip = ClipFromValue(Pop());
        if (clip && vm_.host_.Parent(clip)) vm_.host_.Remove(clip);
        break;
      }
      case 0x26: {
        Value v = Pop();
        vm_.host_.Trace(v.IsUndefined() ? "undefined" : Str(v));
        break;
      }
      case 0x27: {
        ClipId clip = ClipFromValue(Pop());
        bool lock = vm_.ToBool(Pop());
        if (vm_.ToBool(Pop())) for (int i = 0; i < 4; ++i) Pop();
        if (clip) vm_.host_.StartDrag(clip, lock);
        break;
      }
      case 0x28: vm_.host_.StopDrag(); break;
      case 0x30: {
        double max = PopNumber();
        Push(Value::Number(max >= 1 ? vm_.RandomInt(static_cast<uint32_t>(std::min(max, 4294967295.0))) : 0));
        break;
      }
      case 0x34: Push(Value::Number(std::floor(vm_.host_.TimerMs()))); break;
      case 0x99: {
        if (len < 2) break;
        long target = static_cast<long>(next) + static_cast<int16_t>(Le16(data));
        if (target < static_cast<long>(from) || target > static_cast<long>(to)) {
          if (target < 0 || static_cast<size_t>(target) > codeSize) return Flow::End;
          a_.start = static_cast<size_t>(target);  // where the enclosing range goes on
          return Flow::Jump;
        }
        next = static_cast<size_t>(target);
        break;
      }
      case 0x9D: {
        if (len < 2) break;
        if (!vm_.ToBool(Pop())) break;
        long target = static_cast<long>(next) + static_cast<int16_t>(Le16(data));
        if (target < static_cast<long>(from) || target > static_cast<long>(to)) {
          if (target < 0 || static_cast<size_t>(target) > codeSize) return Flow::End;
          a_.start = static_cast<size_t>(target);
          return Flow::Jump;
        }
        next = static_cast<size_t>(target);
        break;
      }
      case 0x9A: {
        int flags = len >= 1 ? data[0] : 0;
        std::string target = PopString();
        std::string url = PopString();
        GetUrl(url, target, flags | 0x100);
        break;
      }
      case 0x9E: {
        Value frame = Pop();
        std::string f = Str(frame);
        ClipId clip = a_.target;
        size_t colon = f.rfind(':');
        if (colon != std::string::npos) {
          clip = vm_.ResolveTarget(a_.target, f.substr(0, colon));
          f = f.substr(colon + 1);
        }
        if (clip) vm_.host_.CallFrame(clip, f);
        break;
      }
      case 0x9F: {
        int flags = len >= 1 ? data[0] : 0;
        int bias = (flags & 2) && len >= 3 ? Le16(data + 1) : 0;
        GotoFrame2(Pop(), (flags & 1) != 0, bias);
        break;
      }
      case 0x8D:  // WaitForFrame2: loaded
        Pop();
        break;
      // --- SWF 5 objects --------------------------------------------------
      case 0x87: {
        if (len >= 1) {
          uint8_t r = data[0];
          if (r < a_.registers.size()) a_.registers[r] = a_.stack.empty() ? Value() : a_.stack.back();
        }
        break;
      }
      case 0x88: {
        if (len < 2) break;
        auto pool = std::make_shared<std::vector<std::string>>();
        size_t count = Le16(data);
        const uint8_t* p = data + 2;
        for (size_t i = 0; i < count && p < dataEnd; ++i) {
          std::string s;
          if (!ReadString(p, dataEnd, s)) break;
          pool->push_back(std::move(s));
        }
        a_.constants = std::move(pool);
        vm_.constants_ = a_.constants;
        break;
      }
      case 0x9B:
      case 0x8E:
        next = DefineFunction(data, dataEnd, next, op == 0x8E, to);
        break;
      case 0x3A: {
        std::string name = PopString();
        Value obj = Pop();
        PushBool(obj.IsObject() && vm_.Delete(obj.object(), name));
        break;
      }
      case 0x3B: {
        std::string name = PopString();
        bool done = false;
        for (size_t i = a_.scope.size(); i-- > 0 && !done;) {
          if (a_.scope[i]->FindOwn(name)) done = vm_.Delete(a_.scope[i], name), i = 0;
        }
        PushBool(done);
        break;
      }
      case 0x3C: {
        Value v = Pop();
        std::string name = PopString();
        if (a_.locals) {
          if (a_.locals->kind() == Kind::Clip) vm_.Set(a_.locals, name, v);
          else a_.locals->Define(name, v);
        }
        break;
      }
      case 0x41: {
        std::string name = PopString();
        if (a_.locals && !a_.locals->FindOwn(name)) {
          if (a_.locals->kind() == Kind::Clip) vm_.Set(a_.locals, name, Value());
          else a_.locals->Define(name, Value());
        }
        break;
      }
      case 0x3D: {
        std::string name = PopString();
        Args args = PopArgs();
        Value fn = GetVariable(name);
        Object* self = a_.isFunction ? a_.thisObj : TargetObject();
        if (HasPathChars(name)) {
          // A path call runs with the object the path leads to.
          size_t cut = name.find_last_of(":.");
          if (cut != std::string::npos) self = ResolvePath(name.substr(0, cut)).object();
        }
        Push(vm_.Call(fn, self, args));
        break;
      }
      case 0x3E:
        a_.returnValue = Pop();
        return Flow::Return;
      case 0x40: {
        std::string name = PopString();
        Args args = PopArgs();
        Push(vm_.Construct(GetVariable(name), args));
        break;
      }
      case 0x42: {
        double n = PopNumber();
        size_t count = n > 0 ? static_cast<size_t>(std::min(n, static_cast<double>(a_.stack.size()))) : 0;
        std::vector<Value> el;
        el.reserve(count);
        for (size_t i = 0; i < count; ++i) el.push_back(Pop());
        Push(Value::Obj(vm_.NewArray(std::move(el))));
        break;
      }
      case 0x43: {
        double n = PopNumber();
        size_t count = n > 0 ? static_cast<size_t>(std::min(n, static_cast<double>(a_.stack.size()))) : 0;
        Object* o = vm_.NewObject();
        std::vector<std::pair<std::string, Value>> pairs;
        for (size_t i = 0; i < count; ++i) {
          Value v = Pop();
          std::string k = PopString();
          pairs.emplace_back(std::move(k), std::move(v));
        }
        // Defined in the order they come off the stack: the last pair first.
        for (auto& pair : pairs) vm_.Set(o, pair.first, pair.second);
        Push(Value::Obj(o));
        break;
      }
      case 0x44: Push(Value::String(vm_.TypeOf(Pop()))); break;
      case 0x45: {
        Value v = Pop();
        Object* o = v.object();
        if (o && o->kind() == Kind::Clip && vm_.host_.Alive(o->clip)) Push(Value::String(vm_.TargetPath(o->clip)));
        else Push(Value());
        break;
      }
      case 0x46:
      case 0x55: {
        Value v = Pop();
        Object* o = nullptr;
        if (op == 0x46) {
          Value target = GetVariable(Str(v));
          o = target.object();
        } else {
          o = v.object();
        }
        Push(Value());
        if (o) {
          auto names = vm_.EnumerableNames(o);
          vm_.Charge(names.size() / 16);
          // The loop pops them: the newest property comes first.
          for (size_t i = names.size(); i-- > 0;) Push(Value::String(std::move(names[i])));
        }
        break;
      }
      case 0x47: { Value b = Pop(), x = Pop(); Push(Add2(x, b)); break; }
      case 0x48: { Value b = Pop(), x = Pop(); Push(Less(x, b)); break; }
      case 0x67: { Value b = Pop(), x = Pop(); Push(Less(b, x)); break; }
      case 0x49: { Value b = Pop(), x = Pop(); PushBool(Equals2(x, b)); break; }
      case 0x66: { Value b = Pop(), x = Pop(); PushBool(StrictEquals(x, b)); break; }
      case 0x4A: Push(Value::Number(PopNumber())); break;
      case 0x4B: Push(Value::String(PopString())); break;
      case 0x4C: Push(a_.stack.empty() ? Value() : a_.stack.back()); break;
      case 0x4D: {
        Value b = Pop(), x = Pop();
        Push(b);
        Push(x);
        break;
      }
      case 0x4E: {
        std::string name = PopString();
        Value obj = Pop();
        Push(vm_.GetValueMember(obj, name));
        break;
      }
      case 0x4F: {
        Value v = Pop();
        std::string name = PopString();
        Value obj = Pop();
        if (obj.IsObject()) vm_.Set(obj.object(), name, v);
        break;
      }
      case 0x50: Push(Value::Number(PopNumber() + 1)); break;
      case 0x51: Push(Value::Number(PopNumber() - 1)); break;
      case 0x52: CallMethodAction(); break;
      case 0x53: NewMethodAction(); break;
      case 0x54: {
        Value ctor = Pop();
        Value obj = Pop();
        PushBool(vm_.InstanceOf(obj, ctor.object()));
        break;
      }
      case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: {
        double b = PopNumber(), x = PopNumber();
        int32_t ib = ToInt32(b), ix = ToInt32(x);
        double r = 0;
        switch (op) {
          case 0x60: r = ix & ib; break;
          case 0x61: r = ix | ib; break;
          case 0x62: r = ix ^ ib; break;
          case 0x63: r = static_cast<int32_t>(static_cast<uint32_t>(ix) << (ib & 31)); break;
          case 0x64: r = ix >> (ib & 31); break;
          case 0x65: r = ToUint32(x) >> (ib & 31); break;
        }
        Push(Value::Number(r));
        break;
      }
      case 0x94: {  // With
        if (len < 2) break;
        size_t size = Le16(data);
        Value obj = Pop();
        size_t bodyEnd = std::min(next + size, to);
        if (obj.IsObject() && a_.scope.size() < 64) {
          a_.scope.push_back(obj.object());
          Flow f;
          try {
            f = Sub(next, bodyEnd);
          } catch (...) {
            a_.scope.pop_back();
            throw;
          }
          a_.scope.pop_back();
          if (f == Flow::Jump) {
            if (a_.start >= from && a_.start <= to) { next = a_.start; break; }
            return f;
          }
          if (f != Flow::Normal) return f;
        }
        next = bodyEnd;
        break;
      }
      case 0x8F: {
        size_t after = next;
        Flow f = RunTry(data, dataEnd, next, after, to);
        if (f == Flow::Jump) {
          if (a_.start >= from && a_.start <= to) { next = a_.start; break; }
          return f;
        }
        if (f != Flow::Normal) return f;
        next = after;
        break;
      }
      // --- SWF 6 and 7 ----------------------------------------------------
      case 0x2A: throw ScriptThrow{Pop()};
      case 0x2B: {
        Value obj = Pop();
        Value ctor = Pop();
        Push(vm_.InstanceOf(obj, ctor.object()) ? obj : Value::Null());
        break;
      }
      case 0x2C: {
        Value ctor = Pop();
        Args ifaces = PopArgs();
        Object* c = ctor.object();
        Object* proto = c ? vm_.Get(c, "prototype").object() : nullptr;
        if (proto) {
          proto->interfaces.clear();
          for (auto& i : ifaces)
            if (i.object()) proto->interfaces.push_back(i.object());
        }
        break;
      }
      case 0x69: {
        Value super = Pop();
        Value sub = Pop();
        if (sub.IsObject() && super.IsObject()) {
          Object* proto = vm_.NewObject(vm_.Get(super.object(), "prototype").object());
          proto->Define("__constructor__", super, kDontEnum);
          vm_.Set(sub.object(), "prototype", Value::Obj(proto));
        }
        break;
      }
      default:
        break;  // unknown actions are skipped, as Flash does
    }
    pc = next;
  }
  return Flow::Normal;
}

// ---------------------------------------------------------------------------

size_t Interpreter::DefineFunction(const uint8_t* p, const uint8_t* end, size_t next, bool v2, size_t to) {
  (void)to;
  auto fd = std::make_unique<FunctionData>();
  std::string name;
  if (!ReadString(p, end, name)) return next;
  if (end - p < 2) return next;
  size_t params = Le16(p);
  p += 2;
  if (v2) {
    if (end - p < 3) return next;
    fd->registerCount = *p++;
    fd->flags = Le16(p);
    p += 2;
  }
  for (size_t i = 0; i < params; ++i) {
    uint8_t reg = 0;
    if (v2) {
      if (p >= end) return next;
      reg = *p++;
    }
    std::string param;
    if (!ReadString(p, end, param)) return next;
    fd->params.push_back(std::move(param));
    fd->paramRegisters.push_back(reg);
  }
  if (end - p < 2) return next;
  size_t size = Le16(p);
  size_t codeSize = a_.code->bytes.size();
  size_t bodyEnd = std::min(next + size, codeSize);
  fd->code = a_.code;
  fd->start = next;
  fd->size = bodyEnd - next;
  fd->name = name;
  fd->v2 = v2;
  fd->scope = a_.scope;
  fd->constants = a_.constants;
  fd->baseClip = a_.target;
  Object* f = vm_.NewScriptFunction(std::move(fd));
  if (name.empty()) {
    Push(Value::Obj(f));
  } else if (a_.locals) {
    if (a_.locals->kind() == Kind::Clip) vm_.Set(a_.locals, name, Value::Obj(f));
    else a_.locals->Define(name, Value::Obj(f));
  }
  return bodyEnd;
}

Flow Interpreter::RunTry(const uint8_t* p, const uint8_t* end, size_t next, size_t& after, size_t to) {
  if (end - p < 7) return Flow::Normal;
  uint8_t flags = p[0];
  size_t trySize = Le16(p + 1), catchSize = Le16(p + 3), finallySize = Le16(p + 5);
  p += 7;
  std::string catchName;
  int catchRegister = -1;
  if (flags & 4) {
    if (p < end) catchRegister = *p;
  } else {
    ReadString(p, end, catchName);
  }
  size_t tryStart = next, catchStart = std::min(tryStart + trySize, to);
  size_t finallyStart = std::min(catchStart + catchSize, to);
  after = std::min(finallyStart + finallySize, to);
  bool hasCatch = flags & 1, hasFinally = flags & 2;

  Flow f = Flow::Normal;
  bool pending = false;
  ScriptThrow thrown;
  size_t stackDepth = a_.stack.size(), scopeDepth = a_.scope.size();
  try {
    f = Sub(tryStart, catchStart);
  } catch (ScriptThrow& t) {
    a_.stack.resize(std::min(a_.stack.size(), stackDepth));
    a_.scope.resize(scopeDepth);
    if (hasCatch) {
      if (catchRegister >= 0) {
        if (static_cast<size_t>(catchRegister) < a_.registers.size()) a_.registers[static_cast<size_t>(catchRegister)] = t.value;
      } else if (a_.locals) {
        vm_.Set(a_.locals, catchName, t.value);
      }
      try {
        f = Sub(catchStart, finallyStart);
      } catch (ScriptThrow& t2) {
        if (!hasFinally) throw;
        pending = true;
        thrown = t2;
      }
    } else {
      pending = true;
      thrown = t;
    }
  }
  if (hasFinally) {
    Value saved = a_.returnValue;
    size_t savedJump = a_.start;
    a_.scope.resize(std::min(a_.scope.size(), scopeDepth));
    Flow ff = Sub(finallyStart, after);
    if (ff != Flow::Normal) return ff;  // a return or jump in finally wins
    a_.returnValue = saved;
    a_.start = savedJump;
  }
  if (pending) throw thrown;
  return f;
}

// ---------------------------------------------------------------------------
// Variables

bool Interpreter::Special(const std::string& name, Value& out) {
  if (name.empty()) return false;
  char first = name[0];
  if (first == 'a' || first == 'A') {
    if (a_.isFunction && a_.argumentsAllowed && IdentEquals(name, "arguments", a_.version) &&
        !(a_.locals && a_.locals->FindOwn(name))) {
      out = Value::Obj(a_.Arguments(vm_));
      return true;
    }
    return false;
  }
  if (first != '_' && first != 't' && first != 'T' && first != 's' && first != 'S') return false;
  int ver = a_.version;
  if (IdentEquals(name, "this", ver)) {
    out = a_.thisObj ? Value::Obj(a_.thisObj) : Value();
    return true;
  }
  if (IdentEquals(name, "_global", ver) && ver >= 6) { out = Value::Obj(vm_.global()); return true; }
  if (IdentEquals(name, "_root", ver)) {
    ClipId r = a_.target ? a_.target : vm_.host_.Level(0);
    for (ClipId p = vm_.host_.Parent(r); p; p = vm_.host_.Parent(p)) r = p;
    out = r ? Value::Obj(vm_.ClipObject(r)) : Value();
    return true;
  }
  if (name.size() > 6 && IdentEquals(name.substr(0, 6), "_level", ver)) {
    bool digits = true;
    for (size_t i = 6; i < name.size(); ++i) digits = digits && name[i] >= '0' && name[i] <= '9';
    if (digits) {
      ClipId l = vm_.host_.Level(std::atoi(name.c_str() + 6));
      out = l ? Value::Obj(vm_.ClipObject(l)) : Value();
      return true;
    }
  }
  if (IdentEquals(name, "super", ver) && a_.isFunction && !a_.suppressSuper) {
    out = a_.SuperValue(vm_);
    return true;
  }
  return false;
}

Value Interpreter::LookupPlain(const std::string& name) {
  Value v;
  if (Special(name, v)) return v;
  for (size_t i = a_.scope.size(); i-- > 0;) {
    Object* s = a_.scope[i];
    if (s->kind() == Kind::Super) {
      if (vm_.Has(s, name)) return vm_.Get(s, name);
      continue;
    }
    if (vm_.Lookup(s, name, s, &v)) return v;
  }
  return Value();
}

Value Interpreter::ResolvePath(const std::string& path) {
  if (path.empty()) return Value::Obj(TargetObject());
  Value cur;
  size_t i = 0;
  if (path[0] == '/') {
    ClipId r = a_.target ? a_.target : vm_.host_.Level(0);
    for (ClipId p = vm_.host_.Parent(r); p; p = vm_.host_.Parent(p)) r = p;
    cur = Value::Obj(vm_.ClipObject(r));
    i = 1;
  }
  bool first = i == 0;
  while (i <= path.size()) {
    size_t j = path.find_first_of("/.:", i);
    if (j == std::string::npos) j = path.size();
    std::string seg = path.substr(i, j - i);
    if (seg.empty() && j < path.size() && path[j] == '.' && j + 1 < path.size() && path[j + 1] == '.') {
      seg = "..";
      j += 2;
    }
    if (!seg.empty()) {
      if (seg == "..") {
        Object* o = first ? TargetObject() : cur.object();
        ClipId c = o && o->kind() == Kind::Clip ? vm_.host_.Parent(o->clip) : kNoClip;
        cur = c ? Value::Obj(vm_.ClipObject(c)) : Value();
      } else if (first) {
        // The first name: a special name, a variable in scope or a child.
        cur = LookupPlain(seg);
        if (cur.IsUndefined()) {
          ClipId c = vm_.host_.ChildByName(a_.target, seg, !vm_.case_insensitive());
          if (c) cur = Value::Obj(vm_.ClipObject(c));
        }
      } else {
        cur = vm_.GetValueMember(cur, seg);
      }
      first = false;
      if (cur.IsNullish()) return Value();
    }
    i = j + 1;
  }
  return cur;
}

Value Interpreter::GetVariable(const std::string& name) {
  if (!HasPathChars(name)) return LookupPlain(name);
  size_t cut = name.find_last_of(':');
  if (cut == std::string::npos) {
    // Dot paths are members all the way; slash-only paths name a clip.
    return ResolvePath(name);
  }
  Value holder = ResolvePath(name.substr(0, cut));
  if (!holder.IsObject()) return Value();
  return vm_.Get(holder.object(), name.substr(cut + 1));
}

void Interpreter::SetVariable(const std::string& name, const Value& v) {
  if (HasPathChars(name)) {
    size_t cut = name.find_last_of(":.");
    if (cut == std::string::npos) cut = name.find_last_of('/');
    Value holder = ResolvePath(name.substr(0, cut));
    if (holder.IsObject()) vm_.Set(holder.object(), name.substr(cut + 1), v);
    return;
  }
  for (size_t i = a_.scope.size(); i-- > 0;) {
    Object* s = a_.scope[i];
    if (s == vm_.global()) break;  // _global only by name: `_global.x = `
    if (vm_.Has(s, name)) {
      vm_.Set(s, name, v);
      return;
    }
  }
  vm_.Set(SetTargetScope(), name, v);
}

ClipId Interpreter::ClipFromValue(const Value& v) {
  if (v.IsObject()) return vm_.ClipOf(v);
  std::string path = Str(v);
  if (path.empty()) return a_.target;
  Value r = ResolvePath(path);
  if (Object* o = r.object())
    if (o->kind() == Kind::Clip && vm_.host_.Alive(o->clip)) return o->clip;
  return vm_.ResolveTarget(a_.target, path);
}

void Interpreter::SetTargetClip(ClipId clip) {
  if (!clip) clip = a_.originalTarget;
  a_.target = clip;
  if (a_.targetScope < a_.scope.size()) {
    Object* o = vm_.ClipObject(clip);
    if (o) a_.scope[a_.targetScope] = o;
  }
}

void Interpreter::SetTarget(const std::string& path) {
  if (path.empty()) {
    SetTargetClip(a_.originalTarget);
    return;
  }
  ClipId saved = a_.target;
  a_.target = a_.originalTarget;
  ClipId clip = ClipFromValue(Value::String(path));
  a_.target = saved;
  // An unknown target leaves later actions without a clip to act on.
  if (clip) SetTargetClip(clip);
}

// ---------------------------------------------------------------------------
// Operators

bool Interpreter::StrictEquals(const Value& x, const Value& y) {
  if (x.type() != y.type()) return false;
  switch (x.type()) {
    case Type::Undefined: case Type::Null: return true;
    case Type::Boolean: return x.boolean() == y.boolean();
    case Type::Number: return x.number() == y.number();
    case Type::String: return x.string() == y.string();
    case Type::Object: return x.object() == y.object();
  }
  return false;
}

// Flash's == holds NaN equal to NaN.
static bool NumbersEqual(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool Interpreter::Equals2(const Value& x, const Value& y) {
  if (x.IsNumber() && y.IsNumber()) return NumbersEqual(x.number(), y.number());
  if (x.type() == y.type()) return StrictEquals(x, y);
  if (x.IsNullish() && y.IsNullish()) return true;
  if (x.IsNullish() || y.IsNullish()) return false;
  if (x.IsNumber() && y.IsString()) return NumbersEqual(x.number(), vm_.ToNumber(y));
  if (x.IsString() && y.IsNumber()) return NumbersEqual(vm_.ToNumber(x), y.number());
  if (x.IsBool()) return Equals2(Value::Number(x.boolean() ? 1 : 0), y);
  if (y.IsBool()) return Equals2(x, Value::Number(y.boolean() ? 1 : 0));
  if (x.IsObject() && !y.IsObject()) {
    Value p = vm_.ToPrimitive(x);
    return !p.IsObject() && Equals2(p, y);
  }
  if (y.IsObject() && !x.IsObject()) {
    Value p = vm_.ToPrimitive(y);
    return !p.IsObject() && Equals2(x, p);
  }
  return false;
}

Value Interpreter::Less(const Value& x, const Value& y) {
  Value px = vm_.ToPrimitive(x), py = vm_.ToPrimitive(y);
  if (px.IsString() && py.IsString()) return Value::Bool(px.string() < py.string());
  double a = vm_.ToNumber(px), b = vm_.ToNumber(py);
  if (std::isnan(a) || std::isnan(b)) return Value();
  return Value::Bool(a < b);
}

Value Interpreter::Add2(const Value& x, const Value& y) {
  if (x.IsNumber() && y.IsNumber()) return Value::Number(x.number() + y.number());
  Value px = vm_.ToPrimitive(x), py = vm_.ToPrimitive(y);
  if (px.IsString() || py.IsString()) return Value::String(Concat(Str(px), Str(py)));
  return Value::Number(vm_.ToNumber(px) + vm_.ToNumber(py));
}

// ---------------------------------------------------------------------------
// Calls

void Interpreter::CallMethodAction() {
  Value nameValue = Pop();
  Value target = Pop();
  Args args = PopArgs();
  std::string name = nameValue.IsUndefined() ? "" : Str(nameValue);
  Object* o = target.object();
  if (o && o->kind() == Kind::Super) {
    Object* base = o->nativeSlot.object();
    if (name.empty()) {
      Value ctor;
      if (base) {
        if (Property* p = base->FindOwn("__constructor__")) ctor = p->value;
      }
      if (!ctor.IsObject() && o->superProto) ctor = vm_.Get(o->superProto, "constructor");
      Push(vm_.Call(ctor, o->superThis, args, o->superProto));
      return;
    }
    Object* holder = nullptr;
    int guard = 0;
    for (Object* h = o->superProto; h && guard < 256; h = h->proto(), ++guard)
      if (h->FindOwn(name)) { holder = h; break; }
    Value fn = holder ? vm_.Get(holder, name) : Value();
    Push(vm_.Call(fn, o->superThis, args, holder));
    return;
  }
  if (name.empty()) {
    // The target itself is the function; `this` is undefined as in Flash.
    Push(vm_.Call(target, nullptr, args));
    return;
  }
  Push(vm_.CallMethod(target, name, args));
}

void Interpreter::NewMethodAction() {
  Value nameValue = Pop();
  Value target = Pop();
  Args args = PopArgs();
  std::string name = nameValue.IsUndefined() ? "" : Str(nameValue);
  Value ctor = name.empty() ? target : vm_.GetValueMember(target, name);
  Push(vm_.Construct(ctor, args));
}

void Interpreter::GotoFrame2(const Value& frame, bool play, int bias) {
  ClipId clip = a_.target;
  if (frame.IsNumber() || frame.IsBool()) {
    double n = vm_.ToNumber(frame);
    if (std::isfinite(n) && clip) vm_.host_.GotoFrame(clip, static_cast<int>(n) + bias, play);
    return;
  }
  std::string f = Str(frame);
  size_t colon = f.rfind(':');
  if (colon != std::string::npos) {
    clip = ClipFromValue(Value::String(f.substr(0, colon)));
    f = f.substr(colon + 1);
  }
  if (!clip) return;
  double n = StringToNumber(f, a_.version);
  if (!std::isnan(n) && !f.empty()) vm_.host_.GotoFrame(clip, static_cast<int>(n) + bias, play);
  else vm_.host_.GotoLabel(clip, f, play);
}

void Interpreter::GetUrl(const std::string& url, const std::string& target, int flags) {
  // A screensaver opens nothing: web pages, fscommands (their host would run
  // them) and mail links are all ignored on purpose. Only loads of files
  // inside the movie's own folder go through.
  bool loadTarget = (flags & 0x40) != 0, loadVariables = (flags & 0x80) != 0;
  std::string local;
  if (!IsSafeLocalPath(url, local)) {
    if (url.empty() && loadTarget) {
      ClipId clip = ClipFromValue(Value::String(target));
      if (clip) vm_.host_.UnloadMovie(clip);
    }
    return;
  }
  ClipId clip = kNoClip;
  if (target.size() > 6 && IdentEquals(target.substr(0, 6), "_level", 6)) {
    clip = vm_.host_.Level(std::atoi(target.c_str() + 6));
  } else if (loadTarget || loadVariables) {
    clip = ClipFromValue(Value::String(target));
  }
  if (!clip) return;
  if (loadVariables) {
    std::string text;
    if (!vm_.host_.ReadLocalFile(local, text)) return;
    Object* o = vm_.ClipObject(clip);
    size_t i = 0;
    while (i < text.size()) {
      size_t amp = text.find('&', i);
      if (amp == std::string::npos) amp = text.size();
      std::string pair = text.substr(i, amp - i);
      size_t eq = pair.find('=');
      if (eq != std::string::npos) {
        Value k = vm_.Call(vm_.Get(vm_.global(), "unescape"), nullptr, {Value::String(pair.substr(0, eq))});
        Value v = vm_.Call(vm_.Get(vm_.global(), "unescape"), nullptr, {Value::String(pair.substr(eq + 1))});
        vm_.Set(o, Str(k), v);
      }
      i = amp + 1;
    }
    return;
  }
  if (loadTarget) vm_.host_.LoadMovie(clip, local);
}

}  // namespace avm1
