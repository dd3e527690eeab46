// The ActionScript engine of a player::Movie: it receives the movie's queued
// actions and display-list changes (player::ScriptHost) and answers the
// interpreter's questions about clips (avm1::Host) from the movie's objects.
//
//   avm1::MovieScripts scripts(*movie, [](const std::string& line) { ... });
//   movie->SetScriptHost(&scripts);
//   movie->Advance();  // timelines move, then scripts run
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/avm1/host.h"
#include "player/avm1/vm.h"
#include "player/movie.h"
#include "player/script_host.h"

namespace sound {
class MovieSound;
}

namespace avm1 {

class MovieScripts : public player::ScriptHost, public Host {
 public:
  using TraceSink = std::function<void(const std::string&)>;
  MovieScripts(player::Movie& movie, TraceSink trace, Limits limits = Limits());
  ~MovieScripts() override;

  Vm& vm() { return *vm_; }

  // player::ScriptHost
  void RunFrame(player::Movie&, std::vector<player::QueuedAction>& queue) override;
  void RunQueued(player::Movie&, std::vector<player::QueuedAction>& queue) override;
  void ObjectPlaced(player::Movie&, player::DisplayObject& obj) override;
  void ObjectRemoved(player::Movie&, player::DisplayObject& obj) override;

  // avm1::Host
  ClipId Level(int level) override;
  ClipId Parent(ClipId clip) override;
  ClipId ChildByName(ClipId parent, const std::string& name, bool caseSensitive) override;
  std::vector<ClipId> Children(ClipId parent) override;
  bool Alive(ClipId clip) override;
  std::string Name(ClipId clip) override;
  void SetName(ClipId clip, const std::string& name) override;
  bool IsTextField(ClipId clip) override;
  bool IsButton(ClipId clip) override;
  double GetNumber(ClipId clip, ClipProp prop) override;
  void SetNumber(ClipId clip, ClipProp prop, double value) override;
  void GotoFrame(ClipId clip, int frame, bool play) override;
  bool GotoLabel(ClipId clip, const std::string& label, bool play) override;
  void SetPlaying(ClipId clip, bool play) override;
  void CallFrame(ClipId clip, const std::string& frame) override;
  ClipId Duplicate(ClipId clip, const std::string& name, int depth) override;
  ClipId Attach(ClipId parent, const std::string& linkage, const std::string& name, int depth) override;
  ClipId CreateEmpty(ClipId parent, const std::string& name, int depth) override;
  void Remove(ClipId clip) override;
  int Depth(ClipId clip) override;
  void SwapDepths(ClipId clip, int depth) override;
  ClipId AtDepth(ClipId parent, int depth) override;
  int NextHighestDepth(ClipId parent) override;
  Bounds GetBounds(ClipId clip, ClipId space) override;
  void LocalToGlobal(ClipId clip, double& x, double& y) override;
  void GlobalToLocal(ClipId clip, double& x, double& y) override;
  bool HitTestPoint(ClipId clip, double x, double y, bool shape) override;
  void DrawClear(ClipId clip) override;
  void DrawLineStyle(ClipId clip, const DrawStyle& style) override;
  void DrawBeginFill(ClipId clip, const DrawStyle& style) override;
  void DrawEndFill(ClipId clip) override;
  void DrawMoveTo(ClipId clip, double x, double y) override;
  void DrawLineTo(ClipId clip, double x, double y) override;
  void DrawCurveTo(ClipId clip, double cx, double cy, double x, double y) override;
  std::string GetText(ClipId field, bool html) override;
  void SetText(ClipId field, const std::string& text, bool html) override;
  void SetColorTransform(ClipId clip, const double mult[4], const double add[4]) override;
  void GetColorTransform(ClipId clip, double mult[4], double add[4]) override;
  void Trace(const std::string& line) override;
  double TimerMs() override;
  double StageWidth() override;
  double StageHeight() override;
  std::shared_ptr<sound::SoundObject> NewSound(ClipId target) override;
  void StopAllSounds() override;

 private:
  player::DisplayObject* Find(ClipId clip);
  sound::MovieSound* MovieSounds();
  std::shared_ptr<const Code> CodeOf(const std::shared_ptr<const std::vector<uint8_t>>& bytes);
  const std::vector<std::shared_ptr<const Code>>& EventCode(
      const std::shared_ptr<const std::vector<swf::ClipActionRecord>>& records);
  void RunQueue(std::vector<player::QueuedAction>& queue);
  void RunClipEvent(player::DisplayObject& obj, uint32_t event, const char* method);
  void RunClipEventScripts(player::DisplayObject& obj, uint32_t event, const char* method);
  void RunPendingLoads();
  player::Rect LocalBounds(const player::DisplayObject& obj, int nesting);
  void AddDraw(ClipId clip, const player::DrawCommand& command);

  player::Movie& movie_;
  TraceSink trace_;
  std::unique_ptr<Vm> vm_;
  player::DisplayObject* dying_ = nullptr;  // being removed: unload still sees it
  std::set<uint16_t> initDone_;
  std::vector<uint32_t> pendingLoads_;
  std::unordered_map<const void*, std::pair<std::shared_ptr<const void>, std::shared_ptr<const Code>>> codeCache_;
  // Clip actions by their records' vector (held, so the key stays theirs).
  std::unordered_map<const void*, std::pair<std::shared_ptr<const void>, std::vector<std::shared_ptr<const Code>>>>
      eventCode_;
  uint64_t framesSinceCollect_ = 0;
  // Instance names by parent, for the scope lookups that pass through clips
  // with many children. Rebuilt when the tree changed (stamp) and each frame,
  // so that a timeline's renaming is seen by the next frame at the latest.
  struct NameIndex {
    uint64_t stamp = 0;
    std::unordered_map<std::string, uint32_t> ids;
  };
  std::unordered_map<uint32_t, NameIndex> names_;
  uint64_t treeStamp_ = 1;
};

}  // namespace avm1
