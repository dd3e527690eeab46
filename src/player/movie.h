// The movie: dictionary, stage, the root clip and its tree, and the frame
// cycle that advances every timeline once per frame. Scripts and sound are
// reached through ScriptHost and SoundSink; drawing is Renderer's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "player/character.h"
#include "player/display_object.h"
#include "player/script_host.h"
#include "player/sound_sink.h"
#include "player/stage.h"

namespace player {

// Bounds on what a movie (or its scripts) may make, so that bad input stays small.
struct MovieLimits {
  int maxObjects = 200000;      // live display objects in the whole tree
  int maxNestingDepth = 64;     // sprites inside sprites (a cycle stops here)
};

class Movie {
 public:
  Movie();
  ~Movie();
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  // Set up by the loader (or a test): the root timeline, version and rate.
  void SetRootTimeline(std::shared_ptr<SpriteCharacter> root);
  void SetVersion(int v) { version_ = v; }
  void SetFrameRate(uint16_t rate88) { frameRate_ = rate88; }
  int Version() const { return version_; }
  uint16_t FrameRate() const { return frameRate_; }
  double FramePeriodMs() const;

  Dictionary& GetDictionary() { return dictionary_; }
  const Dictionary& GetDictionary() const { return dictionary_; }
  Stage& GetStage() { return stage_; }
  const Stage& GetStage() const { return stage_; }
  DisplayObject& Root() { return *root_; }
  const DisplayObject& Root() const { return *root_; }
  std::shared_ptr<DisplayObject> SharedRoot() { return root_; }
  const MovieLimits& Limits() const { return limits_; }
  void SetLimits(const MovieLimits& l) { limits_ = l; }

  void SetScriptHost(ScriptHost* host);  // nullptr: the do-nothing host
  void SetSoundSink(SoundSink* sink);
  ScriptHost& Scripts() { return *host_; }
  SoundSink& Sounds() { return *sink_; }

  // One frame: the virtual clock moves one period, every timeline that plays
  // moves on (the first call enters frame 1), then the scripts run.
  void Advance();
  // Frames played so far and the virtual clock (what getTimer sees).
  uint64_t FramesPlayed() const { return framesPlayed_; }
  double TimeMs() const { return timeMs_; }

  // Timeline control, as scripts and the host ask for it. Frames are
  // 1-based and clamped; the target frame's actions are queued and handed to
  // ScriptHost::RunQueued.
  void GotoFrame(DisplayObject& clip, int frame, bool play);
  void Play(DisplayObject& clip) { clip.playing = true; }
  void Stop(DisplayObject& clip);
  // Back to frame 1 of the root, stopped (the control's Rewind).
  void Rewind();
  // A button changed state as mouse input moved over it: the sound its
  // DefineButtonSound gives that change plays, then the scripts hear of it.
  void ButtonChanged(DisplayObject& button, ButtonTransition transition);

  // Script-made objects. nullptr when the id is unknown, the parent is not a
  // clip or the limits are reached. An object at the same depth is replaced.
  DisplayObject* AttachCharacter(DisplayObject& parent, uint16_t id, const std::string& name, int depth);
  DisplayObject* CreateEmptyClip(DisplayObject& parent, const std::string& name, int depth);
  DisplayObject* Duplicate(DisplayObject& source, const std::string& name, int depth);
  void RemoveObject(DisplayObject& obj);
  // Swaps with whatever is at depth (or moves there when free).
  void SwapDepths(DisplayObject& obj, int depth);
  int NextHighestDepth(const DisplayObject& parent) const;

  int LiveObjects() const { return liveObjects_; }
  // The object with that Id while it is on the display list, else nullptr.
  DisplayObject* ObjectById(uint32_t id) const;
  uint32_t NextObjectId() { return ++lastObjectId_; }
  // The owning pointer of an object on the list (nullptr once removed).
  std::shared_ptr<DisplayObject> SharedOf(DisplayObject& obj);

 private:
  friend class TimelineStepper;
  std::shared_ptr<DisplayObject> NewObject(std::shared_ptr<const Character> c, DisplayObject& parent, int depth);
  void Insert(DisplayObject& parent, std::shared_ptr<DisplayObject> obj);
  void Detach(DisplayObject& parent, int depth);
  void EnterFrame(DisplayObject& clip, int frame, bool fromGoto);
  void AdvanceTree(DisplayObject& clip, uint64_t tick, int nesting);
  void ApplyPlace(DisplayObject& clip, const PlaceCommand& cmd, int frame);
  void GotoRebuild(DisplayObject& clip, int frame);
  int NestingOf(const DisplayObject& parent) const;

  Dictionary dictionary_;
  Stage stage_;
  MovieLimits limits_;
  std::shared_ptr<SpriteCharacter> rootDef_;
  std::shared_ptr<DisplayObject> root_;
  int version_ = 10;
  uint16_t frameRate_ = 12 << 8;
  uint64_t framesPlayed_ = 0;
  double timeMs_ = 0;
  int liveObjects_ = 0;
  uint32_t lastObjectId_ = 0;
  std::unordered_map<uint32_t, DisplayObject*> byId_;
  std::vector<QueuedAction> queue_;
  bool inAdvance_ = false;
  ScriptHost defaultHost_;
  SoundSink defaultSink_;
  ScriptHost* host_ = &defaultHost_;
  SoundSink* sink_ = &defaultSink_;
};

// Applies a place command's given fields to an object (the move rule).
void ApplyPlaceFields(DisplayObject& obj, const PlaceCommand& cmd);

}  // namespace player
