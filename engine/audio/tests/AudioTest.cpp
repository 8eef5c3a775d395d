/*
 * Checks playback, mixer, configuration notice and clip tables against a real Runtime, with time
 * moved by hand, so no test waits or needs a sound device. Playback tests share a fixture with one
 * source and follow a pattern: start a clip, step the runtime, then read the state or position.
 * Table tests capture the log as well, because a skipped line shows only there and in the number
 * of clips added.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared: the runtime has to exist before the
// object, and the object before its source.
struct AudioFixture : ::testing::Test {
  Runtime rt;
  SceneObject& obj = rt.CreateObject("speaker");
  AudioSource& src = obj.AddComponent<AudioSource>();
};

}  // namespace

// A clip plays for its length in real time (scaled by |pitch|), whatever the time scale.
TEST_F(AudioFixture, NonLoopingClipStopsAfterItsLengthInRealTime) {
  struct Case {
    float pitch;
    float timeScale;
    int framesStillPlaying;  // frames after which it still plays
  };
  // Frames of 1/8 s keep the sums exact.
  const Case cases[] = {
      {1.0f, 1.0f, 7},   // 1 s clip: playing after 7/8 s, stopped at 1 s
      {1.0f, 0.0f, 7},   // frozen game time does not hold audio
      {2.0f, 1.0f, 3},   // twice as fast: 0.5 s
      {-2.0f, 1.0f, 3},  // the magnitude counts
      {0.5f, 1.0f, 15},
  };
  // At pitch 0.5 a frame adds 0.0625 s, so 15 frames reach 0.9375 and the sixteenth reaches
  // exactly 1, where the clip stops. Each case starts over with its own clip and Play.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " scale " << c.timeScale);
    rt.SetTimeScale(c.timeScale);
    src.clip = AudioClip::Create("one", 1.0f);
    src.loop = false;
    src.SetPitch(c.pitch);
    src.Play();
    rt.StepFrames(c.framesStillPlaying, 0.125f);
    EXPECT_TRUE(src.isPlaying());
    rt.Step(0.125f);
    EXPECT_FALSE(src.isPlaying());
  }
}

TEST_F(AudioFixture, LoopingClipWrapsAndPauseHoldsThePosition) {
  src.clip = AudioClip::Create("loop", 1.0f);
  src.loop = true;
  src.Play();
  // 25 frames of 0.1 s make 2.5 s, which wraps a 1 s loop to 0.5. The sum of 0.1 steps is not
  // exact, hence the tolerance.
  rt.StepFrames(25, 0.1f);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.5f, 1e-4f);

  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  rt.StepFrames(10, 0.1f);
  rt.AdvanceRealTime(3.0);
  src.UnPause();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.5f, 1e-4f);
  // The position goes on from 0.5 to 0.7, so neither the frames nor the 3 s that passed during the
  // pause were added.
  rt.Step(0.2f);
  EXPECT_NEAR(src.time(), 0.7f, 1e-4f);
}

// Listener pause and application pause skip the span; they do not play it later.
TEST_F(AudioFixture, PausedSpansAreSkipped) {
  src.clip = AudioClip::Create("one", 1.0f);
  src.Play();
  rt.Step(0.5f);

  rt.SendPause(true);
  // Ten seconds would end the 1 s clip many times over if the paused span counted.
  rt.AdvanceRealTime(10.0);
  rt.SendPause(false);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.5f, 1e-4f);

  AudioListener::SetPause(true);
  rt.StepFrames(10, 0.1f);
  EXPECT_NEAR(src.time(), 0.5f, 1e-4f);
  AudioListener::SetPause(false);
  // From 0.5 this reaches 0.99, just short of the end; the next 0.02 passes it. Any leaked part of
  // either pause would stop the clip too early.
  rt.Step(0.49f);
  EXPECT_TRUE(src.isPlaying());
  rt.Step(0.02f);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioFixture, OneShotsCountAsPlayingAndStopEndsThem) {
  auto shortClip = AudioClip::Create("click", 0.3f);
  src.PlayOneShot(shortClip, 0.5f);
  src.PlayOneShot(AudioClip::Create("long", 1.0f));
  // One-shots make the source count as playing without raising the count of Play.
  EXPECT_EQ(src.playCount(), 0);
  EXPECT_TRUE(src.isPlaying());
  // 0.4 s outlasts the 0.3 s click but not the 1 s clip, so one of the two remains.
  rt.Step(0.4f);
  EXPECT_EQ(src.activeOneShotCount(), 1);
  EXPECT_TRUE(src.isPlaying());
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.activeOneShotCount(), 0);
}

TEST_F(AudioFixture, DisabledOrInactiveSourceStopsAndCannotStart) {
  src.clip = AudioClip::Create("loop", 1.0f);
  src.loop = true;
  src.Play();
  obj.SetActive(false);
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  EXPECT_FALSE(src.isPlaying());
  // Activating the object again does not resume the clip, as playOnAwake is off. The next check
  // therefore shows that a disabled source refuses Play even on an active object.
  obj.SetActive(true);
  src.SetEnabled(false);
  src.Play();
  EXPECT_FALSE(src.isPlaying());
  src.SetEnabled(true);
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  // No clip: nothing plays.
  src.clip = nullptr;
  src.Play();
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioFixture, CopiesTakeSettingsButNotPlayback) {
  src.clip = AudioClip::Create("loop", 1.0f);
  src.loop = true;
  src.SetVolume(0.4f);
  src.spatialBlend = 1.0f;
  src.maxDistance = 15.0f;
  src.Play();
  // The copy is made while the original plays, so a copied playback state would show up as a
  // playing copy.
  SceneObject& copy = rt.Instantiate(obj);
  auto* c = copy.GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isPlaying());
  // Compares pointers: the copy shares the clip rather than owning a second one.
  EXPECT_EQ(c->clip, src.clip);
  EXPECT_FLOAT_EQ(c->volume(), 0.4f);
  EXPECT_FLOAT_EQ(c->maxDistance, 15.0f);
  EXPECT_TRUE(c->loop);
}

// Covers a value below the range, one inside it and one above it for volume, and the upper bound
// for pitch.
TEST_F(AudioFixture, VolumeAndPitchAreClamped) {
  const std::pair<float, float> volumes[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {7.0f, 1.0f}};
  for (auto [in, out] : volumes) {
    src.SetVolume(in);
    EXPECT_FLOAT_EQ(src.volume(), out) << in;
  }
  src.SetPitch(10.0f);
  EXPECT_FLOAT_EQ(src.pitch(), 3.0f);
}

TEST(AudioMixer, ExposedParametersReportAbsence) {
  auto mixer = AudioMixer::Create("Master");
  mixer->ExposeParameter("MusicVol", 0.0f);
  // An arbitrary start value that shows a failed read leaves the variable alone.
  float v = 123.0f;
  EXPECT_FALSE(mixer->GetFloat("SoundVol", v));
  EXPECT_FLOAT_EQ(v, 123.0f);
  EXPECT_FALSE(mixer->SetFloat("SoundVol", -10.0f));
  EXPECT_FALSE(mixer->HasParameter("SoundVol"));

  EXPECT_TRUE(mixer->SetFloat("MusicVol", -20.0f));
  ASSERT_TRUE(mixer->GetFloat("MusicVol", v));
  EXPECT_FLOAT_EQ(v, -20.0f);
  EXPECT_TRUE(mixer->ClearFloat("MusicVol"));
  ASSERT_TRUE(mixer->GetFloat("MusicVol", v));
  EXPECT_FLOAT_EQ(v, 0.0f);
  // Only the one successful SetFloat counts; the refused one and ClearFloat do not.
  EXPECT_EQ(mixer->setCount(), 1);
}

TEST(AudioMixer, GroupsByName) {
  auto mixer = AudioMixer::Create("Master");
  auto sfx = mixer->AddGroup("SFX");
  auto music = mixer->AddGroup("Music");
  // Adding a name again must return the same group object, not an equal one.
  EXPECT_EQ(mixer->AddGroup("SFX"), sfx);
  EXPECT_EQ(mixer->FindGroup("Music"), music);
  EXPECT_EQ(mixer->FindGroup("Voice"), nullptr);
  EXPECT_EQ(sfx->audioMixer(), mixer);
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 2u);
  // "us" occurs inside "Music" but not in "SFX"; the search is for a part of the name, not its
  // start.
  EXPECT_EQ(mixer->FindMatchingGroups("us").size(), 1u);
}

TEST(AudioSettings, ConfigurationNoticeReachesSubscribersOfTheRuntime) {
  // The static calls below reach the audio system through the current runtime, so one has to exist
  // first.
  Runtime rt;
  std::vector<bool> seen;
  auto token = AudioSettings::OnAudioConfigurationChanged().Add([&](bool changed) { seen.push_back(changed); });
  AudioSettings::RaiseConfigurationChanged(true);
  AudioSettings::RaiseConfigurationChanged(false);
  AudioSettings::OnAudioConfigurationChanged().Remove(token);
  // Raised after the subscription was removed, so it must not appear in the list.
  AudioSettings::RaiseConfigurationChanged(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(AudioClipRegistry, LoadsTableAndSkipsBadLinesWithTheirNumbers) {
  Runtime rt;
  LogCapture log;
  auto& reg = AudioClipRegistry::Get();
  int added = reg.LoadTable(std::string(DUNGEON_TEST_DATA) + "/clips_mixed.txt");
  // Counts only clips that were really added; the skipped lines account for the five warnings
  // below.
  EXPECT_EQ(added, 3);
  ASSERT_NE(reg.Find("footstep"), nullptr);
  EXPECT_FLOAT_EQ(reg.Find("footstep")->length(), 0.5f);  // the first definition stays
  EXPECT_FLOAT_EQ(reg.Find("door_open")->length(), 1.25f);
  EXPECT_FLOAT_EQ(reg.Find("last")->length(), 3.0f);  // no newline at the end
  EXPECT_EQ(reg.Find("negative"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 5);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "clips_mixed.txt:5"));
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "clips_mixed.txt:9: clip footstep is already defined"));

  // An unreadable file gives -1 and an error, which keeps it apart from a readable table that adds
  // nothing (0).
  EXPECT_EQ(reg.LoadTable(std::string(DUNGEON_TEST_DATA) + "/missing.txt"), -1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Line ends and a byte-order mark as editors write them (the repository keeps fixtures in LF).
TEST(AudioClipRegistry, CrLfAndByteOrderMarkAreNotPartOfTheNames) {
  Runtime rt;
  LogCapture log;
  auto& reg = AudioClipRegistry::Get();
  // The literal is split after the mark because "f" is a hex digit: written in one piece, the last
  // escape would swallow the start of "first".
  EXPECT_EQ(reg.LoadTableText("\xEF\xBB\xBF"
                              "first = 1\r\nsecond = 2.5\r\n",
                              "inline"),
            2);
  EXPECT_TRUE(reg.Has("first"));
  ASSERT_TRUE(reg.Has("second"));
  EXPECT_FLOAT_EQ(reg.Find("second")->length(), 2.5f);
  // The empty piece after the last newline must not be reported either.
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(AudioClipRegistry, ShippedTableLoads) {
  Runtime rt;
  LogCapture log;
  // Asks for at least one clip rather than a fixed number, so the table can grow without touching
  // the test; the warning count catches bad lines and repeated names.
  EXPECT_GT(AudioClipRegistry::Get().LoadTable(std::string(DUNGEON_ASSETS) + "/audio/clips.txt"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}
