// The ActionScript 1/2 virtual machine of one movie: the heap of script
// objects, the built-in classes, the interpreter of action blocks, timers,
// and the safety limits that keep a screensaver's scripts from hanging it.
//
// The player calls RunActions for DoAction, DoInitAction, clip and button
// actions, CallClipHandler for events (onEnterFrame, onLoad, ...), BeginFrame
// at the start of each frame (a new script budget), RunTimers once per frame
// and CollectGarbage between frames.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "player/avm1/host.h"
#include "player/avm1/object.h"
#include "player/avm1/value.h"

namespace avm1 {

struct Limits {
  // Actions a frame may execute in all its scripts. A movie's ScriptLimits
  // gives seconds; the player turns them into actions (capped) so that the
  // budget is the same on every machine and in tests.
  uint64_t actionsPerFrame = 20000000;
  int maxRecursion = 256;
  size_t maxObjects = 500000;
  size_t maxStringBytes = 4u << 20;
  size_t maxStackValues = 65536;
  size_t maxArrayLength = 4u << 20;
  size_t maxScriptClips = 20000;  // clips alive that scripts created
};

// Seconds of a ScriptLimits tag to an action budget: the timeout is capped at
// a few seconds, and one second counts as a fixed number of actions.
uint64_t ActionBudgetForSeconds(double seconds);

struct Activation;

// A value thrown by `throw` (or by a built-in) travelling to the nearest try.
struct ScriptThrow {
  Value value;
};
// The running script is abandoned: budget, recursion or memory limit.
struct ScriptAbort {};

class Vm {
 public:
  Vm(Host& host, int swfVersion, Limits limits = Limits());
  ~Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;

  int swf_version() const { return swfVersion_; }
  bool case_insensitive() const { return swfVersion_ <= 6; }
  Host& host() { return host_; }
  const Limits& limits() const { return limits_; }

  // --- The player's side -------------------------------------------------
  void BeginFrame();
  // Runs an action block with `target` as the timeline it belongs to.
  void RunActions(ClipId target, const uint8_t* bytes, size_t size);
  void RunActions(ClipId target, std::shared_ptr<const Code> code);
  // Calls the clip's handler `name` if it has one; true if it did.
  bool CallClipHandler(ClipId clip, const std::string& name, const Args& args = Args());
  bool HasClipHandler(ClipId clip, const std::string& name);
  // Calls o's handler `name` (onSoundComplete, ...) if it has one: a throw
  // ends it, an abort is counted. False once the frame's budget is spent.
  bool CallObjectHandler(Object* o, const std::string& name, const Args& args = Args());
  Object* ClipObject(ClipId clip);
  void ClipRemoved(ClipId clip);
  // Registers an AS2 class for a library symbol (Object.registerClass).
  Object* RegisteredClass(const std::string& linkage);
  void RunTimers();
  void CollectGarbage();
  size_t object_count() const { return heap_.size(); }
  bool budget_exhausted() const { return actionsLeft_ == 0; }
  // Charges work beyond one action (long strings, big arrays) to the budget.
  void Charge(uint64_t units);
  uint64_t actions_run() const { return actionsRun_; }
  // Aborted scripts since the start (budget, recursion or memory).
  int aborts() const { return aborts_; }

  // --- For the built-ins -------------------------------------------------
  Object* NewObject(Object* proto);
  Object* NewObject() { return NewObject(objectProto_); }
  Object* NewArray(std::vector<Value> elements = {});
  Object* NewFunction(NativeFn fn, int magic = 0);
  Object* NewScriptFunction(std::unique_ptr<FunctionData> data);
  // Installs a native method on `on`, hidden from for-in as Flash's are.
  Object* Method(Object* on, const char* name, NativeFn fn, int magic = 0);
  // A constructor with its prototype object, stored on _global as `name`.
  Object* Class(const char* name, NativeFn ctor, Object* prototype);

  Value Call(const Value& fn, Object* self, const Args& args, Object* baseProto = nullptr);
  Value CallMethod(const Value& target, const std::string& name, const Args& args);
  Value Construct(const Value& ctor, const Args& args);
  bool Constructing() const { return constructing_; }
  Object* Callee() const { return callee_; }

  Value Get(Object* o, const std::string& name);
  Value GetValueMember(const Value& target, const std::string& name);
  void Set(Object* o, const std::string& name, const Value& v);
  bool Has(Object* o, const std::string& name);
  // Has and Get in one walk: false if o and its prototypes lack the name.
  bool Lookup(Object* o, const std::string& name, Object* thisObj, Value* out);
  bool Delete(Object* o, const std::string& name);
  // Enumerable names of o and its prototypes, in Flash's for-in order.
  std::vector<std::string> EnumerableNames(Object* o);

  double ToNumber(const Value& v);
  std::string ToString(const Value& v);
  bool ToBool(const Value& v) { return ToBoolean(v, swfVersion_); }
  Value ToPrimitive(const Value& v, bool stringHint = false);
  Object* ToObject(const Value& v);
  int32_t ToInt(const Value& v) { return ToInt32(ToNumber(v)); }
  std::string TypeOf(const Value& v);
  bool InstanceOf(const Value& v, Object* ctor);
  [[noreturn]] void Throw(const Value& v) { throw ScriptThrow{v}; }
  void CheckString(const std::string& s);
  void CheckArrayLength(size_t n);

  Object* global() { return global_; }
  Object* object_proto() { return objectProto_; }
  Object* function_proto() { return functionProto_; }
  Object* array_proto() { return arrayProto_; }
  Object* string_proto() { return stringProto_; }
  Object* number_proto() { return numberProto_; }
  Object* boolean_proto() { return booleanProto_; }
  Object* date_proto() { return dateProto_; }
  Object* clip_proto() { return clipProto_; }
  Object* textfield_proto() { return textFieldProto_; }
  Object* error_proto() { return errorProto_; }
  void set_proto_slot(const std::string& name, Object* proto);

  // Paths and clips.
  ClipId ClipOf(const Value& v);           // a clip object or a target path
  ClipId ResolveTarget(ClipId base, const std::string& path);
  std::string TargetPath(ClipId clip);     // "_level0.a.b"
  std::string SlashPath(ClipId clip);      // "/a/b"
  Value ClipProperty(ClipId clip, int index);
  void SetClipProperty(ClipId clip, int index, const Value& v);
  int ClipPropertyIndex(const std::string& name);  // -1 if not one
  ClipId current_target() const;
  bool CanCreateClip();

  // Deterministic pseudo-random numbers for random() and Math.random.
  double Random();
  uint32_t RandomInt(uint32_t bound);

  // Timers of setInterval/setTimeout.
  int AddTimer(Object* fn, Object* self, const std::string& method, double interval, Args args, bool repeat);
  void ClearTimer(int id);

  // Objects with native state the player calls back (Sound objects): kept
  // while busy, forgotten once collected.
  void KeepNative(Object* o) { natives_.push_back(o); }
  const std::vector<Object*>& natives() const { return natives_; }

  // Object.registerClass.
  std::map<std::string, Object*>& registered_classes() { return registered_; }
  // Key/Mouse/Stage listeners etc. are plain arrays kept on their objects.

  // Runs one action block (and nested function bodies) — the interpreter.
  Value Execute(Activation& act);

 private:
  friend struct Activation;
  friend class Interpreter;
  void InstallBuiltins();
  void Mark(Object* o);
  void MarkValue(const Value& v) { if (v.IsObject()) Mark(v.object()); }
  Value CallFunction(Object* fn, Object* self, const Args& args, Object* baseProto);
  Value GetWithThis(Object* holder, const std::string& name, Object* thisObj);
  Value ClipGet(Object* clipObj, const std::string& name, bool& found, bool callGetters = true);
  bool ClipSet(Object* clipObj, const std::string& name, const Value& v);
  void RunTopLevel(ClipId target, std::shared_ptr<const Code> code);

  Host& host_;
  int swfVersion_;
  Limits limits_;
  std::vector<std::unique_ptr<Object>> heap_;
  size_t heapAtLastCollect_ = 0;
  std::map<ClipId, Object*> clips_;
  std::map<std::string, Object*> registered_;
  Object* global_ = nullptr;
  Object* objectProto_ = nullptr;
  Object* functionProto_ = nullptr;
  Object* arrayProto_ = nullptr;
  Object* stringProto_ = nullptr;
  Object* numberProto_ = nullptr;
  Object* booleanProto_ = nullptr;
  Object* dateProto_ = nullptr;
  Object* clipProto_ = nullptr;
  Object* textFieldProto_ = nullptr;
  Object* errorProto_ = nullptr;
  std::vector<Object*> extraRoots_;
  std::vector<Object*> natives_;
  // The last ConstantPool: Flash keeps it for later blocks that have none.
  std::shared_ptr<const std::vector<std::string>> constants_;

  uint64_t actionsLeft_ = 0;
  uint64_t actionsRun_ = 0;
  int depth_ = 0;
  int aborts_ = 0;
  bool constructing_ = false;
  Object* callee_ = nullptr;
  std::vector<Activation*> stack_;  // running activations (roots while running)
  uint64_t randomState_ = 0x2545F4914F6CDD1DULL;

  struct Timer {
    int id;
    Object* fn;
    Object* self;
    std::string method;
    double interval, due;
    Args args;
    bool repeat;
  };
  std::vector<Timer> timers_;
  int nextTimerId_ = 1;
};

}  // namespace avm1
