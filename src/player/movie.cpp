#include "player/movie.h"

#include <algorithm>

#include "player/characters.h"

namespace player {

namespace {

// Merged state of one depth while a goto replays a stretch of the timeline:
// which placement holds it and the fields given since the replay started.
struct Slot {
  uint16_t characterId = 0;
  int placeFrame = 0;
  PlaceCommand fields;
};

void MergeFields(PlaceCommand& into, const PlaceCommand& cmd) {
  if (cmd.matrix) into.matrix = cmd.matrix;
  if (cmd.colorTransform) into.colorTransform = cmd.colorTransform;
  if (cmd.ratio) into.ratio = cmd.ratio;
  if (cmd.name) into.name = cmd.name;
  if (cmd.clipDepth) into.clipDepth = cmd.clipDepth;
  if (cmd.blendMode) into.blendMode = cmd.blendMode;
  if (cmd.filters) into.filters = cmd.filters;
  if (cmd.cacheAsBitmap) into.cacheAsBitmap = cmd.cacheAsBitmap;
  if (cmd.visible) into.visible = cmd.visible;
  if (cmd.clipActions) into.clipActions = cmd.clipActions;
}

void ReplaySlots(std::map<int, Slot>& slots, const Frame& frame, int frameNumber) {
  for (const PlaceCommand& cmd : frame.display) {
    auto it = slots.find(cmd.depth);
    if (cmd.remove) {
      if (it != slots.end()) slots.erase(it);
      continue;
    }
    if (!cmd.move) {
      if (!cmd.characterId) continue;
      Slot s;
      s.characterId = *cmd.characterId;
      s.placeFrame = frameNumber;
      s.fields = cmd;
      slots[cmd.depth] = std::move(s);
      continue;
    }
    if (it == slots.end()) continue;
    if (cmd.characterId) it->second.characterId = *cmd.characterId;
    MergeFields(it->second.fields, cmd);
  }
}

}  // namespace

std::shared_ptr<DisplayObject> Movie::SharedOf(DisplayObject& obj) {
  if (!obj.parent) return &obj == root_.get() ? root_ : nullptr;
  auto it = obj.parent->children.find(obj.depth);
  return it != obj.parent->children.end() && it->second.get() == &obj ? it->second : nullptr;
}

void ApplyPlaceFields(DisplayObject& obj, const PlaceCommand& cmd) {
  if (!obj.transformFromScript) {
    if (cmd.matrix) obj.matrix = *cmd.matrix;
    if (cmd.colorTransform) obj.colorTransform = *cmd.colorTransform;
  }
  if (cmd.ratio) obj.ratio = *cmd.ratio;
  if (cmd.name) obj.name = *cmd.name;
  if (cmd.clipDepth) obj.clipDepth = *cmd.clipDepth;
  if (cmd.blendMode) obj.blendMode = *cmd.blendMode <= 1 ? uint8_t{kBlendNormal} : *cmd.blendMode;
  if (cmd.filters) obj.filters = *cmd.filters;
  if (cmd.cacheAsBitmap) obj.cacheAsBitmap = *cmd.cacheAsBitmap;
  if (cmd.visible) obj.visible = *cmd.visible;
  if (cmd.clipActions) obj.clipActions = cmd.clipActions;
}

Movie::Movie() {
  auto empty = std::make_shared<SpriteCharacter>();
  SetRootTimeline(empty);
}

Movie::~Movie() = default;

void Movie::SetRootTimeline(std::shared_ptr<SpriteCharacter> root) {
  rootDef_ = std::move(root);
  root_ = std::make_shared<DisplayObject>(this, nullptr);
  root_->MakeClip(&rootDef_->timeline);
  byId_.clear();
  byId_[root_->Id()] = root_.get();
  liveObjects_ = 1;
  framesPlayed_ = 0;
  timeMs_ = 0;
}

DisplayObject* Movie::ObjectById(uint32_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

double Movie::FramePeriodMs() const { return player::FramePeriodMs(frameRate_); }

void Movie::SetScriptHost(ScriptHost* host) { host_ = host ? host : &defaultHost_; }
void Movie::SetSoundSink(SoundSink* sink) { sink_ = sink ? sink : &defaultSink_; }

int Movie::NestingOf(const DisplayObject& parent) const {
  int n = 0;
  for (const DisplayObject* p = &parent; p; p = p->parent) ++n;
  return n;
}

std::shared_ptr<DisplayObject> Movie::NewObject(std::shared_ptr<const Character> c, DisplayObject& parent,
                                                int depth) {
  if (liveObjects_ >= limits_.maxObjects) return nullptr;
  auto obj = std::make_shared<DisplayObject>(this, std::move(c));
  obj->depth = depth;
  obj->parent = &parent;
  obj->bornTick = framesPlayed_;
  // A text field starts with its initial text, which scripts then read and replace.
  if (const Character* ch = obj->GetCharacter(); ch && ch->kind == CharacterKind::kEditText) {
    const auto& field = static_cast<const EditTextCharacter&>(*ch);
    if (field.def) {
      obj->text = field.def->initialText;
      obj->html = field.def->html;
    }
  }
  return obj;
}

void Movie::Insert(DisplayObject& parent, std::shared_ptr<DisplayObject> obj) {
  Detach(parent, obj->depth);
  DisplayObject& placed = *obj;
  byId_[obj->Id()] = obj.get();
  parent.children[obj->depth] = std::move(obj);
  ++liveObjects_;
  host_->ObjectPlaced(*this, placed);
  // A clip shows its first frame in the frame it was placed in; a sprite
  // that contains itself stops at the nesting limit with nothing inside.
  if (placed.IsClip() && placed.FrameCount() > 0 && NestingOf(placed) <= limits_.maxNestingDepth)
    EnterFrame(placed, 1, false);
}

void Movie::Detach(DisplayObject& parent, int depth) {
  auto it = parent.children.find(depth);
  if (it == parent.children.end()) return;
  std::shared_ptr<DisplayObject> obj = std::move(it->second);
  parent.children.erase(it);
  // Children first, so that unload runs from the leaves up as Flash does.
  std::vector<int> depths;
  for (const auto& [d, child] : obj->children) depths.push_back(d);
  for (int d : depths) Detach(*obj, d);
  obj->removed = true;
  byId_.erase(obj->Id());
  --liveObjects_;
  if (obj->IsClip()) sink_->TimelineStopped(*this, *obj);
  host_->ObjectRemoved(*this, *obj);
  obj->parent = nullptr;
}

void Movie::ApplyPlace(DisplayObject& clip, const PlaceCommand& cmd, int frame) {
  DisplayObject* existing = clip.ChildAtDepth(cmd.depth);
  if (cmd.remove) {
    if (existing) Detach(clip, cmd.depth);
    return;
  }
  if (!cmd.move) {
    if (!cmd.characterId) return;
    auto c = dictionary_.Shared(*cmd.characterId);
    if (!c) return;
    auto obj = NewObject(std::move(c), clip, cmd.depth);
    if (!obj) return;
    obj->placeFrame = frame;
    ApplyPlaceFields(*obj, cmd);
    Insert(clip, std::move(obj));
    return;
  }
  if (!existing) return;
  if (cmd.characterId && *cmd.characterId != existing->CharacterId()) {
    auto c = dictionary_.Shared(*cmd.characterId);
    if (c) existing->SetCharacter(std::move(c));
  }
  ApplyPlaceFields(*existing, cmd);
}

void Movie::EnterFrame(DisplayObject& clip, int frame, bool fromGoto) {
  const TimelineDef* t = clip.timeline();
  if (!t || frame < 1 || frame > t->FrameCount()) return;
  const Frame& f = t->frames[static_cast<size_t>(frame - 1)];
  clip.currentFrame = frame;
  auto self = SharedOf(clip);
  if (!fromGoto)
    for (const PlaceCommand& cmd : f.display) ApplyPlace(clip, cmd, frame);
  for (const InitAction& ia : f.initActions)
    queue_.push_back({QueuedAction::kInitAction, self, ia.code, ia.spriteId});
  for (const auto& code : f.actions) queue_.push_back({QueuedAction::kFrameAction, self, code, 0});
  if (!f.sounds.empty()) sink_->FrameSounds(*this, clip, frame, f.sounds);
}

void Movie::GotoRebuild(DisplayObject& clip, int frame) {
  const TimelineDef* t = clip.timeline();
  if (!t) return;
  std::map<int, Slot> slots;
  int from = 1;
  if (frame > clip.currentFrame) {
    from = clip.currentFrame + 1;
    for (const auto& [d, child] : clip.children) {
      if (child->placedByScript) continue;
      Slot s;
      s.characterId = child->CharacterId();
      s.placeFrame = child->placeFrame;
      slots[d] = std::move(s);
    }
  }
  for (int f = from; f <= frame; ++f) ReplaySlots(slots, t->frames[static_cast<size_t>(f - 1)], f);

  // Timeline objects that the replay no longer holds, or holds as another
  // placement, go; the rest take the replayed fields.
  std::vector<int> depths;
  for (const auto& [d, child] : clip.children) depths.push_back(d);
  for (int d : depths) {
    DisplayObject* child = clip.ChildAtDepth(d);
    if (!child || child->placedByScript) continue;
    auto it = slots.find(d);
    if (it == slots.end() || it->second.placeFrame != child->placeFrame) {
      Detach(clip, d);
      continue;
    }
    Slot& s = it->second;
    if (s.characterId != child->CharacterId()) {
      auto c = dictionary_.Shared(s.characterId);
      if (c) child->SetCharacter(std::move(c));
      if (child->CharacterId() != s.characterId) {
        Detach(clip, d);
        continue;
      }
    }
    ApplyPlaceFields(*child, s.fields);
    slots.erase(it);
  }
  for (auto& [d, s] : slots) {
    if (DisplayObject* occupant = clip.ChildAtDepth(d)) {
      (void)occupant;  // a script's object keeps its depth; the timeline's waits
      continue;
    }
    auto c = dictionary_.Shared(s.characterId);
    if (!c) continue;
    auto obj = NewObject(std::move(c), clip, d);
    if (!obj) continue;
    obj->placeFrame = s.placeFrame;
    ApplyPlaceFields(*obj, s.fields);
    Insert(clip, std::move(obj));
  }
  // Init actions of frames skipped over forward still run (once each: the
  // engine keeps count); frame actions only of the frame arrived at.
  if (frame > clip.currentFrame) {
    auto self = SharedOf(clip);
    for (int f = clip.currentFrame + 1; f < frame; ++f)
      for (const InitAction& ia : t->frames[static_cast<size_t>(f - 1)].initActions)
        queue_.push_back({QueuedAction::kInitAction, self, ia.code, ia.spriteId});
  }
  sink_->TimelineJumped(*this, clip, frame);
  EnterFrame(clip, frame, true);
}

void Movie::AdvanceTree(DisplayObject& clip, uint64_t tick, int nesting) {
  if (nesting > limits_.maxNestingDepth) return;
  if (clip.bornTick != tick || clip.IsRoot()) {
    const int count = clip.FrameCount();
    if (clip.currentFrame == 0) {
      if (count > 0) EnterFrame(clip, 1, false);
    } else if (clip.playing && count > 1) {
      if (clip.currentFrame >= count)
        GotoRebuild(clip, 1);
      else
        EnterFrame(clip, clip.currentFrame + 1, false);
    }
  }
  std::vector<std::shared_ptr<DisplayObject>> kids;
  kids.reserve(clip.children.size());
  for (const auto& [d, child] : clip.children)
    if (child->IsClip()) kids.push_back(child);
  for (const auto& child : kids)
    if (!child->removed && child->bornTick != tick) AdvanceTree(*child, tick, nesting + 1);
}

void Movie::Advance() {
  ++framesPlayed_;
  if (framesPlayed_ > 1) timeMs_ += FramePeriodMs();
  sink_->ClockAdvanced(*this, FramePeriodMs());
  inAdvance_ = true;
  AdvanceTree(*root_, framesPlayed_, 0);
  inAdvance_ = false;
  std::vector<QueuedAction> queue;
  queue.swap(queue_);
  host_->RunFrame(*this, queue);
  // Gotos made by the frame's scripts queued their own actions: run them now.
  while (!queue_.empty()) {
    queue.clear();
    queue.swap(queue_);
    host_->RunQueued(*this, queue);
    if (!queue.empty()) break;  // the host kept them: not ours to loop on
  }
}

void Movie::GotoFrame(DisplayObject& clip, int frame, bool play) {
  if (!clip.IsClip() || clip.removed) return;
  const int count = clip.FrameCount();
  if (count <= 0) return;
  frame = std::clamp(frame, 1, count);
  clip.playing = play;
  if (frame == clip.currentFrame) return;
  GotoRebuild(clip, frame);
  if (!inAdvance_ && !queue_.empty()) {
    std::vector<QueuedAction> queue;
    queue.swap(queue_);
    host_->RunQueued(*this, queue);
  }
}

void Movie::Stop(DisplayObject& clip) {
  if (clip.playing) sink_->TimelineStopped(*this, clip);
  clip.playing = false;
}

void Movie::Rewind() {
  sink_->StopAll(*this);
  if (root_->currentFrame > 1) GotoRebuild(*root_, 1);
  queue_.clear();
  root_->playing = false;
  // Entering frame 1 queued its sounds again: a rewound movie stands silent.
  sink_->StopAll(*this);
}

void Movie::ButtonChanged(DisplayObject& button, ButtonTransition transition) {
  const Character* c = button.GetCharacter();
  if (button.removed || c == nullptr || c->kind != CharacterKind::kButton) return;
  const auto& sounds = static_cast<const ButtonCharacter*>(c)->sounds;
  // DefineButtonSound's four changes: over-up to idle, idle to over-up,
  // over-up to over-down, over-down to over-up; drags have no sound.
  int change = -1;
  switch (transition) {
    case ButtonTransition::kRollOut: change = 0; break;
    case ButtonTransition::kRollOver: change = 1; break;
    case ButtonTransition::kPress: change = 2; break;
    case ButtonTransition::kRelease: change = 3; break;
    default: break;
  }
  if (sounds && change >= 0) sink_->ButtonSound(*this, sounds->soundId[change], sounds->info[change]);
  host_->ButtonEvent(*this, button, transition);
}

DisplayObject* Movie::AttachCharacter(DisplayObject& parent, uint16_t id, const std::string& name, int depth) {
  if (!parent.IsClip() || parent.removed) return nullptr;
  auto c = dictionary_.Shared(id);
  if (!c) return nullptr;
  auto obj = NewObject(std::move(c), parent, depth);
  if (!obj) return nullptr;
  obj->name = name;
  obj->placedByScript = true;
  DisplayObject* raw = obj.get();
  Insert(parent, std::move(obj));
  return raw;
}

DisplayObject* Movie::CreateEmptyClip(DisplayObject& parent, const std::string& name, int depth) {
  if (!parent.IsClip() || parent.removed) return nullptr;
  auto obj = NewObject(nullptr, parent, depth);
  if (!obj) return nullptr;
  static const TimelineDef kEmpty = [] {
    TimelineDef t;
    t.frames.resize(1);
    return t;
  }();
  obj->MakeClip(&kEmpty);
  obj->name = name;
  obj->placedByScript = true;
  DisplayObject* raw = obj.get();
  Insert(parent, std::move(obj));
  return raw;
}

DisplayObject* Movie::Duplicate(DisplayObject& src, const std::string& name, int depth) {
  DisplayObject* parent = src.parent;
  if (!parent || src.removed) return nullptr;
  std::shared_ptr<DisplayObject> obj;
  if (src.GetCharacter()) {
    obj = NewObject(src.SharedCharacter(), *parent, depth);
  } else {
    obj = NewObject(nullptr, *parent, depth);
    if (obj && src.IsClip()) obj->MakeClip(src.timeline());
  }
  if (!obj) return nullptr;
  obj->matrix = src.matrix;
  obj->colorTransform = src.colorTransform;
  obj->ratio = src.ratio;
  obj->clipDepth = src.clipDepth;
  obj->blendMode = src.blendMode;
  obj->filters = src.filters;
  obj->cacheAsBitmap = src.cacheAsBitmap;
  obj->visible = src.visible;
  obj->clipActions = src.clipActions;
  obj->drawing = src.drawing;
  obj->text = src.text;
  obj->html = src.html;
  obj->name = name;
  obj->placedByScript = true;
  obj->transformFromScript = src.transformFromScript;
  DisplayObject* raw = obj.get();
  Insert(*parent, std::move(obj));
  return raw;
}

void Movie::RemoveObject(DisplayObject& obj) {
  if (!obj.parent || obj.removed) return;
  DisplayObject* parent = obj.parent;
  if (parent->ChildAtDepth(obj.depth) == &obj) Detach(*parent, obj.depth);
}

void Movie::SwapDepths(DisplayObject& obj, int depth) {
  DisplayObject* parent = obj.parent;
  if (!parent || obj.removed || obj.depth == depth) return;
  auto mine = parent->children.find(obj.depth);
  if (mine == parent->children.end() || mine->second.get() != &obj) return;
  std::shared_ptr<DisplayObject> self = std::move(mine->second);
  parent->children.erase(mine);
  auto other = parent->children.find(depth);
  if (other != parent->children.end()) {
    std::shared_ptr<DisplayObject> o = std::move(other->second);
    parent->children.erase(other);
    o->depth = self->depth;
    o->placedByScript = true;
    parent->children[o->depth] = std::move(o);
  }
  self->depth = depth;
  self->placedByScript = true;
  parent->children[depth] = std::move(self);
}

int Movie::NextHighestDepth(const DisplayObject& parent) const {
  // Script depths start at 0, which is 16384 in SWF's numbering.
  constexpr int kScriptDepthBase = 16384;
  if (parent.children.empty()) return kScriptDepthBase;
  return std::max(kScriptDepthBase, parent.children.rbegin()->first + 1);
}

}  // namespace player
