// The Sound class from script: movies of the project's SWF writer with an
// exported sound and frame scripts, played as swfplay --wav plays them (the
// virtual clock mixes one frame period per frame), checked by their trace
// and by the level of the mixed output in each frame period.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avm1_assembler.h"
#include "player/avm1/movie_scripts.h"
#include "player/movie.h"
#include "player/movie_loader.h"
#include "player/sound/movie_sound.h"
#include "swf/movie.h"
#include "swf_writer_sound.h"

namespace {

constexpr int kFps = 10;
constexpr size_t kPeriod = 44100 / kFps;  // sample frames a frame
constexpr int16_t kLevel = 8000;

// "tone": two frame periods of a constant level, 16-bit mono at 44.1 kHz.
std::vector<uint8_t> Tone() {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < 2 * kPeriod; ++i) bytes.insert(bytes.end(), {kLevel & 0xFF, kLevel >> 8});
  return bytes;
}

// --- Script snippets ---------------------------------------------------------

// obj.method(args...) with its result on the stack; args in the assembler's
// push syntax, first argument first.
std::string Call(const std::string& obj, const std::string& method, const std::vector<std::string>& args = {}) {
  std::string out;
  for (auto it = args.rbegin(); it != args.rend(); ++it) out += "push " + *it + "\n";
  out += "push " + std::to_string(args.size()) + ", \"" + obj + "\"\ngetVariable\npush \"" + method +
         "\"\ncallMethod\n";
  return out;
}
std::string Do(const std::string& obj, const std::string& method, const std::vector<std::string>& args = {}) {
  return Call(obj, method, args) + "pop\n";
}
std::string TraceCall(const std::string& obj, const std::string& method) { return Call(obj, method) + "trace\n"; }
std::string TraceMember(const std::string& obj, const std::string& member) {
  return "push \"" + obj + "\"\ngetVariable\npush \"" + member + "\"\ngetMember\ntrace\n";
}
// var = new Sound(target): `target` leaves the target on the stack (empty: none).
std::string NewSound(const std::string& var, const std::string& target = "") {
  return "push \"" + var + "\"\n" + target + "push " + (target.empty() ? "0" : "1") +
         ", \"Sound\"\nnewObject\nsetVariable\n";
}
std::string Attach(const std::string& var, const std::string& name = "tone") {
  return Do(var, "attachSound", {"\"" + name + "\""});
}
std::string SetTransform(const std::string& var, int ll, int lr, int rr, int rl) {
  return "push \"ll\", " + std::to_string(ll) + ", \"lr\", " + std::to_string(lr) + ", \"rr\", " +
         std::to_string(rr) + ", \"rl\", " + std::to_string(rl) + ", 4\ninitObject\npush 1, \"" + var +
         "\"\ngetVariable\npush \"setTransform\"\ncallMethod\npop\n";
}
// var.onSoundComplete = function () { trace(line); body }
std::string OnComplete(const std::string& var, const std::string& line, const std::string& body = "") {
  return "push \"" + var + "\"\ngetVariable\npush \"onSoundComplete\"\nfunction () {\npush \"" + line +
         "\"\ntrace\n" + body + "}\nsetMember\n";
}

// --- The player --------------------------------------------------------------

struct Played {
  std::string trace;
  std::vector<int16_t> heard;  // interleaved stereo

  // The left and right sample in the middle of a frame period.
  std::pair<int, int> At(size_t period) const {
    const size_t i = 2 * (period * kPeriod + kPeriod / 2);
    if (i + 1 >= heard.size()) return {-1, -1};
    return {heard[i], heard[i + 1]};
  }
};

std::vector<uint8_t> MovieOf(const std::vector<std::string>& frames) {
  swftest::SwfWriter w(100, 100, kFps, 8);
  swftest::DefineSound(w, 1, 3, 3, true, false, uint32_t(2 * kPeriod), Tone());
  w.ExportAssets({{1, "tone"}});
  for (const std::string& script : frames) {
    if (!script.empty()) w.DoAction(avm1asm::Assemble(script));
    w.ShowFrame();
  }
  return w.Finish();
}

// Plays `frames` frames; withSound false plays the movie as a saver without
// a sound sink does.
Played PlayMovie(const std::vector<uint8_t>& bytes, int frames, bool withSound = true,
                 const std::function<void(player::Movie&, avm1::MovieScripts&)>& between = nullptr) {
  const swf::Movie read = swf::ReadMovie(bytes.data(), bytes.size());
  std::string reason;
  std::unique_ptr<player::Movie> movie = player::LoadMovie(read, player::LoadOptions(), &reason);
  Played out;
  if (!movie) {
    out.trace = "cannot load: " + reason;
    return out;
  }
  sound::Mixer mixer;
  sound::MovieSound sink(mixer);
  if (withSound) {
    sink.SetClockOutput([&out](const int16_t* s, size_t n) { out.heard.insert(out.heard.end(), s, s + 2 * n); });
    movie->SetSoundSink(&sink);
    sink.MovieLoaded(*movie);
  }
  avm1::MovieScripts scripts(*movie, [&out](const std::string& line) { out.trace += line + "\n"; });
  movie->SetScriptHost(&scripts);
  for (int f = 0; f < frames; ++f) {
    movie->Advance();
    if (between) between(*movie, scripts);
  }
  if (withSound) sink.FlushClock();
  movie->SetScriptHost(nullptr);
  movie->SetSoundSink(nullptr);
  return out;
}

Played Play(const std::vector<std::string>& frameScripts, int frames, bool withSound = true,
            const std::function<void(player::Movie&, avm1::MovieScripts&)>& between = nullptr) {
  return PlayMovie(MovieOf(frameScripts), frames, withSound, between);
}

struct Probe {
  size_t period;
  int left, right;
};

struct ScriptCase {
  const char* name;
  std::vector<std::string> frames;  // one script per frame
  int play;                         // frames played
  std::string trace;
  std::vector<Probe> probes;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
std::string PrintName(const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; }

class SoundScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(SoundScript, TracesAndSounds) {
  const ScriptCase& c = GetParam();
  const Played played = Play(c.frames, c.play);
  EXPECT_EQ(played.trace, c.trace);
  ASSERT_EQ(played.heard.size(), size_t(c.play) * kPeriod * 2) << "one frame period of sound per frame";
  for (const Probe& p : c.probes) {
    EXPECT_EQ(played.At(p.period), std::make_pair(p.left, p.right)) << "frame period " << p.period;
  }
}

// The sound a frame's script starts sounds in the period after that frame.
const ScriptCase kScriptCases[] = {
    {"AttachedSoundPlaysToItsEnd",
     {NewSound("s") + Attach("s") + Do("s", "start")},
     4,
     "",
     {{0, kLevel, kLevel}, {1, kLevel, kLevel}, {2, 0, 0}}},
    {"StopEndsIt",
     {NewSound("s") + Attach("s") + Do("s", "start"), Do("s", "stop")},
     3,
     "",
     {{0, kLevel, kLevel}, {1, 0, 0}}},
    {"StopByNameEndsEveryInstance",
     {NewSound("s") + Attach("s") + Do("s", "start") + Do("s", "start"), Do("s", "stop", {"\"tone\""})},
     3,
     "",
     {{0, 2 * kLevel, 2 * kLevel}, {1, 0, 0}}},
    {"StartsFromAnOffsetAndLoops",
     // From a period in, three times: a period each.
     {NewSound("s") + Attach("s") + Do("s", "start", {"0.1", "3"})},
     5,
     "",
     {{0, kLevel, kLevel}, {2, kLevel, kLevel}, {3, 0, 0}}},
    {"VolumeRoundTrips",
     {NewSound("s") + Attach("s") + Do("s", "setVolume", {"50"}) + TraceCall("s", "getVolume") + Do("s", "start")},
     2,
     "50\n",
     {{0, kLevel / 2, kLevel / 2}}},
    {"PanTurnsTheFarSideDown",
     {NewSound("s") + Attach("s") + Do("s", "setPan", {"-100"}) + TraceCall("s", "getPan") + Do("s", "start")},
     2,
     "-100\n",
     {{0, kLevel, 0}}},
    {"TransformRoundTrips",
     {NewSound("s") + Attach("s") + SetTransform("s", 50, 0, 100, 0) + Call("s", "getTransform") +
      "push \"ll\"\ngetMember\ntrace\n" + Do("s", "start")},
     2,
     "50\n",
     {{0, kLevel / 2, kLevel}}},
    {"PositionAndDuration",
     {NewSound("s") + Attach("s") + TraceMember("s", "duration") + TraceMember("s", "position") + Do("s", "start"),
      TraceMember("s", "position"), TraceMember("s", "position"), TraceMember("s", "position")},
     4,
     "200\n0\n100\n200\n200\n",
     {}},
    {"CompletionIsHeardOnce",
     {NewSound("s") + Attach("s") + OnComplete("s", "complete") + Do("s", "start", {"0", "2"})},
     8,
     "complete\n",
     {{3, kLevel, kLevel}, {4, 0, 0}}},
    {"RestartedOnCompletionPlaysOnWithoutAGap",
     // The usual music loop of a saver: this.start() in onSoundComplete.
     {NewSound("s") + Attach("s") + OnComplete("s", "again", "push 0, \"this\"\ngetVariable\npush \"start\"\ncallMethod\npop\n") +
      Do("s", "start")},
     8,
     "again\nagain\nagain\n",
     {{1, kLevel, kLevel}, {2, kLevel, kLevel}, {4, kLevel, kLevel}, {6, kLevel, kLevel}}},
    {"StoppedSoundDoesNotComplete",
     {NewSound("s") + Attach("s") + OnComplete("s", "complete") + Do("s", "start"), Do("s", "stop")},
     5,
     "",
     {}},
    {"UnknownNamePlaysNothing",
     {NewSound("s") + Attach("s", "nothing") + Do("s", "start") + TraceMember("s", "duration") +
      TraceMember("s", "position")},
     3,
     "0\n0\n",
     {{0, 0, 0}, {1, 0, 0}}},
    {"VolumeOfAClipLeavesTheOthers",
     {NewSound("a", Call("_root", "createEmptyMovieClip", {"\"m\"", "1"})) + NewSound("b") + Attach("a") +
      Attach("b") + Do("a", "setVolume", {"0"}) + Do("a", "start") + Do("b", "start") + TraceCall("b", "getVolume")},
     2,
     "100\n",
     {{0, kLevel, kLevel}}},
    {"VolumeOfAClipHoldsForTheClipsInIt",
     // m at 50, its child c's sound, the whole movie at 50.
     {NewSound("p", Call("_root", "createEmptyMovieClip", {"\"m\"", "1"})) +
      NewSound("s", Call("m", "createEmptyMovieClip", {"\"c\"", "1"})) + NewSound("g") + Attach("s") +
      Do("p", "setVolume", {"50"}) + Do("g", "setVolume", {"50"}) + Do("s", "start") + TraceCall("s", "getVolume")},
     2,
     "100\n",
     {{0, kLevel / 4, kLevel / 4}}},
    {"StopAllSoundsSilencesEverySound",
     {NewSound("a", Call("_root", "createEmptyMovieClip", {"\"m\"", "1"})) + NewSound("b") + Attach("a") +
          Attach("b") + Do("a", "start") + Do("b", "start"),
      "stopSounds\n"},
     3,
     "",
     {{0, 2 * kLevel, 2 * kLevel}, {1, 0, 0}}},
    {"AClassThatExtendsSoundIsOne",
     // class Music extends Sound { function Music(t) { super(t); } }, as AS2
     // compilers emit it; the super call runs twice, the object stays one.
     {"push \"Music\"\nfunction2 (r:3=t) regs=4 flags=17 {\npush r:3, 1, r:2, undefined\ncallMethod\npop\n"
      "push r:3, 1, r:2, undefined\ncallMethod\npop\n}\nsetVariable\n"
      "push \"Music\"\ngetVariable\npush \"Sound\"\ngetVariable\nextends\n"
      "push \"m\", 0, \"Music\"\nnewObject\nsetVariable\n" +
          Attach("m") + OnComplete("m", "complete") + Do("m", "start") + Do("m", "setVolume", {"50"}) +
          TraceCall("m", "getVolume")},
     4,
     "50\ncomplete\n",
     {{0, kLevel / 2, kLevel / 2}, {2, 0, 0}}},
    {"MisusedMethodsDoNothing",
     // Sound() without new, a method borrowed by a plain object.
     {"push 0, \"Sound\"\ncallFunction\ntypeOf\ntrace\n"
      "push \"o\"\npush 0\ninitObject\nsetVariable\n"
      "push \"o\"\ngetVariable\npush \"start\", \"Sound\"\ngetVariable\npush \"prototype\"\ngetMember\npush "
      "\"start\"\ngetMember\nsetMember\n" +
          Do("o", "start") + TraceMember("o", "position")},
     2,
     "undefined\nundefined\n",
     {{0, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SoundScript, testing::ValuesIn(kScriptCases), PrintName);

TEST(SoundScriptObject, AStartedSoundKeepsItsObjectUntilItCompletes) {
  // The object lives in a function's local only; collections run every frame.
  const std::string go = "function go() {\npush \"t\", 0, \"Sound\"\nnewObject\ndefineLocal\n" + Attach("t") +
                         OnComplete("t", "complete") + Do("t", "start") + "}\npush 0, \"go\"\ncallFunction\npop\n";
  size_t natives = 99;
  const Played played = Play({go}, 6, true, [&natives](player::Movie&, avm1::MovieScripts& scripts) {
    scripts.vm().CollectGarbage();
    natives = scripts.vm().natives().size();
  });
  EXPECT_EQ(played.trace, "complete\n");
  EXPECT_EQ(natives, 0u) << "once complete, it is collected";
}

TEST(SoundScriptObject, ASpritesTimelineSoundHearsTheVolumeAboveIt) {
  swftest::SwfWriter w(100, 100, kFps, 8);
  swftest::DefineSound(w, 1, 3, 3, true, false, uint32_t(2 * kPeriod), Tone());
  swftest::SwfWriter sprite(100, 100, kFps, 8);
  swftest::StartSound(sprite, 1);
  sprite.ShowFrame();
  w.DefineSprite(2, sprite);
  w.PlaceObject2(swftest::Place::New(2, 5));
  w.DoAction(avm1asm::Assemble(NewSound("r", "push \"this\"\ngetVariable\n") + Do("r", "setVolume", {"50"}) + "stop\n"));
  w.ShowFrame();
  const Played played = PlayMovie(w.Finish(), 2);
  EXPECT_EQ(played.At(0), std::make_pair(kLevel / 2, kLevel / 2));
}

TEST(SoundScriptObject, WithoutASoundSinkEveryCallIsHarmless) {
  const std::string script = NewSound("s") + Attach("s") + OnComplete("s", "complete") + Do("s", "start", {"0", "5"}) +
                             Do("s", "setVolume", {"30"}) + TraceCall("s", "getVolume") + TraceMember("s", "position") +
                             TraceMember("s", "duration") + Do("s", "stop") + Do("s", "stop", {"\"tone\""}) +
                             "stopSounds\n";
  const Played played = Play({script, "stop\n"}, 4, false);
  EXPECT_EQ(played.trace, "30\n0\n0\n");
  EXPECT_TRUE(played.heard.empty());
}

}  // namespace
