#include "player/avm1/movie_scripts.h"

#include <algorithm>
#include <cmath>

#include "player/avm1/builtins.h"
#include "player/display_object.h"
#include "player/sound/movie_sound.h"
#include "player/sound/sound_object.h"

namespace avm1 {

namespace {
// Scripts count depths from 0; the SWF numbers the same place 16384.
constexpr int kDepthOffset = 16384;
constexpr uint64_t kCollectEvery = 60;  // frames between full collections
}  // namespace

MovieScripts::MovieScripts(player::Movie& movie, TraceSink trace, Limits limits)
    : movie_(movie), trace_(std::move(trace)) {
  vm_ = std::make_unique<Vm>(*this, movie.Version(), limits);
}

MovieScripts::~MovieScripts() = default;

player::DisplayObject* MovieScripts::Find(ClipId clip) {
  if (!clip) return nullptr;
  if (dying_ && dying_->Id() == clip) return dying_;
  return movie_.ObjectById(clip);
}

std::shared_ptr<const Code> MovieScripts::CodeOf(const std::shared_ptr<const std::vector<uint8_t>>& bytes) {
  if (!bytes) return nullptr;
  auto it = codeCache_.find(bytes.get());
  if (it != codeCache_.end()) return it->second.second;
  auto code = std::make_shared<Code>();
  code->bytes = *bytes;
  code->swfVersion = movie_.Version();
  codeCache_[bytes.get()] = {bytes, code};
  return code;
}

const std::vector<std::shared_ptr<const Code>>& MovieScripts::EventCode(
    const std::shared_ptr<const std::vector<swf::ClipActionRecord>>& records) {
  auto it = eventCode_.find(records.get());
  if (it != eventCode_.end()) return it->second.second;
  std::vector<std::shared_ptr<const Code>> codes;
  for (const auto& r : *records) {
    auto code = std::make_shared<Code>();
    code->bytes = r.actions;
    code->swfVersion = movie_.Version();
    codes.push_back(std::move(code));
  }
  return eventCode_[records.get()] = {records, std::move(codes)}, eventCode_[records.get()].second;
}

// ---------------------------------------------------------------------------
// The frame

void MovieScripts::RunClipEvent(player::DisplayObject& obj, uint32_t event, const char* method) {
  // Called from the movie's own code too (removal): an abandoned script must
  // not unwind through it. The outer script stops at its next action when
  // the budget is spent.
  try {
    RunClipEventScripts(obj, event, method);
  } catch (const ScriptAbort&) {
  } catch (const ScriptThrow&) {
  }
}

void MovieScripts::RunClipEventScripts(player::DisplayObject& obj, uint32_t event, const char* method) {
  ClipId id = obj.Id();
  if (obj.clipActions) {
    auto records = obj.clipActions;
    const auto& codes = EventCode(records);
    for (size_t i = 0; i < records->size() && i < codes.size(); ++i) {
      if (!((*records)[i].events & event)) continue;
      if (!Find(id)) return;
      vm_->RunActions(id, codes[i]);
    }
  }
  if (method && Find(id)) vm_->CallClipHandler(id, method);
}

void MovieScripts::RunPendingLoads() {
  while (!pendingLoads_.empty()) {
    std::vector<uint32_t> loads;
    loads.swap(pendingLoads_);
    for (uint32_t id : loads) {
      player::DisplayObject* obj = Find(id);
      if (!obj) continue;
      RunClipEvent(*obj, swf::kClipInitialize | swf::kClipConstruct, nullptr);
      if ((obj = Find(id))) RunClipEvent(*obj, swf::kClipLoad, "onLoad");
    }
  }
}

void MovieScripts::RunQueue(std::vector<player::QueuedAction>& queue) {
  for (auto& item : queue) {
    if (!item.clip || item.clip->removed) continue;
    if (item.kind == player::QueuedAction::kInitAction) {
      // Once per sprite, however often its frame comes round.
      if (!initDone_.insert(item.spriteId).second) continue;
    }
    try {
      vm_->RunActions(item.clip->Id(), CodeOf(item.code));
    } catch (const ScriptAbort&) {
      // A goto inside an abandoned script: the movie's code is on the stack.
    }
    RunPendingLoads();
  }
  queue.clear();
}

void MovieScripts::RunFrame(player::Movie&, std::vector<player::QueuedAction>& queue) {
  vm_->BeginFrame();
  ++treeStamp_;
  // Init actions run before everything else of the frame.
  std::vector<player::QueuedAction> init, frame;
  for (auto& q : queue) (q.kind == player::QueuedAction::kInitAction ? init : frame).push_back(std::move(q));
  queue.clear();
  RunQueue(init);
  // Clips that arrived this frame hear load first, then every clip that was
  // there already hears enterFrame, then the frame actions run.
  std::vector<uint32_t> arrived = pendingLoads_;
  RunPendingLoads();
  std::set<uint32_t> fresh(arrived.begin(), arrived.end());
  // Children first from the top depth down, then the clip: Flash's order of
  // enterFrame (the newest objects first).
  std::function<void(player::DisplayObject&)> enter = [&](player::DisplayObject& clip) {
    std::vector<uint32_t> kids;
    for (auto it = clip.children.rbegin(); it != clip.children.rend(); ++it)
      if (it->second->IsClip()) kids.push_back(it->second->Id());
    for (uint32_t id : kids)
      if (player::DisplayObject* k = Find(id)) enter(*k);
    if (!clip.removed && !fresh.count(clip.Id())) RunClipEvent(clip, swf::kClipEnterFrame, "onEnterFrame");
  };
  if (movie_.FramesPlayed() > 1) enter(movie_.Root());
  RunQueue(frame);
  vm_->RunTimers();
  // Sounds that played to their end since the last frame.
  if (sound::MovieSound* sounds = MovieSounds()) NotifySoundsFinished(*vm_, sounds->TakeFinished());
  RunPendingLoads();
  if (++framesSinceCollect_ >= kCollectEvery) {
    framesSinceCollect_ = 0;
    vm_->CollectGarbage();
  }
}

void MovieScripts::RunQueued(player::Movie&, std::vector<player::QueuedAction>& queue) {
  std::vector<player::QueuedAction> items;
  items.swap(queue);
  RunQueue(items);
}

void MovieScripts::ObjectPlaced(player::Movie&, player::DisplayObject& obj) {
  if (obj.parent) {
    auto it = names_.find(obj.parent->Id());
    if (it != names_.end() && it->second.stamp == treeStamp_ && !obj.name.empty()) {
      std::string key = vm_->case_insensitive() ? AsciiLower(obj.name) : obj.name;
      auto found = it->second.ids.find(key);
      player::DisplayObject* other = found == it->second.ids.end() ? nullptr : Find(found->second);
      if (!other || other->depth > obj.depth) it->second.ids[key] = obj.Id();
    }
  }
  if (obj.IsClip() || obj.clipActions) pendingLoads_.push_back(obj.Id());
}

void MovieScripts::ObjectRemoved(player::Movie&, player::DisplayObject& obj) {
  names_.erase(obj.Id());
  if (obj.parent) names_.erase(obj.parent->Id());
  player::DisplayObject* was = dying_;
  dying_ = &obj;
  RunClipEvent(obj, swf::kClipUnload, "onUnload");
  dying_ = was;
  vm_->ClipRemoved(obj.Id());
}

// ---------------------------------------------------------------------------
// The tree

ClipId MovieScripts::Level(int level) { return level == 0 ? movie_.Root().Id() : kNoClip; }

ClipId MovieScripts::Parent(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  return o && o->parent ? o->parent->Id() : kNoClip;
}

ClipId MovieScripts::ChildByName(ClipId parent, const std::string& name, bool caseSensitive) {
  player::DisplayObject* o = Find(parent);
  if (!o || o->children.empty()) return kNoClip;
  if (o->children.size() < 8) {
    player::DisplayObject* c = o->ChildByName(name, caseSensitive);
    return c ? c->Id() : kNoClip;
  }
  NameIndex& index = names_[parent];
  if (index.stamp != treeStamp_) {
    index.ids.clear();
    // The lowest depth wins a shared name, as a scan in depth order finds it.
    for (const auto& [depth, child] : o->children)
      if (!child->name.empty()) index.ids.emplace(caseSensitive ? child->name : AsciiLower(child->name), child->Id());
    index.stamp = treeStamp_;
  }
  auto it = index.ids.find(caseSensitive ? name : AsciiLower(name));
  return it == index.ids.end() ? kNoClip : it->second;
}

std::vector<ClipId> MovieScripts::Children(ClipId parent) {
  std::vector<ClipId> out;
  if (player::DisplayObject* o = Find(parent))
    for (const auto& [d, c] : o->children) out.push_back(c->Id());
  return out;
}

bool MovieScripts::Alive(ClipId clip) { return Find(clip) != nullptr; }

std::string MovieScripts::Name(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  return o ? o->name : "";
}

void MovieScripts::SetName(ClipId clip, const std::string& name) {
  player::DisplayObject* o = Find(clip);
  if (!o) return;
  o->name = name;
  if (o->parent) names_.erase(o->parent->Id());
}

bool MovieScripts::IsTextField(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  return o && o->GetCharacter() && o->GetCharacter()->kind == player::CharacterKind::kEditText;
}

bool MovieScripts::IsButton(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  return o && o->GetCharacter() && o->GetCharacter()->kind == player::CharacterKind::kButton;
}

double MovieScripts::GetNumber(ClipId clip, ClipProp prop) {
  player::DisplayObject* o = Find(clip);
  if (!o) return 0;
  switch (prop) {
    case ClipProp::X: return o->X();
    case ClipProp::Y: return o->Y();
    case ClipProp::XScale: return o->XScale();
    case ClipProp::YScale: return o->YScale();
    case ClipProp::CurrentFrame: return std::max(1, o->currentFrame);
    case ClipProp::TotalFrames:
    case ClipProp::FramesLoaded: return o->IsClip() ? o->FrameCount() : 1;
    case ClipProp::Alpha: return o->Alpha();
    case ClipProp::Visible: return o->visible ? 1 : 0;
    case ClipProp::Width:
    case ClipProp::Height: {
      Bounds b = GetBounds(clip, o->parent ? o->parent->Id() : clip);
      return prop == ClipProp::Width ? b.xMax - b.xMin : b.yMax - b.yMin;
    }
    case ClipProp::Rotation: return o->Rotation();
    case ClipProp::HighQuality: return 1;
    case ClipProp::FocusRect: return 1;
    case ClipProp::SoundBufTime: return 5;
    case ClipProp::XMouse:
    case ClipProp::YMouse: {
      double x = 0, y = 0;
      GlobalToLocal(clip, x, y);
      return prop == ClipProp::XMouse ? x : y;
    }
    default: return 0;
  }
}

void MovieScripts::SetNumber(ClipId clip, ClipProp prop, double v) {
  player::DisplayObject* o = Find(clip);
  if (!o || !std::isfinite(v)) return;
  switch (prop) {
    case ClipProp::X: o->SetX(v); break;
    case ClipProp::Y: o->SetY(v); break;
    case ClipProp::XScale: o->SetXScale(v); break;
    case ClipProp::YScale: o->SetYScale(v); break;
    case ClipProp::Rotation: o->SetRotation(v); break;
    case ClipProp::Alpha: o->SetAlpha(v); break;
    case ClipProp::Visible: o->visible = v != 0; return;
    case ClipProp::Width:
    case ClipProp::Height: {
      double now = GetNumber(clip, prop);
      if (now <= 0) return;
      if (prop == ClipProp::Width) o->SetXScale(o->XScale() * v / now);
      else o->SetYScale(o->YScale() * v / now);
      break;
    }
    default: return;
  }
  o->transformFromScript = true;
}

// ---------------------------------------------------------------------------
// Timelines

void MovieScripts::GotoFrame(ClipId clip, int frame, bool play) {
  if (player::DisplayObject* o = Find(clip)) movie_.GotoFrame(*o, frame, play);
}

bool MovieScripts::GotoLabel(ClipId clip, const std::string& label, bool play) {
  player::DisplayObject* o = Find(clip);
  if (!o || !o->timeline()) return false;
  int frame = o->timeline()->FrameOfLabel(label);
  if (frame <= 0) return false;
  movie_.GotoFrame(*o, frame, play);
  return true;
}

void MovieScripts::SetPlaying(ClipId clip, bool play) {
  player::DisplayObject* o = Find(clip);
  if (!o) return;
  if (play) movie_.Play(*o);
  else movie_.Stop(*o);
}

void MovieScripts::CallFrame(ClipId clip, const std::string& frame) {
  player::DisplayObject* o = Find(clip);
  if (!o || !o->timeline()) return;
  int n = o->timeline()->FrameOfLabel(frame);
  if (n <= 0) {
    double d = StringToNumber(frame, movie_.Version());
    n = std::isfinite(d) ? static_cast<int>(d) : 0;
  }
  if (n < 1 || n > o->FrameCount()) return;
  for (const auto& code : o->timeline()->frames[static_cast<size_t>(n - 1)].actions)
    vm_->RunActions(clip, CodeOf(code));
}

// ---------------------------------------------------------------------------
// Creation and depth

ClipId MovieScripts::Duplicate(ClipId clip, const std::string& name, int depth) {
  player::DisplayObject* o = Find(clip);
  if (!o) return kNoClip;
  player::DisplayObject* made = movie_.Duplicate(*o, name, depth + kDepthOffset);
  return made ? made->Id() : kNoClip;
}

ClipId MovieScripts::Attach(ClipId parent, const std::string& linkage, const std::string& name, int depth) {
  player::DisplayObject* o = Find(parent);
  uint16_t id = movie_.GetDictionary().Exported(linkage);
  if (!o || !id) return kNoClip;
  player::DisplayObject* made = movie_.AttachCharacter(*o, id, name, depth + kDepthOffset);
  return made ? made->Id() : kNoClip;
}

ClipId MovieScripts::CreateEmpty(ClipId parent, const std::string& name, int depth) {
  player::DisplayObject* o = Find(parent);
  if (!o) return kNoClip;
  player::DisplayObject* made = movie_.CreateEmptyClip(*o, name, depth + kDepthOffset);
  return made ? made->Id() : kNoClip;
}

void MovieScripts::Remove(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  // Flash removes only what scripts may own: objects at script depths.
  if (o && o->parent && o->depth >= 0) movie_.RemoveObject(*o);
}

int MovieScripts::Depth(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  return o ? o->depth - kDepthOffset : 0;
}

void MovieScripts::SwapDepths(ClipId clip, int depth) {
  if (player::DisplayObject* o = Find(clip)) movie_.SwapDepths(*o, depth + kDepthOffset);
}

ClipId MovieScripts::AtDepth(ClipId parent, int depth) {
  player::DisplayObject* o = Find(parent);
  player::DisplayObject* c = o ? o->ChildAtDepth(depth + kDepthOffset) : nullptr;
  return c ? c->Id() : kNoClip;
}

int MovieScripts::NextHighestDepth(ClipId parent) {
  player::DisplayObject* o = Find(parent);
  return o ? movie_.NextHighestDepth(*o) - kDepthOffset : 0;
}

// ---------------------------------------------------------------------------
// Geometry

player::Rect MovieScripts::LocalBounds(const player::DisplayObject& obj, int nesting) {
  player::Rect r;
  const player::Character* c = obj.GetCharacter();
  if (c && c->kind != player::CharacterKind::kSprite && !c->bounds.Empty()) {
    r.Add(c->bounds.xMin, c->bounds.yMin);
    r.Add(c->bounds.xMax, c->bounds.yMax);
  }
  double half = 0;
  for (const auto& d : obj.drawing) {
    if (d.op == player::DrawCommand::kLineStyle) half = d.width / 2;
    if (d.op == player::DrawCommand::kClearLineStyle) half = 0;
    if (d.op == player::DrawCommand::kMoveTo || d.op == player::DrawCommand::kLineTo ||
        d.op == player::DrawCommand::kCurveTo) {
      r.Add(d.x - half, d.y - half);
      r.Add(d.x + half, d.y + half);
      if (d.op == player::DrawCommand::kCurveTo) r.Add(d.cx, d.cy);
    }
  }
  if (nesting < 64) {
    for (const auto& [depth, child] : obj.children) {
      player::Rect cb = LocalBounds(*child, nesting + 1);
      if (cb.Empty()) continue;
      const double xs[2] = {cb.xMin, cb.xMax}, ys[2] = {cb.yMin, cb.yMax};
      for (double x : xs)
        for (double y : ys) {
          double ox, oy;
          child->matrix.Apply(x, y, ox, oy);
          r.Add(ox, oy);
        }
    }
  }
  return r;
}

Bounds MovieScripts::GetBounds(ClipId clip, ClipId space) {
  player::DisplayObject* o = Find(clip);
  player::DisplayObject* s = Find(space);
  Bounds b;
  if (!o) return b;
  player::Rect local = LocalBounds(*o, 0);
  if (local.Empty()) return b;
  player::Matrix toRoot = o->ToRoot();
  player::Matrix fromRoot;
  if (s && !s->ToRoot().Invert(fromRoot)) return b;
  player::Matrix m = fromRoot * toRoot;
  bool first = true;
  const double xs[2] = {local.xMin, local.xMax}, ys[2] = {local.yMin, local.yMax};
  for (double x : xs)
    for (double y : ys) {
      double ox, oy;
      m.Apply(x, y, ox, oy);
      ox /= 20;
      oy /= 20;
      if (first) b = {ox, oy, ox, oy};
      b.xMin = std::min(b.xMin, ox);
      b.yMin = std::min(b.yMin, oy);
      b.xMax = std::max(b.xMax, ox);
      b.yMax = std::max(b.yMax, oy);
      first = false;
    }
  return b;
}

void MovieScripts::LocalToGlobal(ClipId clip, double& x, double& y) {
  player::DisplayObject* o = Find(clip);
  if (!o) return;
  double ox, oy;
  o->ToRoot().Apply(x * 20, y * 20, ox, oy);
  x = ox / 20;
  y = oy / 20;
}

void MovieScripts::GlobalToLocal(ClipId clip, double& x, double& y) {
  player::DisplayObject* o = Find(clip);
  if (!o) return;
  double ox, oy;
  player::Matrix inverse;
  if (!o->ToRoot().Invert(inverse)) return;
  inverse.Apply(x * 20, y * 20, ox, oy);
  x = ox / 20;
  y = oy / 20;
}

bool MovieScripts::HitTestPoint(ClipId clip, double x, double y, bool) {
  // Bounding boxes stand for shapes too: close enough for savers' tests.
  Bounds b = GetBounds(clip, Level(0));
  return x >= b.xMin && x <= b.xMax && y >= b.yMin && y <= b.yMax;
}

// ---------------------------------------------------------------------------
// Drawing and text

void MovieScripts::AddDraw(ClipId clip, const player::DrawCommand& command) {
  player::DisplayObject* o = Find(clip);
  if (!o || o->drawing.size() >= 200000) return;  // a runaway loop draws no further
  o->drawing.push_back(command);
  ++o->contentVersion;
}

void MovieScripts::DrawClear(ClipId clip) {
  player::DisplayObject* o = Find(clip);
  if (!o) return;
  o->drawing.clear();
  ++o->contentVersion;
}

static uint32_t Rgba(const DrawStyle& s) {
  uint32_t rgb = s.gradient && !s.colors.empty() ? s.colors[0] : s.rgb;
  double alpha = s.gradient && !s.alphas.empty() ? s.alphas[0] : s.alpha;
  double a = std::max(0.0, std::min(100.0, std::isnan(alpha) ? 100.0 : alpha));
  return (rgb & 0xFFFFFF) << 8 | static_cast<uint32_t>(std::lround(a * 255 / 100));
}

void MovieScripts::DrawLineStyle(ClipId clip, const DrawStyle& s) {
  player::DrawCommand c;
  if (s.thickness < 0 && !s.gradient) {
    c.op = player::DrawCommand::kClearLineStyle;
  } else {
    c.op = player::DrawCommand::kLineStyle;
    c.rgba = Rgba(s);
    c.width = std::min(255.0, std::max(0.0, s.thickness)) * 20;
  }
  AddDraw(clip, c);
}

void MovieScripts::DrawBeginFill(ClipId clip, const DrawStyle& s) {
  player::DrawCommand c;
  c.op = player::DrawCommand::kBeginFill;
  c.rgba = Rgba(s);
  AddDraw(clip, c);
}

void MovieScripts::DrawEndFill(ClipId clip) {
  player::DrawCommand c;
  c.op = player::DrawCommand::kEndFill;
  AddDraw(clip, c);
}

void MovieScripts::DrawMoveTo(ClipId clip, double x, double y) {
  player::DrawCommand c;
  c.op = player::DrawCommand::kMoveTo;
  c.x = x * 20;
  c.y = y * 20;
  AddDraw(clip, c);
}

void MovieScripts::DrawLineTo(ClipId clip, double x, double y) {
  player::DrawCommand c;
  c.op = player::DrawCommand::kLineTo;
  c.x = x * 20;
  c.y = y * 20;
  AddDraw(clip, c);
}

void MovieScripts::DrawCurveTo(ClipId clip, double cx, double cy, double x, double y) {
  player::DrawCommand c;
  c.op = player::DrawCommand::kCurveTo;
  c.cx = cx * 20;
  c.cy = cy * 20;
  c.x = x * 20;
  c.y = y * 20;
  AddDraw(clip, c);
}

std::string MovieScripts::GetText(ClipId field, bool) {
  player::DisplayObject* o = Find(field);
  return o ? o->text : "";
}

void MovieScripts::SetText(ClipId field, const std::string& text, bool html) {
  player::DisplayObject* o = Find(field);
  if (!o) return;
  o->text = text;
  o->html = html;
  ++o->contentVersion;
}

void MovieScripts::SetColorTransform(ClipId clip, const double mult[4], const double add[4]) {
  player::DisplayObject* o = Find(clip);
  if (!o) return;
  for (int i = 0; i < 4; ++i) {
    o->colorTransform.mult[i] = static_cast<float>(mult[i]);
    o->colorTransform.add[i] = static_cast<float>(add[i]);
  }
}

void MovieScripts::GetColorTransform(ClipId clip, double mult[4], double add[4]) {
  player::DisplayObject* o = Find(clip);
  for (int i = 0; i < 4; ++i) {
    mult[i] = o ? o->colorTransform.mult[i] : 1;
    add[i] = o ? o->colorTransform.add[i] : 0;
  }
}

void MovieScripts::Trace(const std::string& line) {
  if (trace_) trace_(line);
}

double MovieScripts::TimerMs() { return movie_.TimeMs(); }
double MovieScripts::StageWidth() { return movie_.GetStage().MovieRect().Width() / 20; }
double MovieScripts::StageHeight() { return movie_.GetStage().MovieRect().Height() / 20; }

// ---------------------------------------------------------------------------
// Sound

// The movie's mixer-backed sink; nullptr when the movie plays without sound.
sound::MovieSound* MovieScripts::MovieSounds() { return dynamic_cast<sound::MovieSound*>(&movie_.Sounds()); }

std::shared_ptr<sound::SoundObject> MovieScripts::NewSound(ClipId target) {
  return std::make_shared<sound::SoundObject>(MovieSounds(), movie_, target);
}

void MovieScripts::StopAllSounds() { movie_.Sounds().StopAll(movie_); }

}  // namespace avm1
