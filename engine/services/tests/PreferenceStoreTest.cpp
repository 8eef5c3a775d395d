/*
 * Checks the preference store by running it against real files: each test points a Runtime at a
 * scratch folder, and the static Prefs calls then work on prefs.dat inside it. Tests of
 * persistence save in one runtime, let its scope end, and read in a second one, so the values can
 * only have come from disk. Others put a fixture file in place before the first Prefs call, or
 * make a save fail, and then check the answers, the log and the files left behind. Runtimes in a
 * test follow one another and do not overlap.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"

namespace engine {
namespace {

using testing::ScratchFolder;

const std::string kPrefsData = std::string(DUNGEON_TEST_DATA) + "/prefs/";

RuntimeOptions In(const ScratchFolder& dir) {
  RuntimeOptions options;
  options.persistentDataPath = dir.path();
  return options;
}

// The list carries its own length, so zeros inside the text survive; a plain literal converted
// through a pointer would stop at the first one. It also allows lone surrogates.
std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

// The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would never
// end. The result has 65536 units, with zero and all surrogates among them.
std::u16string EveryUnit() {
  std::u16string all;
  for (int u = 0; u <= 0xFFFF; ++u) all.push_back(static_cast<char16_t>(u));
  return all;
}

TEST(PreferenceStore, EverySequenceOfUnitsSurvivesSaveAndReload) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"plain", u"value"},
      {u"", u"under the empty key"},
      {u"empty value", u""},
      {Units({u'a', 0, u'b'}), Units({0, 0})},
      {Units({0xD800}), Units({0xDFFF})},                // lone high and lone low surrogate
      {u"pair \xD83D\xDE00", u"reversed \xDE00\xD83D"},  // a valid pair, then one backwards
      {Units({0xFFFF, 0xFFFE}), Units({0x0001, 0x007F, 0x0080})},
      {u"every unit", EveryUnit()},
  };
  ScratchFolder dir;
  {
    Runtime rt(In(dir));
    for (auto& [key, value] : cases) Prefs::SetString(key, value);
    ASSERT_TRUE(Prefs::Save());
  }
  // Taken between the two runtimes, before the second save writes to the same path.
  std::vector<std::uint8_t> firstFile = Files::ReadAllBytes(dir / "prefs.dat");
  {
    Runtime rt(In(dir));
    rt.Step(0.02f);
    for (auto& [key, value] : cases) {
      EXPECT_TRUE(Prefs::HasKey(key));
      EXPECT_EQ(Prefs::GetString(key, u"absent"), value);
    }
    EXPECT_EQ(Prefs::Keys().size(), std::size(cases));
    // Nothing was changed since loading, so the bytes can match only if saving also writes the
    // entries in a repeatable order.
    ASSERT_TRUE(Prefs::Save());
  }
  EXPECT_EQ(Files::ReadAllBytes(dir / "prefs.dat"), firstFile);  // read back byte-exact
}

TEST(PreferenceStore, Utf8CallsMeetTheUnitForm) {
  ScratchFolder dir;
  Runtime rt(In(dir));
  // The last character takes four bytes in UTF-8 and two units, D83D DE00, in the other form, so
  // the conversion has to build a surrogate pair.
  Prefs::SetString("\u043a\u043b\u044e\u0447", "\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435 \U0001F600");
  EXPECT_EQ(Prefs::GetString(u"\u043a\u043b\u044e\u0447"),
            u"\u0437\u043d\u0430\u0447\u0435\u043d\u0438\u0435 \U0001F600");
  Prefs::SetString(u"lone", Units({u'x', 0xD800}));
  // Only the returned text is converted: the lone surrogate becomes U+FFFD, while the stored units
  // stay as they were.
  EXPECT_EQ(Prefs::GetString("lone"), "x\uFFFD");  // UTF-8 cannot hold it; the unit form still can
  EXPECT_EQ(Prefs::GetString(u"lone"), Units({u'x', 0xD800}));
}

TEST(PreferenceStore, TypedEntriesKeepTheirBits) {
  const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 7,
                               std::numeric_limits<std::int32_t>::max()};
  // Values that a text format or a careless comparison would lose: negative zero, infinity, the
  // smallest denormal and a NaN with a payload bit. 16777217 is 2^24 + 1, which a float cannot
  // hold, so the literal is already rounded to 16777216 before it is stored.
  const float floats[] = {0.75f,
                          -0.0f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min(),
                          std::bit_cast<float>(0x7FC00001u),
                          16777217.0f};
  ScratchFolder dir;
  {
    Runtime rt(In(dir));
    for (std::size_t i = 0; i < std::size(ints); ++i) Prefs::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) Prefs::SetFloat("float" + std::to_string(i), floats[i]);
    ASSERT_TRUE(Prefs::Save());
  }
  Runtime rt(In(dir));
  // The defaults 99 and 9.0f are not among the stored values, so a missing entry cannot pass as a
  // match.
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(Prefs::GetInt("int" + std::to_string(i), 99), ints[i]);
  // Compared as bits because a NaN is not equal to itself, and -0.0f would be equal to 0.0f.
  for (std::size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs::GetFloat("float" + std::to_string(i), 9.0f)),
              std::bit_cast<std::uint32_t>(floats[i]))
        << i;
}

TEST(PreferenceStore, OneEntryPerKeyDefaultsAndDeletion) {
  ScratchFolder dir;
  Runtime rt(In(dir));
  EXPECT_EQ(Prefs::GetString("absent"), "");
  EXPECT_EQ(Prefs::GetString("absent", "fallback"), "fallback");
  EXPECT_EQ(Prefs::GetInt("absent", 5), 5);
  EXPECT_EQ(Prefs::GetFloat("absent", 1.5f), 1.5f);
  EXPECT_FALSE(Prefs::HasKey("absent"));  // reading a default stores nothing

  Prefs::SetInt("k", 5);
  // Setting a key with another type replaces the entry, kind included; after three sets of "k"
  // there is still one key.
  Prefs::SetString("k", "text");
  EXPECT_EQ(Prefs::GetInt("k", -1), -1);  // another kind answers the default
  EXPECT_EQ(Prefs::GetString("k"), "text");
  Prefs::SetFloat("k", 2.5f);
  EXPECT_EQ(Prefs::GetString("k", "none"), "none");
  EXPECT_EQ(Prefs::GetFloat("k"), 2.5f);
  EXPECT_EQ(Prefs::Keys().size(), 1u);

  Prefs::SetString("other", "x");
  Prefs::DeleteKey("k");
  // Deleting a key that does not exist has no effect and is not an error.
  Prefs::DeleteKey("never there");
  EXPECT_FALSE(Prefs::HasKey("k"));
  EXPECT_TRUE(Prefs::HasKey("other"));
  Prefs::DeleteAll();
  EXPECT_TRUE(Prefs::Keys().empty());
}

TEST(PreferenceStore, ChangesStayInMemoryUntilSaved) {
  ScratchFolder dir;
  {
    Runtime rt(In(dir));
    Prefs::SetString("saved", "yes");
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetString("unsaved", "lost");
    // Neither passing frames nor the end of the runtime writes the store: the count stays at 1,
    // and "unsaved" is missing in the next runtime.
    rt.StepFrames(3, 0.02f);
    EXPECT_EQ(Prefs::SaveCount(), 1);
  }
  Runtime rt(In(dir));
  EXPECT_EQ(Prefs::GetString("saved"), "yes");
  EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST(PreferenceStore, ReadsTheCheckedInFileAndWritesItBackUnchanged) {
  ScratchFolder dir;
  Files::Copy(kPrefsData + "valid.dat", dir / "prefs.dat");
  Runtime rt(In(dir));
  EXPECT_EQ(Prefs::GetInt("launches"), 3);
  EXPECT_EQ(Prefs::GetString("name"), "Hero");
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(Prefs::GetString(Units({0xD800, u'k', u'e', u'y'})), Units({u'a', 0, 0xDC00}));
  ASSERT_TRUE(Prefs::Save());
  // Compared with a stored fixture rather than with the store's own output, so a change of format
  // is noticed even when saving and loading still agree with each other.
  EXPECT_EQ(Files::ReadAllBytes(dir / "prefs.dat"), Files::ReadAllBytes(kPrefsData + "valid.dat"));
}

TEST(PreferenceStore, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  for (const char* fixture : {"garbage.dat", "truncated.dat", "checksum.dat", "empty.dat", "version.dat"}) {
    SCOPED_TRACE(fixture);
    ScratchFolder dir;
    Files::Copy(kPrefsData + fixture, dir / "prefs.dat");
    {
      Runtime rt(In(dir));
      // The capture begins after the runtime is built but before the first Prefs call, which is
      // where the load and its error are expected.
      LogCapture log;
      EXPECT_EQ(Prefs::GetString("name", "empty"), "empty");
      EXPECT_TRUE(Prefs::Keys().empty());
      EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "prefs.dat is corrupt"));
      // Several calls have touched the store by now, yet the bad file is reported once.
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      EXPECT_EQ(Files::ReadAllBytes(dir / "prefs.dat.corrupt"), Files::ReadAllBytes(kPrefsData + fixture));
      // The bad file is moved, not copied, so the save below cannot overwrite the only copy of its
      // bytes.
      EXPECT_FALSE(Files::Exists(dir / "prefs.dat"));

      Prefs::SetString("name", "Fresh");
      ASSERT_TRUE(Prefs::Save());
    }
    Runtime rt(In(dir));
    LogCapture log;
    EXPECT_EQ(Prefs::GetString("name"), "Fresh");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

TEST(PreferenceStore, AnOversizedFileIsSetAsideUnread) {
  // Sparse files: their size costs no disk. One byte over the cap is refused like a gigabyte.
  for (const std::uint64_t size : {std::uint64_t{PreferenceStore::kMaxFileBytes} + 1, std::uint64_t{1} << 30}) {
    SCOPED_TRACE(size);
    ScratchFolder dir;
    Files::Copy(kPrefsData + "valid.dat", dir / "prefs.dat");
    // Growing the file leaves the valid content at the front, so a store that read it regardless
    // of size could answer 3 for "launches" instead of the default -1.
    std::filesystem::resize_file(dir / "prefs.dat", size);
    Runtime rt(In(dir));
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("launches", -1), -1);
    // The message spells out the limit in digits, so a change of kMaxFileBytes must be followed
    // here.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "prefs.dat is corrupt (larger than 1048576 bytes)"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Files::Length(dir / "prefs.dat.corrupt"), static_cast<std::int64_t>(size));
    EXPECT_FALSE(Files::Exists(dir / "prefs.dat"));
  }
}

TEST(PreferenceStore, AFailedSaveKeepsThePreviousFile) {
  ScratchFolder dir;
  {
    Runtime rt(In(dir));
    Prefs::SetInt("level", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("level", 2);
    // Save puts its new data in place by a rename, so a failure at that step leaves the old
    // prefs.dat, with level 1, untouched.
    FileFaults::Inject(FileOp::Rename, "prefs.dat", FileFailure::Io);
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Could not save the preference store"));
    // Only successful saves are counted.
    EXPECT_EQ(Prefs::SaveCount(), 1);
  }
  Runtime rt(In(dir));
  EXPECT_EQ(Prefs::GetInt("level"), 1);
  // The failed save must also clean up after itself: no temporary file may remain beside
  // prefs.dat.
  EXPECT_EQ(Directories::GetFiles(dir.path()), std::vector<std::string>{dir / "prefs.dat"});
}

TEST(PreferenceStore, AConfiguredPathIsUsedForLoadingAndSaving) {
  ScratchFolder dir;
  // The settings folder does not exist yet; saving has to create it.
  const std::string custom = dir / "settings/store.bin";
  {
    Runtime rt(In(dir));
    Prefs::SetString("dropped", "when the path changes");
    // Changing the path discards entries held in memory, saved or not, and the store then answers
    // from the new file.
    Prefs::SetFilePath(custom);
    EXPECT_FALSE(Prefs::HasKey("dropped"));
    Prefs::SetString("window", "full");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::FilePath(), custom);
  }
  EXPECT_FALSE(Files::Exists(dir / "prefs.dat"));
  Runtime rt(In(dir));
  Prefs::SetFilePath(custom);
  EXPECT_EQ(Prefs::GetString("window"), "full");
}

TEST(PreferenceStore, GameRunningFollowsTheRuntimeUnlessSet) {
  EXPECT_FALSE(Prefs::IsGameRunning());
  ScratchFolder dir;
  Runtime rt(In(dir));
  EXPECT_TRUE(Prefs::IsGameRunning());
  // A set value wins over the state of the runtime until it is reset; the reset goes back to
  // following the runtime rather than storing true.
  Prefs::SetGameRunning(false);
  EXPECT_FALSE(Prefs::IsGameRunning());
  Prefs::ResetGameRunning();
  EXPECT_TRUE(Prefs::IsGameRunning());
}

}  // namespace
}  // namespace engine
