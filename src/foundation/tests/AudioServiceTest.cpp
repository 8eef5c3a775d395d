/*
 * Exercises the audio service in a small scene: which sounds play and how loudly, how pooled
 * copies are reused, how music fades, and how playback recovers after the application loses the
 * foreground. A test first adds its sounds and tracks, then calls Build, which hands them to the
 * service and starts it. From there time moves only when the test steps the runtime, so fades,
 * clip ends and delayed refreshes can be checked at exact moments. Most step lengths are 0.125 s,
 * which floats hold exactly, so sums of steps carry no rounding error.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "AudioTestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/animation/Animation.h"
#include "engine/services/Random.h"
#include "foundation/AudioManager.h"
#include "foundation/VolumeSlider.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// A gameplay (or menu) scene with the audio service as the editor would set it up.
struct AudioScene {
  audio_test::World world;
  // Refers into world, so world has to be declared before it.
  engine::Runtime& rt = world.rt;
  engine::AudioMixerPtr mixer = audio_test::MakeMixer();
  engine::SceneObject* managerObject = nullptr;
  AudioManager* audio = nullptr;
  engine::SceneObject* heroObject = nullptr;
  engine::AudioSource* musicChannel = nullptr;
  engine::AudioSource* combatChannel = nullptr;
  std::vector<SoundPtr> sounds;
  std::vector<MusicPtr> tracks;
  // How many pooled copies the service is told to make in advance. Tests that count copies lower
  // it before Build.
  int prefill = 12;
  // A started hero loads the game through the game manager; tests of the level rule keep the hero
  // object inactive (its position still counts) so that chain stays out of them.
  bool heroStarts = true;

  // Call this before Build, which passes the collected list to the service. The returned pointer
  // lets a test adjust further fields first, and an empty clip list makes a sound that has a name
  // but nothing to play.
  SoundPtr AddSound(const std::string& name, std::vector<std::string> clipNames = {"a"}, float length = 0.5f,
                    float volume = 0.8f) {
    auto s = std::make_shared<Sound>();
    s->name = name;
    s->volume = volume;
    for (auto& c : clipNames) s->clips.push_back(engine::AudioClip::Create(c, length));
    sounds.push_back(s);
    return s;
  }
  // With both fade times left at 0 the track starts at its full volume and stops at once. The clip
  // is 100 s long, so it does not run out while a test steps through a few seconds.
  MusicPtr AddTrack(const std::string& name, float volume = 0.5f, float fadeIn = 0.0f, float fadeOut = 0.0f) {
    auto m = std::make_shared<Music>();
    m->name = name;
    m->clip = engine::AudioClip::Create(name + "_01", 100.0f);
    m->volume = volume;
    m->fadeInTime = fadeIn;
    m->fadeOutTime = fadeOut;
    tracks.push_back(m);
    return m;
  }

  // With gameplay false no character registry, hero object or player reference is made, which is
  // what the service sees as a menu; heroObject then stays null.
  void Build(bool gameplay = true) {
    if (gameplay) {
      // The per-level registry goes with its level.
      auto& registry = rt.CreateObject("CharacterManager");
      // Inactive while the component is added, so the flag on the next line is set before the
      // registry starts.
      registry.SetActive(false);
      registry.AddComponent<CharacterManager>().dontDestroyOnLoad = false;
      registry.SetActive(true);
      heroObject = &rt.CreateObject("Hero");
    }
    auto& templ = rt.CreateAsset("PooledAudioSource");
    auto& pooled = templ.AddComponent<PooledAudioSource>();
    managerObject = &rt.CreateObject("AudioManager");
    // The manager stays inactive until its channels, mixer, template and lists are assigned, so it
    // starts up with all of them in place. Activating it earlier would start it with empty fields.
    managerObject->SetActive(false);
    audio = &managerObject->AddComponent<AudioManager>();
    auto& m = rt.CreateObject("Music");
    m.transform().SetParent(&managerObject->transform());
    musicChannel = &m.AddComponent<engine::AudioSource>();
    auto& c = rt.CreateObject("CombatMusic");
    c.transform().SetParent(&managerObject->transform());
    combatChannel = &c.AddComponent<engine::AudioSource>();
    audio->musicSource = musicChannel;
    audio->combatMusicSource = combatChannel;
    audio->mixer = mixer;
    audio->soundMixerGroup = mixer->FindGroup("Sound");
    audio->audioSourcePoolTemplate = &pooled;
    audio->poolPrefillCount = prefill;
    audio->sounds = sounds;
    audio->music = tracks;
    if (gameplay) {
      // The hero is switched off before its component is added, so that component does not start.
      if (!heroStarts) heroObject->SetActive(false);
      audio->player = &heroObject->AddComponent<PlayerCharacter>();
    }
    managerObject->SetActive(true);
    rt.Step(0.02f);  // the delayed mixer refresh lands
  }

  // The hero object is not moved from where it was created, at the origin, so x is also the
  // distance to the hero.
  engine::Transform& Spot(float x) {
    auto& o = rt.CreateObject("spot");
    o.transform().SetPosition({x, 0, 0});
    return o.transform();
  }
  // Counts inactive copies as well, but only those under the manager. A copy playing at a position
  // has no parent and is not counted.
  int PooledCopies() const {
    return static_cast<int>(managerObject->GetComponentsInChildren<PooledAudioSource>(true).size());
  }
};

// The fixture does not call Build itself, because each test has to add its sounds and tracks
// first. Tests that need several scenes in one run use AudioScene directly instead.
struct AudioWorld : ::testing::Test, AudioScene {};

}  // namespace

// The upper edges of the first three bands belong to the nearer band: 5 still plays in full and
// 5.01 drops to 0.75. The last band ends just before 20, where nothing plays any more.
TEST_F(AudioWorld, PositionalSoundFallsOffInDistanceBands) {
  AddSound("FOOTSTEP");
  Build();
  const float level = VolumeSlider::GetBaseSoundVolume(mixer);
  ASSERT_FLOAT_EQ(level, 0.7f);  // the stored default of 70 reached the mixer
  struct Case {
    float distance;
    float factor;  // 0: not played
  };
  const Case cases[] = {{0.0f, 1.0f},  {5.0f, 1.0f},    {5.01f, 0.75f},  {10.0f, 0.75f}, {10.5f, 0.5f},
                        {15.0f, 0.5f}, {15.01f, 0.25f}, {19.99f, 0.25f}, {20.0f, 0.0f},  {35.0f, 0.0f}};
  // No time passes in this loop, so the eight copies that do play are all in use together and fit
  // within the prefill of 12.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    PooledAudioSource* copy = audio->Play("FOOTSTEP", &Spot(c.distance));
    if (c.factor == 0.0f) {
      EXPECT_EQ(copy, nullptr);
      continue;
    }
    ASSERT_NE(copy, nullptr);
    // The three factors multiply: at 10.5 this is 0.8 x 0.5 x 0.7 = 0.28.
    EXPECT_FLOAT_EQ(copy->audioSource->volume(), 0.8f * c.factor * level);
    EXPECT_TRUE(copy->audioSource->isPlaying());
    EXPECT_FLOAT_EQ(copy->audioSource->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(copy->audioSource->maxDistance, 15.0f);
    EXPECT_EQ(copy->audioSource->outputAudioMixerGroup, mixer->FindGroup("Sound"));
  }
}

// The copy takes the door's position once and does not follow it afterwards. Two steps of 0.125 s
// add up to the clip's 0.25 s, so the first check sees it playing and the second sees it released.
TEST_F(AudioWorld, PositionalCopyStaysWhereItWasPlacedAndComesBackWhenDone) {
  AddSound("DOOR_OPEN", {"door"}, 0.25f);
  Build();
  auto& door = Spot(3.0f);
  PooledAudioSource* copy = audio->Play("DOOR_OPEN", &door);
  ASSERT_NE(copy, nullptr);
  // While it plays the copy is detached from the manager, and it goes back under the manager on
  // release.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  door.SetPosition({4, 0, 0});
  rt.Step(0.125f);
  EXPECT_EQ(copy->transform().position(), (engine::Vec3{3, 0, 0}));
  EXPECT_EQ(copy->lastPosition, (engine::Vec3{3, 0, 0}));
  rt.Step(0.125f);  // finished: released after the frame's updates
  EXPECT_EQ(copy->sound, nullptr);
  EXPECT_FALSE(copy->sceneObject().activeSelf());
  EXPECT_EQ(copy->transform().parent(), &managerObject->transform());
  // The clip is dropped as well, so an idle copy does not hold on to the last sound it played.
  EXPECT_EQ(copy->audioSource->clip, nullptr);
}

TEST_F(AudioWorld, NoHeroMeansNoPositionalSound) {
  AddSound("FOOTSTEP");
  Build();
  // Both the service's reference and the hero object go, which leaves nothing to measure a
  // distance from.
  audio->player = nullptr;
  rt.DestroyImmediate(heroObject);
  EXPECT_EQ(audio->Play("FOOTSTEP", &Spot(1.0f)), nullptr);
  EXPECT_NE(audio->Play("FOOTSTEP"), nullptr);  // flat play needs no hero
}

// Sounds are blocked only when a character registry and a game manager are both present and the
// level is not loaded yet. Each case gets its own AudioScene, so nothing carries over from one to
// the next.
TEST(AudioService, NothingPlaysWhileAGameplayLevelIsBeingPrepared) {
  struct Case {
    bool gameplayScene;
    bool gameManager;
    bool levelLoaded;
    bool plays;
  };
  const Case cases[] = {
      {true, false, false, true},
      {true, true, false, false},
      {true, true, true, true},
      {false, true, false, true},  // the menu has no character registry: sounds play
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gameplayScene << c.gameManager << c.levelLoaded);
    AudioScene s;
    s.AddSound("UI_SUBMIT");
    if (c.gameManager) {
      // An active hero would load the game through this game manager and could change the
      // levelLoaded value under test.
      s.heroStarts = false;
      s.rt.CreateObject("GameData").AddComponent<GameData>();
      s.rt.CreateObject("GameManager").AddComponent<GameManager>().levelLoaded = c.levelLoaded;
    }
    s.Build(c.gameplayScene);
    EXPECT_EQ(s.audio->usedInMenu, !c.gameplayScene);
    EXPECT_EQ(s.audio->Play("UI_SUBMIT") != nullptr, c.plays);
    // Only a gameplay scene has a hero object. Playing at its own transform gives distance 0, so
    // range cannot be the reason for a refusal.
    if (c.gameplayScene) {
      EXPECT_EQ(s.audio->Play("UI_SUBMIT", &s.heroObject->transform()) != nullptr, c.plays);
    }
  }
}

// Covers an empty name, a blank one, an unknown one, a known sound without clips, and a known name
// in the wrong case.
TEST_F(AudioWorld, UnknownBlankAndClipLessNamesPlayNothing) {
  AddSound("SILENT", {});
  AddSound("BLOCK");
  Build();
  // Created after Build, so lines logged during start-up are not counted.
  LogCapture log;
  for (const char* name : {"", "   ", "NOT_A_SOUND", "SILENT", "block"}) {
    EXPECT_EQ(audio->Play(name), nullptr) << name;
    EXPECT_EQ(audio->Play(name, &Spot(1.0f)), nullptr) << name;
  }
  EXPECT_EQ(log.Entries().size(), 0u);
  // A refused name must not leave a copy marked as in use.
  EXPECT_EQ(audio->audioSourcePool->InUseCount(), 0);
}

TEST_F(AudioWorld, FlatPlayScalesBySoundLevelAndCanRefuseADoubleStart) {
  auto s = AddSound("FIRE_LOOP", {"fire"}, 4.0f, 0.5f);
  s->sound3D = false;
  s->loop = true;
  Build();
  PooledAudioSource* first = audio->Play("FIRE_LOOP");
  ASSERT_NE(first, nullptr);
  // Flat play has no distance factor: sound level 0.7 times the sound's own 0.5 gives 0.35.
  EXPECT_FLOAT_EQ(first->audioSource->volume(), 0.7f * 0.5f);
  EXPECT_FLOAT_EQ(first->audioSource->spatialBlend, 0.0f);
  EXPECT_TRUE(first->audioSource->loop);
  EXPECT_EQ(first->transform().position(), engine::Vec3::zero());
  // With true, the call is refused because a copy of the same sound is already playing; with
  // false, a second one starts beside it.
  EXPECT_EQ(audio->Play("FIRE_LOOP", true), nullptr);
  EXPECT_NE(audio->Play("FIRE_LOOP", false), nullptr);
  EXPECT_TRUE(audio->audioSourcePool->IsPlayingSound("FIRE_LOOP"));
  EXPECT_FALSE(audio->audioSourcePool->IsPlayingSound(" "));

  // At the mixer floor a sound still starts, silently.
  GamePrefs::SaveInt(GamePrefKey::SOUND_VOLUME_NEW, 0);
  // The stored level reaches the mixer only through this refresh, and the refresh is delayed, so a
  // step has to follow before the next Play.
  audio->DelayedRefreshAudioMixer();
  rt.Step(0.02f);
  PooledAudioSource* silent = audio->Play("FIRE_LOOP");
  ASSERT_NE(silent, nullptr);
  EXPECT_TRUE(silent->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(silent->audioSource->volume(), 0.0f);
}

TEST_F(AudioWorld, CopiesAreReclaimedOncePerFrameOnTheFirstGet) {
  AddSound("SHORT", {"s"}, 0.1f);
  AddSound("LONG", {"l"}, 10.0f);
  prefill = 2;
  Build();
  AudioSourcePool& pool = *audio->audioSourcePool;
  PooledAudioSource* a = audio->Play("SHORT");
  PooledAudioSource* b = audio->Play("LONG");
  // Both prefilled copies are now taken, so another request must either reclaim one or make a new
  // one.
  EXPECT_EQ(pool.IdleCount(), 0);
  rt.Step(0.125f);  // SHORT finished and released itself; the pool has not polled yet
  EXPECT_EQ(a->sound, nullptr);
  // The pool still lists the finished copy as in use, because a copy's own release does not update
  // the pool's lists.
  EXPECT_EQ(pool.InUseCount(), 2);

  // First Get of the frame: the finished copy is reclaimed and reused.
  PooledAudioSource* c = audio->Play("SHORT");
  EXPECT_EQ(c, a);
  // LONG is stopped within the same frame: the next Get does not poll again and makes a copy.
  b->StopSoundIfMatch("LONG");
  EXPECT_EQ(b->sound, nullptr);
  PooledAudioSource* d = audio->Play("LONG");
  EXPECT_NE(d, b);
  EXPECT_EQ(PooledCopies(), 3);
  // A later frame reclaims it.
  rt.Step(0.02f);
  // Only b is free here: c has played 0.02 s of its 0.1 s and d is a 10 s sound, so getting b back
  // proves that the pool polled again.
  PooledAudioSource* e = audio->Play("LONG");
  EXPECT_EQ(e, b);
  EXPECT_EQ(PooledCopies(), 3);
}

TEST_F(AudioWorld, DestroyedCopyLeavesThePoolAtTheNextReclaim) {
  AddSound("LONG", {"l"}, 10.0f);
  prefill = 1;
  Build();
  PooledAudioSource* a = audio->Play("LONG");
  // Destroyed while the pool still lists it as in use. The step that follows starts a new frame,
  // so the next Get polls again.
  rt.DestroyImmediate(&a->sceneObject());
  rt.Step(0.02f);
  PooledAudioSource* b = audio->Play("LONG");
  ASSERT_NE(b, nullptr);
  // One in use and none idle means the destroyed copy was dropped from the lists, neither kept nor
  // handed back as idle.
  EXPECT_EQ(audio->audioSourcePool->InUseCount(), 1);
  EXPECT_EQ(audio->audioSourcePool->IdleCount(), 0);
}

TEST_F(AudioWorld, NameMatchingUsesTheHash) {
  AddSound("ENERGY_SHIELD_LOOP", {"shield"}, 3.0f);
  Build();
  PooledAudioSource* copy = audio->Play("ENERGY_SHIELD_LOOP");
  ASSERT_NE(copy, nullptr);
  // AddSound sets only the name; the id has to be the engine's hash of that name, since copies are
  // matched by it.
  EXPECT_EQ(copy->sound->id, engine::Animator::StringToHash("ENERGY_SHIELD_LOOP"));
  EXPECT_TRUE(copy->IsPlaying("ENERGY_SHIELD_LOOP"));
  EXPECT_FALSE(copy->IsPlaying("BLOCK"));
  EXPECT_EQ(copy->Name(), "ENERGY_SHIELD_LOOP");
  EXPECT_TRUE(copy->IsTaken());
  // Stopping by another name must leave the copy playing, so code holding a copy that now plays
  // something else cannot cut it off.
  copy->StopSoundIfMatch("BLOCK");
  EXPECT_TRUE(copy->IsPlaying());
  copy->StopSoundIfMatch("ENERGY_SHIELD_LOOP");
  EXPECT_FALSE(copy->IsPlaying());
  EXPECT_EQ(copy->sound, nullptr);
  EXPECT_FALSE(copy->sceneObject().activeSelf());
  // A released copy has no sound, and its name then reads as empty.
  EXPECT_EQ(copy->Name(), "");
}

TEST_F(AudioWorld, ThreeVariantsNeverRepeatByNameTwoMay) {
  AddSound("THREE", {"x", "y", "z"});
  AddSound("TWO", {"p", "q"});
  AddSound("SAME", {"n", "n", "n"});
  Build();
  // A fixed seed makes the picks the same on each run.
  engine::Random::InitState(1234);
  auto names = [&](const char* sound) {
    std::vector<std::string> out;
    // All 60 plays fall in one frame, where the pool does not take back stopped copies, so later
    // plays come from other copies. Avoiding a repeat therefore cannot depend on what a single
    // copy played last.
    for (int i = 0; i < 60; ++i) {
      PooledAudioSource* copy = audio->Play(sound);
      out.push_back(copy->audioSource->clip->name());
      copy->StopSoundIfMatch(sound);
    }
    return out;
  };
  auto repeats = [](const std::vector<std::string>& v) {
    int n = 0;
    // Compares each name with the one before it, so 60 plays give 59 pairs, and a true comparison
    // adds 1.
    for (std::size_t i = 1; i < v.size(); ++i) n += v[i] == v[i - 1];
    return n;
  };
  auto three = names("THREE");
  EXPECT_EQ(repeats(three), 0);
  // Avoiding repeats must not starve a variant: all three have to turn up.
  for (const char* c : {"x", "y", "z"}) EXPECT_NE(std::find(three.begin(), three.end(), c), three.end());
  EXPECT_GT(repeats(names("TWO")), 0);
  // All three clips share one name, so each pair counts as a repeat. The picker must still return
  // a clip when no differently named one exists.
  EXPECT_EQ(repeats(names("SAME")), 59);
}

TEST_F(AudioWorld, RandomPitchStaysInItsRange) {
  AddSound("SWING")->randomizePitch = true;
  AddSound("PLAIN");
  Build();
  // The pitch is random, so one play would prove little; 40 plays check both limits repeatedly.
  for (int i = 0; i < 40; ++i) {
    PooledAudioSource* copy = audio->Play("SWING");
    EXPECT_GE(copy->audioSource->pitch(), 0.8f);
    EXPECT_LE(copy->audioSource->pitch(), 1.2f);
    copy->StopSoundIfMatch("SWING");
    PooledAudioSource* plain = audio->Play("PLAIN");
    EXPECT_FLOAT_EQ(plain->audioSource->pitch(), 1.0f);  // a reused copy does not keep the old pitch
    plain->StopSoundIfMatch("PLAIN");
  }
}

// ---- Music --------------------------------------------------------------------------------------

TEST_F(AudioWorld, MusicFadesInOnRealTime) {
  auto track = AddTrack("AMBIENT", 0.5f, 2.0f);
  Build();
  rt.SetTimeScale(0.0f);  // a paused game does not hold the fade
  audio->PlayMusic(track);
  EXPECT_TRUE(musicChannel->isPlaying());
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.0f);
  rt.StepFrames(4, 0.125f);
  // The fade time is for a rise from 0 to 1: 0.5 s out of 2 s gives 0.25. This track stops at 0.5,
  // so it gets there after 1 s.
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.25f);
  rt.StepFrames(4, 0.125f);  // volume x fade time = 1 s
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.5f);
  rt.StepFrames(4, 0.125f);
  // Another half second must not carry the volume past the track's own.
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.5f);
  // Playing again while it plays changes nothing.
  audio->PlayMusic();
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.5f);
}

TEST_F(AudioWorld, MutingEndsTheFadeWhereItIsAndPlayMusicResumesThere) {
  auto track = AddTrack("AMBIENT", 0.5f, 2.0f);
  Build();
  audio->PlayMusic(track);
  rt.StepFrames(4, 0.125f);
  // The fade has run for 0.5 s and stands at 0.25 when the music is muted.
  audio->MuteMusic();
  EXPECT_FALSE(musicChannel->isPlaying());
  rt.StepFrames(8, 0.125f);
  audio->PlayMusic();
  EXPECT_TRUE(musicChannel->isPlaying());
  EXPECT_FALSE(audio->musicMuted);
  rt.StepFrames(8, 0.125f);
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.25f);  // not faded further
  // 0.5 s before muting plus 1 s after resuming; the second spent muted does not count.
  EXPECT_NEAR(musicChannel->time(), 1.5f, 1e-4f);  // not restarted
}

TEST_F(AudioWorld, StopMusicFadesOutThenRestoresTheVolume) {
  auto track = AddTrack("AMBIENT", 0.5f, 0.0f, 1.0f);
  auto combat = AddTrack("COMBAT", 0.4f, 0.0f, 0.0f);
  Build();
  audio->PlayMusic(track);
  // Only selects the combat track; PlayCombatMusic starts it. StopMusic then has to end both
  // channels, each with its own track's fade-out time.
  audio->SetCombatMusic(combat);
  audio->PlayCombatMusic();
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.5f);
  audio->StopMusic();
  EXPECT_FALSE(combatChannel->isPlaying());  // no fade-out time: at once
  EXPECT_FLOAT_EQ(combatChannel->volume(), 0.4f);
  rt.StepFrames(4, 0.125f);
  // A fade-out time of 1 s is for a drop from 1 to 0, so falling from 0.5 takes 0.5 s, which is
  // these four steps. The channel is silent by then but is stopped only in the next frame.
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.0f);
  EXPECT_TRUE(musicChannel->isPlaying());
  rt.Step(0.125f);
  EXPECT_FALSE(musicChannel->isPlaying());
  // The volume goes back to the track's level after the stop, so a later start is not left silent
  // by the fade.
  EXPECT_FLOAT_EQ(musicChannel->volume(), 0.5f);
}

TEST(AudioService, RecordingModesKeepMusicOff) {
  for (int mode = 0; mode < 2; ++mode) {
    AudioScene s;
    auto track = s.AddTrack("AMBIENT");
    // Created before Build, so the recording flag is already set when the service starts. The
    // conditional on the next line picks which of the two flags to set.
    auto& data = s.rt.CreateObject("GameData").AddComponent<GameData>();
    (mode == 0 ? data.videoRecordingMode : data.screenshotRecordingMode) = true;
    s.Build();
    s.audio->PlayMusic(track);
    EXPECT_FALSE(s.musicChannel->isPlaying()) << mode;
    // The track is still remembered as the current one; only playback is held back.
    EXPECT_EQ(s.audio->currentMusic, track);
  }
}

// An unknown music id falls back to the default track, while an empty combat id clears the combat
// track. Without a level the music falls back too, but the combat track is left as it was.
TEST_F(AudioWorld, LevelChoosesItsTracksOrFallsBack) {
  auto fallback = AddTrack("AMBIENT");
  auto mines = AddTrack("MINES");
  auto fight = AddTrack("MINES_COMBAT");
  auto oldCombat = AddTrack("OLD_COMBAT");
  Build();
  audio->defaultMusic = fallback;
  struct Case {
    bool level;
    std::string musicId;
    std::string combatId;
    MusicPtr expectedMusic;
    MusicPtr expectedCombat;
  };
  const Case cases[] = {
      {true, "MINES", "MINES_COMBAT", mines, fight},
      {true, "NO_SUCH_TRACK", "MINES_COMBAT", fallback, fight},
      {true, "MINES", "", mines, nullptr},   // no combat track on this level
      {false, "", "", fallback, oldCombat},  // no level: the combat track stays
  };
  auto& lm = rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.musicId);
    // Reset in each pass so that a combat track which was kept can be told apart from one which
    // was replaced or cleared.
    audio->combatMusic = oldCombat;
    auto& levelObject = rt.CreateObject("Level");
    auto& level = levelObject.AddComponent<CustomLevel>();
    level.musicId = c.musicId;
    level.combatMusicId = c.combatId;
    lm.dungeonLevel = c.level ? &level : nullptr;
    audio->SetCurrentDungeonLevelMusic();
    EXPECT_EQ(audio->currentMusic, c.expectedMusic);
    EXPECT_EQ(audio->combatMusic, c.expectedCombat);
    EXPECT_EQ(musicChannel->clip, c.expectedMusic->clip);
    audio->PlayCombatMusic();
    // With no combat track set, the call must start nothing.
    EXPECT_EQ(combatChannel->isPlaying(), c.expectedCombat != nullptr);
    // Stopped here so that the next case does not find the channel still playing from this one.
    combatChannel->Stop();
    rt.DestroyImmediate(&levelObject);
  }
}

TEST_F(AudioWorld, GetMusicMatchesExactly) {
  auto a = AddTrack("AMBIENT");
  Build();
  EXPECT_EQ(audio->GetMusic("AMBIENT"), a);
  // The lookup respects case, and a blank name finds nothing.
  EXPECT_EQ(audio->GetMusic("ambient"), nullptr);
  EXPECT_EQ(audio->GetMusic(" "), nullptr);
}

// ---- Pause and focus ----------------------------------------------------------------------------

TEST_F(AudioWorld, MusicRestartsAQuarterSecondAfterTheApplicationComesBack) {
  auto track = AddTrack("AMBIENT");
  Build();
  audio->PlayMusic(track);
  rt.StepFrames(8, 0.125f);
  ASSERT_NEAR(musicChannel->time(), 1.0f, 1e-4f);
  LogCapture log;
  rt.SendPause(true);
  // The capture happens as the pause arrives, and this line shows which channels were playing at
  // that moment. It decides what the recovery restarts.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE PAUSE: musicPlaying=True combatMusicPlaying=False"));
  // Real time passes without any frames, so the track does not advance while the application is
  // away.
  rt.AdvanceRealTime(30.0);
  rt.SendPause(false);
  rt.Step(0.125f);
  // Only half of the quarter-second wait has passed after the first step.
  EXPECT_FALSE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: started"));
  rt.Step(0.125f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: started"));
  // The track has simply played on through both steps, 1.0 + 0.25; the restart comes one frame
  // later.
  EXPECT_NEAR(musicChannel->time(), 1.25f, 1e-4f);
  rt.Step(0.125f);  // one frame after the mixer refresh: from the top of the track
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: finished musicRestored=True combatMusicRestored=False"));
  EXPECT_TRUE(musicChannel->isPlaying());
  EXPECT_FLOAT_EQ(musicChannel->time(), 0.0f);
  // Finishing the recovery discards the captured state, so the next loss of the foreground can
  // capture afresh.
  EXPECT_FALSE(audio->lifecycleAudioStateCaptured);
  EXPECT_FALSE(audio->lifecycleAudioRecoveryRoutine.IsRunning());
}

TEST_F(AudioWorld, MutedMusicStaysSilentAfterRecovery) {
  auto track = AddTrack("AMBIENT");
  Build();
  audio->PlayMusic(track);
  audio->MuteMusic();
  LogCapture log;
  // Losing focus takes the same path as a pause and logs the same line.
  rt.SendFocus(false);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE PAUSE: musicPlaying=False combatMusicPlaying=False"));
  // The three steps cover the 0.25 s wait and the extra frame after the mixer refresh.
  rt.SendFocus(true);
  rt.StepFrames(3, 0.125f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: finished musicRestored=False combatMusicRestored=False"));
  // Muted music was captured as not playing, so the recovery has nothing to restart.
  EXPECT_FALSE(musicChannel->isPlaying());
}

TEST_F(AudioWorld, RecoveryWaitsForTheForegroundAndKeepsTheCapture) {
  auto track = AddTrack("AMBIENT");
  Build();
  audio->PlayMusic(track);
  LogCapture log;
  rt.SendPause(true);
  rt.SendPause(false);
  rt.SendFocus(false);  // gone again before the recovery ran
  // Half a second is twice the normal wait, so a recovery that was still pending would have shown
  // itself.
  rt.StepFrames(4, 0.125f);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: started"));
  // The state from the first loss is kept because no recovery has used it yet. Capturing again at
  // the second loss could overwrite what was playing before the first one.
  EXPECT_TRUE(audio->lifecycleAudioStateCaptured);
  EXPECT_FALSE(audio->lifecycleAudioRecoveryRoutine.IsRunning());
  // The second loss captured nothing new (the hero's own pause lines aside).
  const std::vector<std::string> lines = log.Texts(LogLevel::Info);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("AUDIO LIFECYCLE"); }),
            1);

  // Now the recovery runs to its end, and musicRestored=True shows that it used the state kept
  // from the first loss.
  rt.SendFocus(true);
  rt.StepFrames(3, 0.125f);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: finished musicRestored=True combatMusicRestored=False"));
}

TEST_F(AudioWorld, FocusGainedWhilePausedDoesNotRecover) {
  auto track = AddTrack("AMBIENT");
  Build();
  audio->PlayMusic(track);
  LogCapture log;
  rt.SendPause(true);
  rt.SendFocus(false);
  // Regaining focus is not enough while the pause still holds; both have to clear before the wait
  // for the recovery begins.
  rt.SendFocus(true);
  rt.StepFrames(4, 0.125f);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: started"));
  rt.SendPause(false);
  rt.StepFrames(3, 0.125f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: started"));
}

TEST_F(AudioWorld, DisablingDropsAPendingRecovery) {
  auto track = AddTrack("AMBIENT");
  Build();
  audio->PlayMusic(track);
  LogCapture log;
  rt.SendPause(true);
  rt.SendPause(false);
  // The recovery is still waiting at this point, since no frame has run after the pause ended.
  audio->SetEnabled(false);
  EXPECT_FALSE(audio->lifecycleAudioRecoveryRoutine.IsValid());
  // Enabling the service again must not revive the dropped recovery, even after twice its normal
  // wait.
  audio->SetEnabled(true);
  rt.StepFrames(4, 0.125f);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "AUDIO LIFECYCLE RECOVERY: started"));
}

// ---- Configuration and scene changes ----------------------------------------------------------

TEST_F(AudioWorld, ConfigurationChangeRebindsSourcesAndRefreshesTheMixer) {
  AddSound("FOOTSTEP");
  Build();
  auto copies = managerObject->GetComponentsInChildren<PooledAudioSource>(true);
  // The default prefill, all of them idle. The search has to include inactive objects to find
  // them.
  ASSERT_EQ(copies.size(), 12u);
  for (auto* c : copies) c->audioSource->outputAudioMixerGroup = nullptr;
  // A value different from the stored level, which is about -3.1 dB for 70, so the later refresh
  // can be seen.
  mixer->SetFloat("SoundVol", 0.0f);
  engine::AudioSettings::RaiseConfigurationChanged(true);
  // The copies are bound to their group again inside the event call, before any frame runs; only
  // the mixer levels wait.
  for (auto* c : copies) EXPECT_EQ(c->audioSource->outputAudioMixerGroup, mixer->FindGroup("Sound"));
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "SoundVol"), 0.0f);  // the refresh waits 1 ms
  rt.Step(0.02f);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "SoundVol"), VolumeSlider::CalculateVolumeInDb(70));

  // Disabled, the service no longer listens.
  audio->SetEnabled(false);
  // Cleared once more, so a service that still listened would give itself away by setting the
  // group again.
  for (auto* c : copies) c->audioSource->outputAudioMixerGroup = nullptr;
  engine::AudioSettings::RaiseConfigurationChanged(false);
  EXPECT_EQ(copies[0]->audioSource->outputAudioMixerGroup, nullptr);
}

TEST_F(AudioWorld, DuplicateReinitialisesTheServiceAndKeepsItsPool) {
  AddSound("FOOTSTEP");
  Build();
  // The next scene brings a second audio service with no sounds or pool assigned, to show which of
  // the two survives and with what data.
  engine::SceneRegistry::Register("NEXT", [] {
    auto& o = engine::SceneObject::Create("AudioManager (copy)");
    o.AddComponent<AudioManager>();
  });
  rt.LoadScene("NEXT");
  rt.Step(0.02f);
  rt.Step(0.02f);
  // The service from the first scene stays the instance, and the search below finds no other.
  EXPECT_EQ(&AudioManager::Instance(), audio);
  EXPECT_EQ(rt.FindAll<AudioManager>().size(), 1u);
  EXPECT_EQ(PooledCopies(), 12);
  EXPECT_TRUE(audio->usedInMenu);  // the new scene has no character registry
  // The surviving service still has its own sound list, so the name is found although the newcomer
  // had none.
  EXPECT_NE(audio->Play("FOOTSTEP"), nullptr);
  // Scene registrations are not tied to this fixture, so the name is cleared to keep it out of
  // later tests.
  engine::SceneRegistry::Clear();
}
