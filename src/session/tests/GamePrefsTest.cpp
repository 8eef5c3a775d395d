// The typed preference store: scrambled entries, the two older entry forms, broken entries, and
// the deferred save of the engine store.
#include "session/GamePrefs.h"
#include "session/GamePrefsObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/Utf.h"
#include "foundation/BuildSettings.h"
#include "session/EncryptionUtils.h"
#include "types/GamePrefKey.h"
#include "session/tests/SessionScratch.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Runtime;
using game::GamePrefKey;
using game::GamePrefs;

// The engine store takes UTF-16 keys and values while the tests write UTF-8, so text passes
// through here on its way into a direct store call.
std::u16string U(const std::string& s) { return engine::Utf8ToUtf16(s); }

// The engine-store keys of the three entry forms.
std::u16string CurrentKey(const std::string& key) { return *GamePrefs::encryptionUtils().CaesarEncrypt(U(key)); }
// The encryption has to give the same text for the same key at each call, because the tests find a
// planted entry again by computing its name anew.
std::u16string OlderKey(const std::string& key) { return U(GamePrefs::encryptionUtils().EncryptToString(key)); }

// Direct access to the engine store below GamePrefs, so that a test can plant entries and inspect
// what was really stored without the typed layer converting or rewriting them.
engine::PreferenceStore& Store() { return engine::Prefs::Store(); }

// The unscrambled value text of the current-form entry; none when there is none.
std::optional<std::string> CurrentText(const std::string& key) {
  // An absent entry gives none, an entry with empty text gives "". The tests need the difference:
  // a default of "" that was stored must not look like a read that stored nothing.
  auto stored = Store().FindString(CurrentKey(key));
  if (!stored) return std::nullopt;
  return engine::Utf16ToUtf8(*GamePrefs::encryptionUtils().CaesarDecrypt(*stored));
}

// Scrambles key and value separately and goes around the typed saves, so a current entry can hold
// text that no typed save would produce, such as "abc" under a key read as an int.
void PutCurrent(const std::string& key, const std::string& text) {
  Store().SetString(CurrentKey(key), *GamePrefs::encryptionUtils().CaesarEncrypt(U(text)));
}
// An empty text is stored unencrypted, so that the entry's stored value itself is empty; other
// text is encrypted like the key.
void PutOlder(const std::string& key, const std::string& text) {
  Store().SetString(OlderKey(key), U(text.empty() ? text : GamePrefs::encryptionUtils().EncryptToString(text)));
}
// Only the key is encrypted. The value goes in exactly as given, which is how a value that cannot
// be deciphered, such as "12a", gets under a valid older name.
void PutOlderRaw(const std::string& key, const std::string& storedText) { Store().SetString(OlderKey(key), U(storedText)); }
void PutPlain(const std::string& key, const std::string& text) { Store().SetString(U(key), U(text)); }

// Runs a callback in every frame's Update, the way game code reads and writes its settings.
class EveryFrame : public engine::Component {
 public:
  // The update callback is called unchecked in each frame, so it must not be empty; the late one
  // may be left out.
  explicit EveryFrame(std::function<void()> onUpdate, std::function<void()> onLateUpdate = nullptr)
      : onUpdate_(std::move(onUpdate)), onLateUpdate_(std::move(onLateUpdate)) {}

 protected:
  void Update() override { onUpdate_(); }
  // Runs after the Update calls of the same frame, so a callback here sees what the frame's writes
  // have caused before the frame is over.
  void LateUpdate() override {
    if (onLateUpdate_) onLateUpdate_();
  }

 private:
  std::function<void()> onUpdate_;
  std::function<void()> onLateUpdate_;
};

// JSON_FIELDS names the members that go into the JSON text, in this order: Profile{"Mira", 12}
// becomes {"name":"Mira","level":12}.
struct Profile {
  std::string name;
  std::int32_t level = 0;
  JSON_FIELDS(Profile, name, level)
};

// Gives each test its own runtime over its own scratch directory, so entries stored by one test
// are not there for the next.
class Preferences : public ::testing::Test {
 protected:
  Preferences() {
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    rt = std::make_unique<Runtime>(std::move(options));
  }
  // Declared before the runtime and so destroyed after it: the directory has to outlast a runtime
  // that may still save as it ends.
  session_test::Scratch scratch;
  // Held by pointer so that a test can end the runtime midway and start another one over the same
  // directory.
  std::unique_ptr<Runtime> rt;
};

TEST_F(Preferences, EveryTypeIsStoredAsScrambledTextUnderAScrambledKey) {
  struct Case {
    const char* key;
    std::function<void()> save;
    std::string storedText;
    // Where the read takes a default, it differs from the saved value, for example 1 against -42,
    // so a read that fell back to the default would fail the check.
    std::function<void()> checkRead;
  } cases[] = {
      {"S", [] { GamePrefs::SaveString("S", "Ærin 竜"); }, "Ærin 竜",
       [] { EXPECT_EQ(GamePrefs::LoadString("S"), "Ærin 竜"); }},
      {"I", [] { GamePrefs::SaveInt("I", -42); }, "-42", [] { EXPECT_EQ(GamePrefs::LoadInt("I", 1), -42); }},
      {"L", [] { GamePrefs::SaveLong("L", 9'000'000'000); }, "9000000000",
       [] { EXPECT_EQ(GamePrefs::LoadLong("L", 1), 9'000'000'000); }},
      {"F", [] { GamePrefs::SaveFloat("F", 0.1f); }, "0.1", [] { EXPECT_EQ(GamePrefs::LoadFloat("F", 1.0f), 0.1f); }},
      {"B", [] { GamePrefs::SaveBool("B", true); }, "True", [] { EXPECT_TRUE(GamePrefs::LoadBool("B", false)); }},
      {"O", [] { GamePrefs::SaveObject("O", Profile{"Mira", 12}); }, "{\"name\":\"Mira\",\"level\":12}",
       [] {
         // The assertion leaves only this lambda when the object is missing, which keeps the two
         // lines below from dereferencing nothing.
         auto p = GamePrefs::LoadObject<Profile>("O");
         ASSERT_TRUE(p);
         EXPECT_EQ(p->name, "Mira");
         EXPECT_EQ(p->level, 12);
       }},
      {"SL", [] { GamePrefs::SaveStringList("SL", {"a", "b"}); }, "{\"stringList\":[\"a\",\"b\"]}",
       [] { EXPECT_EQ(GamePrefs::LoadStringList("SL"), (std::vector<std::string>{"a", "b"})); }},
      {"D",
       [] {
         // The stored text is day, month, year, hour, minute and second, padded with zeros: 9
         // March 2024, 17:05:04 becomes 09_03_2024_17_05_04.
         GamePrefs::SaveDateTimeUTC("D", engine::DateTime(2024, 3, 9, 17, 5, 4, engine::DateTimeKind::Utc));
       },
       "09_03_2024_17_05_04",
       [] {
         EXPECT_EQ(GamePrefs::LoadDateTimeUTC("D", engine::DateTime::UnixEpoch()),
                   engine::DateTime(2024, 3, 9, 17, 5, 4, engine::DateTimeKind::Utc));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    c.save();
    EXPECT_EQ(CurrentText(c.key), c.storedText);
    EXPECT_FALSE(Store().HasKey(U(c.key)));  // nothing in the plain form
    // The value must be scrambled too. A missing entry would also differ from the clear text, but
    // the check of CurrentText above has already shown that the entry is there.
    EXPECT_NE(Store().FindString(CurrentKey(c.key)), U(c.storedText));
    c.checkRead();
  }
}

TEST_F(Preferences, AMissingEntryReadsAsTheDefaultWhichIsThenStored) {
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::TOTAL_DEATHS));
  // The read has a side effect: the default 3 goes into the store in the current form, so HasKey
  // changes from false to true with no save call.
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_DEATHS, 3), 3);
  EXPECT_EQ(CurrentText(GamePrefKey::TOTAL_DEATHS), "3");
  EXPECT_TRUE(GamePrefs::HasKey(GamePrefKey::TOTAL_DEATHS));
  // Without a default argument the string read falls back to "", and that empty text is stored as
  // an entry as well.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::LAST_SHARED_DATA_FILE_NAME), "");
  EXPECT_EQ(CurrentText(GamePrefKey::LAST_SHARED_DATA_FILE_NAME), "");

  // Reset, list and object reads of a key that never existed store nothing.
  EXPECT_FALSE(GamePrefs::ResetBool(GamePrefKey::STARTER_PACK_BOUGHT, true));
  EXPECT_TRUE(GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST).empty());
  EXPECT_EQ(GamePrefs::LoadObject<Profile>(GamePrefKey::MONETIZATION_GEM_OPERATIONS), std::nullopt);
  // Checks that the three calls above created no entry, unlike the int and string reads before
  // them.
  for (const char* key :
       {GamePrefKey::STARTER_PACK_BOUGHT, GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, GamePrefKey::MONETIZATION_GEM_OPERATIONS})
    EXPECT_FALSE(GamePrefs::HasKey(key)) << key;
}

TEST_F(Preferences, OlderAndPlainEntriesAreReadTheCurrentFormWinsAndEmptyMeansDefault) {
  enum Form { Current, Older, Plain };
  struct Stored {
    Form form;
    std::string text;
  };
  // A read takes the first form that exists, in the order current, older, plain, and does not go
  // on to the next when that one is empty: with an empty current entry and an older "5", LoadInt
  // gives the default 1 and stores "1". A valid older value is copied into the current form,
  // whereas a valid plain 7 is returned without a copy, hence no current text in that case.
  struct Case {
    const char* name;
    std::vector<Stored> stored;
    std::int32_t read;                           // LoadInt with the default 1
    std::optional<std::string> currentAfter;     // the current-form text afterwards
  } cases[] = {
      {"older form", {{Older, "5"}}, 5, "5"},
      {"plain form", {{Plain, "7"}}, 7, std::nullopt},
      {"current beats older", {{Current, "2"}, {Older, "5"}}, 2, "2"},
      {"older beats plain", {{Older, "5"}, {Plain, "7"}}, 5, "5"},
      {"empty current, older holds a value", {{Current, ""}, {Older, "5"}}, 1, "1"},
      {"empty older", {{Older, ""}}, 1, "1"},
      {"empty plain", {{Plain, ""}}, 1, "1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own key, COUNTER_0, COUNTER_1 and so on, because the store is shared by
    // the whole loop and a current entry left by one case would decide the next.
    std::string key = "COUNTER_" + std::to_string(n++);
    for (const Stored& s : c.stored) {
      if (s.form == Current) PutCurrent(key, s.text);
      if (s.form == Older) PutOlder(key, s.text);
      if (s.form == Plain) PutPlain(key, s.text);
    }
    // An entry with empty text still counts as existing, although its value reads as the default.
    EXPECT_TRUE(GamePrefs::HasKey(key));
    EXPECT_EQ(GamePrefs::LoadInt(key, 1), c.read);
    EXPECT_EQ(CurrentText(key), c.currentAfter);
    // Reads never remove an older or plain entry.
    for (const Stored& s : c.stored) {
      if (s.form == Older) {
        EXPECT_TRUE(Store().HasKey(OlderKey(key)));
      }
      if (s.form == Plain) {
        // The plain text must also be unchanged: after the "empty plain" case the current form
        // holds "1" while the plain entry is still empty.
        EXPECT_EQ(Store().FindString(U(key)), U(s.text));
      }
    }
  }
}

// Read every frame from start-up on, a broken entry must neither raise nor flood the log.
TEST_F(Preferences, ABrokenEntryReadsAsTheDefaultIsLoggedOnceAndStaysAsItIs) {
  // Each case uses a key of its own, since the error is logged once and the broken entries of
  // earlier cases stay in the store.
  struct Case {
    const char* name;
    std::function<void()> put;
    std::function<void()> read;  // checks the default came back
    std::string logged;          // start of the one error line
  } cases[] = {
      {"current int that does not parse", [] { PutCurrent("A", "abc"); },
       [] { EXPECT_EQ(GamePrefs::LoadInt("A", 0), 0); }, "Cannot parse value to int: abc using defaultValue instead: 0"},
      {"plain bool that does not parse", [] { PutPlain("B", "maybe"); },
       [] { EXPECT_TRUE(GamePrefs::LoadBool("B", true)); },
       "Cannot parse value to bool: maybe using defaultValue instead: True"},
      {"older long that does not parse", [] { PutOlder("C", "twelve"); },
       [] { EXPECT_EQ(GamePrefs::LoadLong("C", 4), 4); }, "Cannot parse value to long: twelve using defaultValue instead: 4"},
      {"older entry that is not digit text", [] { PutOlderRaw("D", "12a"); },
       [] { EXPECT_EQ(GamePrefs::LoadInt("D", 6), 6); }, "Cannot decipher the stored value of D: "},
      {"older entry of another key and vector", [] { PutOlderRaw("E", "001002003004005006007008009010011012013014015016"); },
       [] { EXPECT_EQ(GamePrefs::LoadString("E", "dflt"), "dflt"); }, "Cannot decipher the stored value of E: "},
      {"object that is not JSON", [] { PutCurrent("F", "{\"name\": "); },
       [] { EXPECT_EQ(GamePrefs::LoadObject<Profile>("F"), std::nullopt); }, "Cannot parse value to object: F: "},
      {"date that is not date text", [] { PutCurrent("G", "yesterday"); },
       [] {
         EXPECT_EQ(GamePrefs::LoadDateTimeUTC("G", engine::DateTime::UnixEpoch()), engine::DateTime::UnixEpoch());
       },
       "Cannot parse value to date: yesterday using defaultValue instead: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.put();
    // Takes a snapshot of the whole store, with values in the order of the keys, so that a changed
    // value and an extra entry under another name would both show.
    std::vector<std::u16string> keysBefore = Store().Keys();
    std::vector<std::optional<std::u16string>> valuesBefore;
    for (auto& k : keysBefore) valuesBefore.push_back(Store().FindString(k));
    // Capturing starts anew for each case, so the count below covers this case's reads only.
    LogCapture log;
    auto& reader = rt->CreateObject("reader").AddComponent<EveryFrame>(c.read);
    // With the five frames below this makes six reads of the same broken entry, which together may
    // log one error.
    c.read();  // once at start-up, then every frame
    rt->StepFrames(5, 0.02f);
    auto errors = log.Texts(LogLevel::Error);
    // Has to be an assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; what follows the prefix is left open.
    EXPECT_EQ(errors[0].rfind(c.logged, 0), 0u) << errors[0];
    // Unlike a missing or empty entry, a broken one does not get the default written over it or
    // beside it, so the stored text is kept.
    EXPECT_EQ(Store().Keys(), keysBefore);
    for (std::size_t i = 0; i < keysBefore.size(); ++i) EXPECT_EQ(Store().FindString(keysBefore[i]), valuesBefore[i]);
    // Otherwise this reader would go on reading its key during the frames of the next cases.
    rt->DestroyImmediate(&reader.sceneObject());
  }
}

TEST_F(Preferences, AnOlderEntryIsRewrittenInTheCurrentFormAndThenNoLongerConsulted) {
  PutOlder(GamePrefKey::TOTAL_LEVELS_FINISHED, "5");
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 0), 5);
  EXPECT_EQ(CurrentText(GamePrefKey::TOTAL_LEVELS_FINISHED), "5");
  // Changes the older entry behind the back of GamePrefs. The next read still gives 5, because the
  // first read left a current entry and that one is found first.
  PutOlder(GamePrefKey::TOTAL_LEVELS_FINISHED, "50");
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_LEVELS_FINISHED, 0), 5);
  PutOlder(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST, "{\"stringList\":[\"id-1\"]}");
  EXPECT_EQ(GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST), std::vector<std::string>{"id-1"});
  EXPECT_EQ(CurrentText(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST), std::nullopt);  // object reads write nothing
}

TEST_F(Preferences, AStoreOfAnEarlierReleaseIsReadAsItWas) {
  std::string copy = scratch / "earlier.dat";
  // Works on a copy because reading can write: the older entries read below are stored again in
  // the current form, and the test data must stay unchanged.
  engine::Files::Copy(std::string(DUNGEON_TEST_DATA) + "/prefs/earlier-release.dat", copy);
  engine::Prefs::SetFilePath(copy);
  LogCapture log;
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS, 0), 7);                      // plain
  EXPECT_TRUE(GamePrefs::LoadBool(GamePrefKey::DEBUG_LOGGING, false));                  // plain
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_DEATHS, 0), 5);                       // older
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::CONTROL_SCHEME, 0), 8);                     // older
  EXPECT_EQ(GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST),         // older object
            (std::vector<std::string>{"id-1", "id-2"}));
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, 100), 40);               // current
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, 70), 70);                // current, "abc"
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_BOSS_KILLS, 0), 0);                 // older, not decipherable
  EXPECT_EQ(engine::Prefs::GetInt("ui_resolution_index", -1), 3);                       // the engine's own entry
  // The two errors come from the sound volume, whose text is not a number, and the boss kills,
  // which cannot be deciphered. The other reads must log none.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Preferences, TenWritesInAFrameReachTheDiskOnceAfterTheFrame) {
  // Starts at -1, so the comparison fails if the second frame's LateUpdate did not run.
  int savesDuringFrame = -1;
  int frame = 0;
  auto& writer = rt->CreateObject("writer").AddComponent<EveryFrame>(
      [&] {
        // Only the second frame writes; the first one and the three at the end are idle frames for
        // comparison.
        if (++frame == 2)
          for (int i = 0; i < 10; ++i) GamePrefs::IncrementLong(GamePrefKey::TOTAL_KILLS);
      },
      [&] {
        if (frame == 2) savesDuringFrame = engine::Prefs::SaveCount();
      });
  rt->Step(0.02f);
  // Read after a complete frame, so a save left over from start-up is not counted with the ten
  // writes.
  int before = engine::Prefs::SaveCount();
  rt->Step(0.02f);
  EXPECT_EQ(savesDuringFrame, before);
  EXPECT_EQ(engine::Prefs::SaveCount(), before + 1);
  rt->StepFrames(3, 0.02f);
  // Frames without a write add no save: the flush happens only when something is pending.
  EXPECT_EQ(engine::Prefs::SaveCount(), before + 1);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS), 10);
  // The callbacks hold references to this test's local variables, while the runtime belongs to the
  // fixture and lives on after the test body, so the writer must go first.
  rt->DestroyImmediate(&writer.sceneObject());
}

TEST_F(Preferences, AValueTheKeyHoldsAlreadyWritesNothingAfterTheFrame) {
  // Each kind of value, stored again unchanged in a later frame: no write; a changed one: one.
  struct Case {
    const char* name;
    // Values 1 and 2 have to differ in each kind. For the bool, 1 gives true and 2 gives false.
    std::function<void(int)> save;  // the value n in the key's own form
  } cases[] = {
      {"long", [](int n) { GamePrefs::SaveLong(GamePrefKey::CHAR_TIME_PLAYED_IN_SECONDS_LAST_SAVED_TIME, 1000 + n); }},
      {"int", [](int n) { GamePrefs::SaveInt(GamePrefKey::TOTAL_DEATHS, n); }},
      {"bool", [](int n) { GamePrefs::SaveBool(GamePrefKey::SHOW_FPS, n % 2 == 1); }},
      {"string", [](int n) { GamePrefs::SaveString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, "hero" + std::to_string(n)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.save(1);
    // Lets the first write reach the disk, so that the count taken next stands for a store with
    // nothing pending.
    rt->Step(0.02f);
    const int before = engine::Prefs::SaveCount();
    c.save(1);
    rt->Step(0.02f);
    EXPECT_EQ(engine::Prefs::SaveCount(), before) << "unchanged";
    c.save(2);
    rt->Step(0.02f);
    EXPECT_EQ(engine::Prefs::SaveCount(), before + 1) << "changed";
  }
}

TEST_F(Preferences, PauseFocusLossAndQuitFlushAtOnceAfterQuittingEveryWriteSaves) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> send;
    // How many saves the event itself must cause, with no frame stepped in between; 0 means that
    // the write stays pending.
    int saves;
  } cases[] = {
      {"pause", [](Runtime& r) { r.SendPause(true); }, 1},
      {"resume", [](Runtime& r) { r.SendPause(false); }, 0},
      {"focus lost", [](Runtime& r) { r.SendFocus(false); }, 1},
      {"focus gained", [](Runtime& r) { r.SendFocus(true); }, 0},
      {"quit", [](Runtime& r) { r.SendQuit(); }, 1},
  };
  bool shown = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag flips in each case, since saving the value already held would leave nothing to
    // flush and the expected count of 1 could not be met.
    GamePrefs::SaveBool(GamePrefKey::SHOW_FPS, shown = !shown);  // a change, so that there is a write to flush
    int before = engine::Prefs::SaveCount();
    c.send(*rt);
    EXPECT_EQ(engine::Prefs::SaveCount(), before + c.saves);
    // Clears what resume and focus gained leave pending, so each case starts with its own write
    // alone.
    GamePrefs::FlushPendingSave();
  }
  // The quit sent in the last case still holds here: no frame will follow to flush, so the two
  // writes give two saves at once.
  int before = engine::Prefs::SaveCount();
  GamePrefs::SaveInt(GamePrefKey::TOTAL_DEATHS, 1);
  GamePrefs::SaveInt(GamePrefKey::TOTAL_DEATHS, 2);
  EXPECT_EQ(engine::Prefs::SaveCount(), before + 2);
  // Ends the state after quitting. The next write is deferred again, which is why the count stays
  // at two.
  GamePrefs::ResetStaticState();
  GamePrefs::SaveInt(GamePrefKey::TOTAL_DEATHS, 3);
  EXPECT_EQ(engine::Prefs::SaveCount(), before + 2);
}

TEST_F(Preferences, WritesOutsideTheRunningGameSaveAtOnceAndPendingOnesSurviveTheRuntime) {
  // Overrides the running state, so the write below must be on disk without a frame step. It has
  // to be reset before the second half, which needs a deferred write.
  engine::Prefs::SetGameRunning(false);
  int before = engine::Prefs::SaveCount();
  GamePrefs::SaveInt(GamePrefKey::CONTROL_SCHEME, 8);
  EXPECT_EQ(engine::Prefs::SaveCount(), before + 1);
  engine::Prefs::ResetGameRunning();

  GamePrefs::SaveString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, "hero@example.org");
  rt.reset();  // ends before the frame's flush: the flusher saves as it goes
  engine::RuntimeOptions options;
  // The same directory as before: the new runtime can know both values only from the file that the
  // first one left.
  options.persistentDataPath = scratch.path();
  rt = std::make_unique<Runtime>(std::move(options));
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL), "hero@example.org");
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::CONTROL_SCHEME), 8);
}

TEST_F(Preferences, KeysAreFoundInEveryFormAndDeletedForm) {
  PutOlder("OLD_AND_PLAIN", "1");
  PutPlain("OLD_AND_PLAIN", "1");
  PutPlain("PLAIN", "1");
  GamePrefs::SaveInt("CURRENT", 1);
  // Planted after the save, so CURRENT has both a current and an older entry when it is deleted.
  PutOlder("CURRENT", "1");
  for (const char* key : {"OLD_AND_PLAIN", "PLAIN", "CURRENT"}) EXPECT_TRUE(GamePrefs::HasKey(key)) << key;
  EXPECT_FALSE(GamePrefs::HasKey("NONE"));

  // The current form alone goes when it exists; otherwise the older and the plain ones.
  GamePrefs::DeleteKey("CURRENT");
  EXPECT_FALSE(Store().HasKey(CurrentKey("CURRENT")));
  // The older entry survives the delete, so the key still exists through it; a second delete would
  // be needed to remove that one.
  EXPECT_TRUE(Store().HasKey(OlderKey("CURRENT")));
  // One call must remove both entries; if either stayed, HasKey would still find the key.
  GamePrefs::DeleteKey("OLD_AND_PLAIN");
  EXPECT_FALSE(GamePrefs::HasKey("OLD_AND_PLAIN"));
  GamePrefs::DeleteKey("PLAIN");
  EXPECT_FALSE(GamePrefs::HasKey("PLAIN"));
}

TEST_F(Preferences, CountersIncrementAndResetOnlyWhatExists) {
  // A missing counter starts from 0 here, and the second argument is the amount: 0 + 5 = 5.
  EXPECT_EQ(GamePrefs::IncrementLongBy(GamePrefKey::TOTAL_GEMS_SPENT, 5), 5);
  EXPECT_EQ(CurrentText(GamePrefKey::TOTAL_GEMS_SPENT), "5");
  // Here the second argument is the starting value of a missing counter, not the amount: 10 + 1 =
  // 11. The By call below then adds -3 to the stored 11 and gives 8.
  EXPECT_EQ(GamePrefs::IncrementInt(GamePrefKey::ANALYTICS_LAUNCH_COUNT, 10), 11);
  EXPECT_EQ(GamePrefs::IncrementIntBy(GamePrefKey::ANALYTICS_LAUNCH_COUNT, -3), 8);
  // Starting a missing counter at -1 makes its first increment give 0.
  EXPECT_EQ(GamePrefs::IncrementLong(GamePrefKey::MONETIZATION_PRODUCT_WATCH_AD_GEMS_INCREMENT_CHECK, -1), 0);
  EXPECT_TRUE(GamePrefs::ResetInt(GamePrefKey::ANALYTICS_LAUNCH_COUNT, 0));
  // The default 99 differs from the reset value, so reading 0 shows that the reset really wrote
  // it.
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::ANALYTICS_LAUNCH_COUNT, 99), 0);
  // Resetting a missing key returns false and creates no entry, where a load would have stored its
  // default.
  EXPECT_FALSE(GamePrefs::ResetLong(GamePrefKey::TOTAL_DEATHS, 4));
  EXPECT_FALSE(GamePrefs::HasKey(GamePrefKey::TOTAL_DEATHS));
}

TEST_F(Preferences, PlayedTimeCountsRealSecondsSinceTheLastRefresh) {
  GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME, 0);  // a run starts
  GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 1000);
  LogCapture log;
  // Only whole seconds count, but the fraction is not lost. At 125.7 s the total grows by 125 and
  // 125 is kept as the saved time; at 135.7 s the whole part is 135, so 135 - 125 = 10 more are
  // added, giving 1135.
  rt->AdvanceRealTime(125.7);
  GamePrefs::RefreshTotalPlayedTime();
  rt->AdvanceRealTime(10.0);
  GamePrefs::RefreshTotalPlayedTime();
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"RefreshTotalPlayedTime: 1125s CHANGE: +125s",
                                                                   "RefreshTotalPlayedTime: 1135s CHANGE: +10s"}));
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS), 1135);
  EXPECT_EQ(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS_SAVED_TIME), 135);
}

}  // namespace

// A key's stored names are kept from one runtime to the next only while the cipher is the same:
// a runtime whose build settings name another key, vector or shift finds its own names, and an
// entry stored under the earlier cipher's name is not read as its key.
TEST(PreferenceKeys, ARuntimeOfAnotherCipherFindsItsOwnEntryNamesNotTheEarlierOnes) {
  struct Case {
    const char* setting;
    std::string value;
  } cases[] = {
      {"save_cipher_key", std::string(64, 'a')},  // the older form's name changes
      {"save_cipher_vector", std::string(32, '1')},
      {"pref_shift", "3"},  // the current form's name changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // Declared outside the block, because the names made with the first cipher must outlive the
    // runtime that made them.
    std::u16string earlierCurrent, earlierOlder;
    {
      session_test::Scratch scratch;
      engine::RuntimeOptions options;
      options.persistentDataPath = scratch.path();
      Runtime rt(std::move(options));
      PutOlder("LEVEL", "5");
      EXPECT_EQ(GamePrefs::LoadInt("LEVEL", 1), 5);  // both names of the key asked for
      earlierCurrent = CurrentKey("LEVEL");
      earlierOlder = OlderKey("LEVEL");
    }
    // A second, empty directory: the "5" stored by the first runtime is not here, so what is found
    // below was put in by this one.
    session_test::Scratch scratch;
    engine::RuntimeOptions options;
    options.persistentDataPath = scratch.path();
    Runtime rt(std::move(options));
    game::BuildSettings::Override(c.setting, c.value);  // forgotten when this runtime ends
    // The key and the vector enter only the older form's name and the shift only the current
    // form's, so in each case exactly one name changes and the other must stay equal.
    const bool olderChanges = std::string(c.setting) != "pref_shift";
    EXPECT_EQ(OlderKey("LEVEL") != earlierOlder, olderChanges);
    EXPECT_EQ(CurrentKey("LEVEL") != earlierCurrent, !olderChanges);
    // The earlier cipher's name of the changed form holds a value: this runtime does not read it.
    Store().SetString(olderChanges ? earlierOlder : earlierCurrent, U("9"));
    EXPECT_FALSE(GamePrefs::HasKey("LEVEL"));
    // Gives the default 1 and not the 9 planted under the earlier name.
    EXPECT_EQ(GamePrefs::LoadInt("LEVEL", 1), 1);
    // Its own names are found.
    PutOlder("NEXT", "7");
    EXPECT_EQ(GamePrefs::LoadInt("NEXT", 1), 7);
    GamePrefs::SaveInt("NEXT", 8);
    // CurrentText computes the name and unscrambles the value with the overridden settings, so
    // this shows that the save used the new cipher for both.
    EXPECT_EQ(CurrentText("NEXT"), "8");
  }
}
