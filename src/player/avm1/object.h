// Script objects: named properties with Flash's flags, a prototype link,
// getters and setters of addProperty, watchers, and the kinds with state of
// their own (functions, arrays, clips, wrappers, dates). The Vm owns every
// object and frees the unreachable ones between scripts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/avm1/host.h"
#include "player/avm1/value.h"

namespace avm1 {

class Vm;
class Object;

enum PropFlag : uint8_t { kDontEnum = 1, kDontDelete = 2, kReadOnly = 4 };

struct Property {
  std::string name;
  Value value;
  uint8_t flags = 0;
  Object* getter = nullptr;  // addProperty
  Object* setter = nullptr;
};

using Args = std::vector<Value>;
// A built-in function. self is `this` (may be null); the Vm tells whether
// it runs as a constructor (Vm::Constructing) and which function object runs.
using NativeFn = Value (*)(Vm& vm, Object* self, const Args& args);

// The code a script function runs: a slice of an action block that stays
// alive as long as any function defined in it.
struct Code {
  std::vector<uint8_t> bytes;
  int swfVersion = 6;
};

struct FunctionData {
  NativeFn native = nullptr;
  int magic = 0;  // shared natives tell their variants apart by it
  // Script functions.
  std::shared_ptr<const Code> code;
  size_t start = 0, size = 0;
  std::string name;
  std::vector<std::string> params;
  std::vector<uint8_t> paramRegisters;  // DefineFunction2: 0 = by name
  uint8_t registerCount = 0;
  uint16_t flags = 0;  // DefineFunction2 preload/suppress flags
  bool v2 = false;
  std::vector<Object*> scope;
  std::shared_ptr<const std::vector<std::string>> constants;
  ClipId baseClip = kNoClip;
};

// What a built-in class keeps beside the script values (the player's side
// of a Sound). Busy: the player may still call back into the object, so the
// collector keeps it alive although no script holds it.
struct NativeState {
  virtual ~NativeState() = default;
  virtual bool Busy() const { return false; }
};

enum class Kind : uint8_t { Plain, Function, Array, Clip, Boolean, Number, String, Date, Super, Arguments, Native };

class Object {
 public:
  Object(Vm* vm, Kind kind) : vm_(vm), kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Kind kind() const { return kind_; }
  void set_kind(Kind k) { kind_ = k; }
  Vm* vm() const { return vm_; }
  Object* proto() const { return proto_; }
  void set_proto(Object* p) { proto_ = p; }
  const Value& proto_value() const { return protoValue_; }
  void set_proto_value(const Value& v) { protoValue_ = v; proto_ = v.object(); }

  // Own properties, without getters or the clip's or array's special names.
  Property* FindOwn(const std::string& name);
  const std::vector<Property>& properties() const { return props_; }
  // Adds or replaces an own stored property (ignores read-only: for set-up).
  void Define(const std::string& name, const Value& value, uint8_t flags = 0);
  void DefineAccessor(const std::string& name, Object* getter, Object* setter, uint8_t flags = 0);
  bool DeleteOwn(const std::string& name);
  void SetFlags(const std::string& name, uint8_t set, uint8_t clear);
  void SetAllFlags(uint8_t set, uint8_t clear);
  void ClearProperties();

  // Array elements (Kind::Array).
  std::vector<Value>& elements() { return elements_; }

  // Wrapped primitive (Boolean, Number, String) or the time value of a Date.
  Value primitive;
  double time = 0;
  ClipId clip = kNoClip;       // Kind::Clip
  Object* superThis = nullptr;  // Kind::Super
  Object* superProto = nullptr;
  std::unique_ptr<FunctionData> function;  // Kind::Function
  // Watchers of watch(): property name -> callback and user data.
  struct Watcher { std::string name; Object* callback; Value data; };
  std::vector<Watcher> watchers;
  // The native class this object was built as ("Color", "SharedObject", ...)
  // and one slot of native state (target clip of a Color, etc.).
  const char* nativeClass = nullptr;
  Value nativeSlot;
  std::vector<Value> nativeValues;
  std::unique_ptr<NativeState> nativeState;
  std::vector<Object*> interfaces;  // ImplementsOp, on a prototype

  bool marked = false;

 private:
  void Reindex();
  Vm* vm_;
  Kind kind_;
  Object* proto_ = nullptr;
  Value protoValue_;
  std::vector<Property> props_;
  std::unordered_map<std::string, uint32_t> index_;  // only for larger objects
  std::vector<Value> elements_;
};

// Canonical array index of a property name ("0", "17"; not "01" or "-1").
bool ArrayIndex(const std::string& name, size_t& index);

}  // namespace avm1
