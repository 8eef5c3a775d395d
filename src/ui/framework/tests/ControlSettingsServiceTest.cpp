// The control-settings store: loading the envelope and its corruption rule, the one-time import
// of the older entries and their mirrors, reads with defaults, commits, stamps, layouts, and the
// cloud side (export, incoming merges, acknowledgement, roll-back, sessions).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/RemoteConfigService.h"
#include "ui/framework/ControlSettingsJson.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

using game::ControlSettingsMerge;
using game::ControlSettingsService;
using game::SettingOrigin;
using game::SettingPosition;
using game::SettingRecord;

constexpr std::int64_t kNow = 1767225600000;  // 2026-01-01 UTC
constexpr std::int64_t kHour = 3600000;

// Storage held in memory. It is shared with the service through a pointer, so it outlives a
// service and a second one built on it sees what the first one stored, as after a restart of the
// game.
struct FakeStorage : game::IControlSettingsStorage {
  std::optional<std::string> envelope;
  std::optional<std::string> corruptBackup;
  std::map<std::string, std::int32_t> ints;
  bool existingInstall = false;
  bool failSaves = false;
  // Counts successful saves only. A failing save throws before the envelope is replaced, so the
  // earlier stored text stays readable.
  int saves = 0;

  std::optional<std::string> LoadEnvelopeJson() override { return envelope; }
  void SaveEnvelopeJson(const std::string& json) override {
    if (failSaves) throw std::runtime_error("disk full");
    envelope = json;
    ++saves;
  }
  void PreserveCorruptEnvelope(const std::string& raw) override { corruptBackup = raw; }
  // Older entries and mirrors share one map, as both are found under the same names. A mirror
  // written by one start is thus readable as an older entry by the next, and only the stored
  // import flag prevents a second import.
  bool TryReadLegacyInt(const std::string& key, std::int32_t& value) override {
    auto it = ints.find(key);
    value = it == ints.end() ? 0 : it->second;
    return it != ints.end();
  }
  void WriteMirrorInt(const std::string& key, std::int32_t value) override { ints[key] = value; }
  bool LooksLikeExistingInstall() override { return existingInstall; }
  // Parses the stored text, so a test can check what would survive a restart and not just the
  // state in memory. An envelope must have been saved or set before the call.
  game::ControlSettingsEnvelope Stored() const {
    return engine::JsonRecords::FromJson<game::ControlSettingsEnvelope>(*envelope);
  }
};

struct FakeClock : game::ISettingsClock {
  // Time stands still until a test changes it, so commits made in a row all see the same
  // millisecond.
  std::int64_t now = kNow;
  std::int64_t UtcNowMs() override { return now; }
};

// A record of the kind another device would send, with its stamp and change id chosen by the test
// and not issued by the service.
SettingRecord Deliberate(std::string key, std::int64_t ms, std::string id, std::int32_t value) {
  SettingRecord r;
  r.key = std::move(key);
  r.origin = SettingOrigin::Deliberate;
  r.modifiedMs = ms;
  r.changeId = std::move(id);
  r.value = value;
  return r;
}

class ControlSettingsServiceTest : public ::testing::Test {
 protected:
  // Replaces the service with one built on the current storage, which stands for a restart.
  // References returned by an earlier call are invalid afterwards. The id counter is captured by
  // value, so each service issues "id1", "id2" and so on from the beginning.
  ControlSettingsService& Start() {
    int n = 0;
    service = std::make_unique<ControlSettingsService>(storage, clock, [n]() mutable { return "id" + std::to_string(++n); });
    return *service;
  }
  engine::Runtime rt;
  engine::LogCapture log;
  std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  // Declared last so that it is destroyed first, while the runtime, the log capture, the storage
  // and the clock still exist.
  std::unique_ptr<ControlSettingsService> service;
};

TEST_F(ControlSettingsServiceTest, AFreshInstallStoresAnEmptyImportedEnvelopeOnce) {
  ControlSettingsService& s = Start();
  // The envelope is written even without any record, because it has to remember that the import
  // was done. Without that the next start would look for older entries again.
  EXPECT_EQ(storage->saves, 1);
  EXPECT_EQ(*storage->envelope,
            R"({"schemaVersion":1,"legacyImportDone":true,"lastIssuedMs":0,"revision":0,"ackRevision":0,)"
            R"("unsupportedSections":[],"records":[]})");
  EXPECT_FALSE(storage->corruptBackup);
  EXPECT_EQ(s.Revision(), 0);
  EXPECT_FALSE(s.HasMeaningfulRecords());
  // Without a record the scheme read returns the caller's fallback, while sensitivity has a
  // default of its own, 4. Reading creates neither records nor mirrors.
  EXPECT_EQ(s.GetPreferredScheme(8), 8);
  EXPECT_EQ(s.GetSensitivity(), 4);
  EXPECT_TRUE(s.GetAutoRotateCombat());
  EXPECT_TRUE(storage->ints.empty());
  // A second start imports nothing again.
  Start();
  EXPECT_EQ(storage->saves, 1);
}

TEST_F(ControlSettingsServiceTest, TheOlderEntriesAreImportedOnceAsLegacyRecordsAndMirrored) {
  // An install with saves but no stored scheme gets scheme 2, while a fresh one gets no record at
  // all. A row expects revision 1 when a record was imported and 0 otherwise.
  const struct {
    bool saves;
    std::optional<int> scheme, sensitivity;
    std::optional<int> expectScheme, expectSensitivity;
    int readSensitivity;
    std::int64_t revision;
  } cases[] = {
      {true, std::nullopt, std::nullopt, 2, std::nullopt, 4, 1},  // saves, no stored scheme
      {false, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4, 0},
      {true, 5, 4, 5, std::nullopt, 4, 1},  // sensitivity 4 is the default: not imported
      {false, std::nullopt, 20, std::nullopt, 20, 15, 1},  // imported as is, read clamped
  };
  for (const auto& c : cases) {
    // Each row needs its own storage, since the import flag and the mirrors of the previous row
    // would otherwise decide the result.
    storage = std::make_shared<FakeStorage>();
    storage->existingInstall = c.saves;
    if (c.scheme) storage->ints["CONTROL_SCHEME"] = *c.scheme;
    if (c.sensitivity) storage->ints["CAMERA_SENSITIVITY"] = *c.sensitivity;
    ControlSettingsService& s = Start();
    const auto scheme = s.GetRecordCopy("scheme");
    ASSERT_EQ(scheme.has_value(), c.expectScheme.has_value());
    if (scheme) {
      EXPECT_EQ(scheme->value, *c.expectScheme);
      EXPECT_EQ(scheme->origin, SettingOrigin::Legacy);
      // Imported records have no time of change. Stamp 0 and origin Legacy let a deliberate change
      // from any device win over them.
      EXPECT_EQ(scheme->modifiedMs, 0);
      EXPECT_EQ(scheme->changeId, "legacy:scheme:" + std::to_string(*c.expectScheme));
      EXPECT_EQ(storage->ints.at("CONTROL_SCHEME"), *c.expectScheme);  // mirrored
    }
    const auto sensitivity = s.GetRecordCopy("sensitivity");
    ASSERT_EQ(sensitivity.has_value(), c.expectSensitivity.has_value());
    if (sensitivity) {
      EXPECT_EQ(sensitivity->value, *c.expectSensitivity);
    }
    EXPECT_EQ(s.GetSensitivity(), c.readSensitivity);
    EXPECT_EQ(s.Revision(), c.revision);
    EXPECT_TRUE(storage->Stored().legacyImportDone);
    // The legacy value committed again is no change, and the record stays Legacy.
    if (scheme) {
      EXPECT_FALSE(s.CommitScheme(*c.expectScheme));
      EXPECT_EQ(s.GetRecordCopy("scheme")->origin, SettingOrigin::Legacy);
    }
  }
}

TEST_F(ControlSettingsServiceTest, UnreadableEnvelopesAreBackedUpVerbatimAndReplaced) {
  // The texts are blank, of the wrong root type, not JSON, of a newer schema, and last one with
  // text for a number and no closing brace. The newer-schema text holds scheme 3, yet the scheme
  // read below is 2: it comes from the new import and nothing is taken out of the refused
  // envelope.
  const char* texts[] = {"   ", "[1,2]", "null", "{not json}",
                         R"({"schemaVersion":2,"records":[{"key":"scheme","origin":2,"changeId":"a","value":3}]})",
                         R"({"schemaVersion":1,"revision":"text")"};
  for (const char* text : texts) {
    storage = std::make_shared<FakeStorage>();
    storage->envelope = text;
    // Marks the install as an older one, so that the repeated import is visible as scheme 2. On a
    // fresh install the read would return the fallback 0.
    storage->existingInstall = true;
    ControlSettingsService& s = Start();
    ASSERT_TRUE(storage->corruptBackup) << text;
    EXPECT_EQ(*storage->corruptBackup, text);
    // The store started empty and imported again.
    EXPECT_EQ(s.GetPreferredScheme(0), 2) << text;
    EXPECT_EQ(storage->Stored().schemaVersion, 1);
  }
}

TEST_F(ControlSettingsServiceTest, LoadingRepairsRevisionsAndKeepsTheWinningDuplicateSortedOnPersist) {
  // A negative revision becomes 0, and the acknowledgement is limited to the revision: 3 becomes 0
  // in the first row and 9 becomes 7 in the second. A negative acknowledgement is set to the
  // revision, so -1 becomes 7, while a valid 3 stays.
  const struct {
    std::int64_t revision, ack, expectRevision, expectAck;
  } cases[] = {{-5, 3, 0, 0}, {7, 9, 7, 7}, {7, -1, 7, 7}, {7, 3, 7, 3}};
  for (const auto& c : cases) {
    game::ControlSettingsEnvelope e;
    e.legacyImportDone = true;
    e.revision = c.revision;
    e.ackRevision = c.ack;
    // The two scheme records share origin and stamp, so the greater change id "b" wins and the
    // scheme reads 4. The unknown key at the end is dropped on loading.
    e.records = {Deliberate("scheme", kNow, "b", 4), Deliberate("scheme", kNow, "a", 3),
                 Deliberate("sensitivity", kNow, "s", 2), Deliberate("layout:8", kNow, "l8", 0),
                 Deliberate("layout:10", kNow, "l10", 0), Deliberate("autoRotateIdle", kNow, "i", 1),
                 Deliberate("autoRotate", kNow, "r", 0), Deliberate("nonsense", kNow, "n", 0)};
    // Turns the two layout records into resets, which is how a layout without positions is stored.
    e.records[3].reset = e.records[4].reset = true;
    storage->envelope = engine::JsonRecords::ToJson(e);
    ControlSettingsService& s = Start();
    EXPECT_EQ(s.Revision(), c.expectRevision);
    EXPECT_EQ(s.AcknowledgedRevision(), c.expectAck);
    EXPECT_EQ(s.GetPreferredScheme(0), 4);
  }
  service->RepairMirrors();
  // Loading repairs the state, and this commit, a real change from 2 to 5, makes the service write
  // the whole of it, so the stored order and the removed duplicates can be checked.
  ASSERT_TRUE(service->CommitSensitivity(5));
  std::vector<std::string> keys;
  for (const SettingRecord& r : storage->Stored().records) keys.push_back(r.key);
  // Keys are ordered as text, not by layout number: "layout:10" comes before "layout:8" because
  // the character 1 is less than 8.
  EXPECT_EQ(keys, (std::vector<std::string>{"autoRotate", "autoRotateIdle", "layout:10", "layout:8", "scheme",
                                            "sensitivity"}));
}

TEST_F(ControlSettingsServiceTest, CommitsStoreDeliberateRecordsOnlyForChanges) {
  ControlSettingsService& s = Start();
  EXPECT_TRUE(s.CommitScheme(8));
  EXPECT_FALSE(s.CommitScheme(8));
  EXPECT_EQ(storage->ints.at("CONTROL_SCHEME"), 8);
  // The value is clamped before it is compared and stored, so 99 is kept as 15 and a later commit
  // of 15 is no change.
  EXPECT_TRUE(s.CommitSensitivity(99));
  EXPECT_EQ(s.GetRecordCopy("sensitivity")->value, 15);
  EXPECT_FALSE(s.CommitSensitivity(15));
  EXPECT_EQ(storage->ints.at("CAMERA_SENSITIVITY"), 15);
  const auto scheme = s.GetRecordCopy("scheme");
  EXPECT_EQ(scheme->origin, SettingOrigin::Deliberate);
  EXPECT_EQ(scheme->changeId, "id1");
  EXPECT_EQ(scheme->modifiedMs, kNow);
  // Four commits were made, but the two that repeated the current value raised nothing.
  EXPECT_EQ(s.Revision(), 2);
  EXPECT_EQ(storage->Stored().revision, 2);
}

TEST_F(ControlSettingsServiceTest, TheFirstCombatRotationChoiceFreezesTheIdleOne) {
  rt.CreateObject("RemoteConfigManager").AddComponent<game::RemoteConfigManager>();
  auto& remote = game::RemoteConfigManager::Instance();
  // Marks the remote settings as ready, so that the applied value below is used as the default. It
  // is given as text and read as a bool.
  remote.initialized = true;
  platform::RemoteConfig::StandIn().SetApplied("SETTINGS__AUTO_ROTATE_CAMERA_WHEN_IDLE_DEFAULT", std::string("false"));
  ControlSettingsService& s = Start();
  EXPECT_FALSE(s.GetAutoRotateIdle());
  EXPECT_FALSE(s.HasAutoRotateIdleChoice());
  // No idle choice exists yet, so this one call stores two records: the idle setting at the value
  // in effect, 0, and the combat choice 1. That is why the revision is 2 afterwards. Without the
  // first record, the idle setting could move along with the combat one.
  EXPECT_TRUE(s.CommitAutoRotateCombat(true));
  EXPECT_EQ(s.GetRecordCopy("autoRotateIdle")->value, 0);
  EXPECT_EQ(s.GetRecordCopy("autoRotate")->value, 1);
  EXPECT_EQ(s.Revision(), 2);
  EXPECT_FALSE(s.CommitAutoRotateCombat(true));
  // The frozen idle value is an ordinary record, so a choice of the player's own still replaces
  // it.
  EXPECT_TRUE(s.CommitAutoRotateIdle(true));
  EXPECT_FALSE(s.CommitAutoRotateIdle(true));
  EXPECT_TRUE(s.HasAutoRotateCombatChoice());
  // Not a bool: the remote read keeps its default, true.
  platform::RemoteConfig::StandIn().SetApplied("SETTINGS__AUTO_ROTATE_CAMERA_IN_COMBAT_DEFAULT", std::string("maybe"));
  EXPECT_TRUE(game::ControlSettingsDefaults::EffectiveDefaultAutoRotateCombat());
}

TEST_F(ControlSettingsServiceTest, StampsIncreaseWithinAMillisecondAndFollowTheClockBackOnlyPastADay) {
  ControlSettingsService& s = Start();
  // Each step changes another record, so only the device's last stamp counts.
  const struct {
    std::int64_t clockMs;
    std::int64_t expected;
  } steps[] = {
      {kNow, kNow},                            // first commit: the clock
      {kNow, kNow + 1},                        // same millisecond: one more
      {kNow - 2 * kHour, kNow + 2},            // clock set back two hours: still increasing
      {kNow - 48 * kHour, kNow - 48 * kHour},  // set back two days: the clock again
      {1000, kNow + 3},                        // clock not set: after the last stamp remembered
  };
  int scheme = 0;
  for (const auto& step : steps) {
    clock->now = step.clockMs;
    // The scheme number grows with each step, so each commit creates a new record and none has an
    // older stamp of its own to exceed.
    ASSERT_TRUE(s.CommitLayout(++scheme, {{"a", 0, 1, 1}}));
    EXPECT_EQ(s.GetRecordCopy(ControlSettingsMerge::LayoutKey(scheme))->modifiedMs, step.expected) << step.clockMs;
  }
}

TEST_F(ControlSettingsServiceTest, AChangeOutranksTheFutureStampedChangeItReplaces) {
  ControlSettingsService& s = Start();
  const std::vector<SettingRecord> ahead = {Deliberate("scheme", kNow + kHour, "remote", 3)};
  s.ReconcileIncoming(&ahead, std::nullopt);
  ASSERT_TRUE(s.CommitScheme(4));
  // The clock says kNow, but a stamp of kNow would lose to the record being replaced, and the next
  // merge with the other device would bring scheme 3 back. The new stamp is therefore one more
  // than the replaced one.
  EXPECT_EQ(s.GetRecordCopy("scheme")->modifiedMs, kNow + kHour + 1);
}

TEST_F(ControlSettingsServiceTest, LayoutCommitsResetsAndTheLayoutEvent) {
  ControlSettingsService& s = Start();
  std::vector<int> raised;
  s.LayoutChanged.Add([&](const std::int32_t& scheme) { raised.push_back(scheme); });
  // A listener that throws between two that work. The failure is logged, and the last listener
  // still gets the event.
  s.LayoutChanged.Add([](const std::int32_t&) { throw std::runtime_error("boom"); });
  s.LayoutChanged.Add([&](const std::int32_t& scheme) { raised.push_back(-scheme); });
  EXPECT_FALSE(s.CommitLayout(3, {}));  // never customised
  // Layout numbers end at 255, so 300 is refused before anything is stored, as is 256 in the reset
  // below.
  EXPECT_FALSE(s.CommitLayout(300, {{"a", 0, 1, 1}}));
  EXPECT_TRUE(s.CommitLayout(3, {{"b", 0, 1, 1}, {"a", 1, 2, 2}}));
  EXPECT_FALSE(s.CommitLayout(3, {{"a", 1, 2, 2}, {"b", 0, 1, 1}}));  // same after sorting
  EXPECT_TRUE(s.CommitLayout(3, {{"", 0, 1, 1}}));  // nothing valid: a reset
  EXPECT_FALSE(s.GetCustomPositions(3));
  EXPECT_FALSE(s.ResetLayout(3));
  EXPECT_TRUE(s.ResetLayout(4));  // never customised: a reset record all the same
  EXPECT_FALSE(s.ResetLayout(256));
  // Three calls changed something: the commit for layout 3, its reset through a list without valid
  // entries, and the reset of layout 4. Each raised the event once, which also gives the three
  // warnings of the failing listener.
  EXPECT_EQ(s.LayoutRevision(), 3);
  EXPECT_EQ(raised, (std::vector<int>{3, -3, 3, -3, 4, -4}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "ControlSettings: layout listener failed: boom"));
}

TEST_F(ControlSettingsServiceTest, FailedPersistsAndRejectedChangeIdsKeepTheMemoryState) {
  ControlSettingsService& s = Start();
  // Set after the start, so that the first envelope is already stored and only the commit meets
  // the failure.
  storage->failSaves = true;
  // The commit reports success although nothing was written, because its result tells whether the
  // setting changed in memory.
  EXPECT_TRUE(s.CommitScheme(3));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "ControlSettings: persisting settings failed: disk full"));
  EXPECT_EQ(s.GetPreferredScheme(0), 3);
  storage->failSaves = false;
  // Each persist writes the whole state, so this save also makes up for the one that failed.
  EXPECT_TRUE(s.CommitScheme(4));
  EXPECT_EQ(storage->Stored().records.size(), 1u);

  // A second service on the same storage, with ids one character over the limit. Its records fail
  // sanitizing, so the commit is refused and the loaded scheme 4 stays.
  ControlSettingsService bad(storage, clock, [] { return std::string(65, 'x'); });
  EXPECT_FALSE(bad.CommitScheme(5));
  EXPECT_EQ(bad.GetPreferredScheme(0), 4);
}

// ---- Cloud side ----

TEST_F(ControlSettingsServiceTest, ASessionWithACommitAsksForAnUploadThatTheAcknowledgementSettles) {
  ControlSettingsService& s = Start();
  std::vector<std::string> reasons;
  s.UploadRequested.Add([&](const std::string& reason) { reasons.push_back(reason); });
  std::int64_t revision = -2;
  // With no records there is no section to send, and the revision is set to 0 all the same.
  EXPECT_FALSE(s.ExportSection(revision));
  EXPECT_EQ(revision, 0);
  // Ending a session without a commit asks for nothing, so the reason given here is missing from
  // the list checked below.
  EXPECT_FALSE(s.FinishSession("SETTINGS_BACK"));
  ASSERT_TRUE(s.CommitScheme(8));
  EXPECT_FALSE(s.HasPendingUpload());  // a commit alone uploads nothing
  EXPECT_TRUE(s.FinishSession("CONTROLS_CLOSED"));
  EXPECT_EQ(reasons, std::vector<std::string>{"CONTROLS_CLOSED"});
  EXPECT_TRUE(s.HasPendingUpload());
  const auto section = s.ExportSection(revision);
  ASSERT_TRUE(section);
  EXPECT_EQ(revision, 1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(section->rfind(R"({"schemaVersion":1,"records":[{"key":"scheme","origin":2,)", 0), 0u);
  // The acknowledgement gets the revision that the export returned, since that is the state that
  // was uploaded.
  s.AcknowledgeUpload(revision);
  EXPECT_FALSE(s.HasPendingUpload());
  EXPECT_EQ(s.AcknowledgedRevision(), 1);
  s.AcknowledgeUpload(9);  // never above the revision
  EXPECT_EQ(s.AcknowledgedRevision(), 1);

  // An unacknowledged revision is queued at the next start.
  ASSERT_TRUE(s.CommitScheme(3));
  EXPECT_FALSE(s.HasPendingUpload());
  // Loading finds revision 2 above acknowledgement 1 and queues the upload by itself. The new
  // start destroys the service behind s, which must not be used after this.
  EXPECT_TRUE(Start().HasPendingUpload());
}

TEST_F(ControlSettingsServiceTest, ARollBackLowersTheAcknowledgementAndQueuesTheCurrentState) {
  ControlSettingsService& s = Start();
  // Each value differs from the one before, so each commit is a change and the revision ends at 7.
  for (int i = 1; i <= 7; ++i) ASSERT_TRUE(s.CommitSensitivity(i));
  s.AcknowledgeUpload(5);
  // Two revisions are not acknowledged, but no session was finished, so nothing is queued yet.
  EXPECT_FALSE(s.HasPendingUpload());
  // The cloud copy is at revision 6, above the acknowledged 5, so nothing acknowledged was lost
  // and the call has no effect. Revision 3 below is a real loss: it lowers the acknowledgement and
  // queues an upload. A negative revision counts as 0.
  s.NoteCloudRollback(6);
  EXPECT_EQ(s.AcknowledgedRevision(), 5);
  EXPECT_FALSE(s.HasPendingUpload());
  s.NoteCloudRollback(3);
  EXPECT_EQ(s.AcknowledgedRevision(), 3);
  EXPECT_TRUE(s.HasPendingUpload());
  s.NoteCloudRollback(-4);
  EXPECT_EQ(s.AcknowledgedRevision(), 0);
  EXPECT_EQ(storage->Stored().ackRevision, 0);
}

TEST_F(ControlSettingsServiceTest, ANewerRemoteChangeMergesOnceAndAnnouncesItself) {
  ControlSettingsService& s = Start();
  ASSERT_TRUE(s.CommitScheme(2));
  std::vector<ControlSettingsService::ReconcileResult> seen;
  s.ChangedExternally.Add([&](const ControlSettingsService::ReconcileResult& r) { seen.push_back(r); });
  s.ChangedExternally.Add([](const ControlSettingsService::ReconcileResult&) { throw std::runtime_error("x"); });
  std::vector<SettingRecord> incoming = {Deliberate("scheme", kNow + 10, "remote", 8),
                                         Deliberate("autoRotate", kNow + 10, "rot", 0),
                                         Deliberate("layout:8", kNow + 10, "lay", 0)};
  incoming[2].positions = {SettingPosition("MovementPosition", 0, 10, 20)};
  const auto first = s.ReconcileIncoming(&incoming, std::nullopt);
  EXPECT_TRUE(first.changed);
  EXPECT_TRUE(first.schemeChanged);
  EXPECT_FALSE(first.sensitivityChanged);
  EXPECT_TRUE(first.autoRotateCombatChanged);
  EXPECT_TRUE(first.autoRotateIdleChanged);  // no idle record: it follows
  EXPECT_EQ(first.layoutSchemes, std::vector<std::int32_t>{8});
  // One commit and one merge make revision 2: a batch raises the revision once, however many of
  // its records win.
  EXPECT_EQ(s.Revision(), 2);
  EXPECT_TRUE(s.HasPendingUpload());
  EXPECT_EQ(s.LayoutRevision(), 1);
  EXPECT_EQ(storage->ints.at("CONTROL_SCHEME"), 8);
  // The incoming stamp is taken over as the last issued one, so the next local change is stamped
  // later even while this device's clock is 10 ms behind.
  EXPECT_EQ(s.LastIssuedMs(), kNow + 10);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "ControlSettings: change listener failed: x"));

  // The same records tie with the stored ones, so there is no event, no new revision and no second
  // announcement.
  const auto again = s.ReconcileIncoming(&incoming, std::nullopt);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(s.Revision(), 2);

  // Legacy records never replace Deliberate ones; equal legacy imports are no change.
  const std::vector<SettingRecord> legacy = {ControlSettingsMerge::MakeLegacy("scheme", 1)};
  EXPECT_FALSE(s.ReconcileIncoming(&legacy, std::nullopt).changed);
}

TEST_F(ControlSettingsServiceTest, StampsFarAheadWinButAreNotAdopted) {
  ControlSettingsService& s = Start();
  const std::vector<SettingRecord> ahead = {Deliberate("sensitivity", kNow + 48 * kHour, "far", 9)};
  const int savesBefore = storage->saves;
  EXPECT_TRUE(s.ReconcileIncoming(&ahead, std::nullopt).sensitivityChanged);
  EXPECT_EQ(s.GetSensitivity(), 9);
  // The record wins by its stamp and its value is used, but a stamp two days ahead is not taken
  // over. Otherwise one wrong clock would push the later stamps of this device into the future
  // too.
  EXPECT_EQ(s.LastIssuedMs(), 0);
  EXPECT_EQ(storage->saves, savesBefore + 1);
}

TEST_F(ControlSettingsServiceTest, ANewerSchemaSectionIsKeptCanonicallyAndPassedOnInsteadOfTheRecords) {
  ControlSettingsService& s = Start();
  ASSERT_TRUE(s.CommitScheme(3));
  ASSERT_TRUE(s.FinishSession("SETTINGS_BACK"));
  const auto kept = s.ReconcileIncoming(nullptr, std::string(R"({ "schemaVersion" : 2, "x" : [1, 2] })"));
  EXPECT_FALSE(kept.changed);
  EXPECT_TRUE(s.HasUnsupportedContent());
  // The finished session had queued an upload. Keeping a section of a newer schema withdraws it.
  EXPECT_FALSE(s.HasPendingUpload());
  std::int64_t revision = 0;
  EXPECT_EQ(s.ExportSection(revision), std::string(R"({"schemaVersion":2,"x":[1,2]})"));
  // The revision -1 says that none of this device's own records were sent; the kept section went
  // out in their place.
  EXPECT_EQ(revision, -1);
  // Known again, or not one complete object: nothing is added.
  const char* others[] = {R"({"schemaVersion":2,"x":[1,2]})", R"({"schemaVersion":3,"x":[}]})",
                          R"({"schemaVersion":3} {"a":1})", R"({"schemaVersion":1})"};
  for (const char* raw : others) s.ReconcileIncoming(nullptr, std::string(raw));
  EXPECT_EQ(s.UnsupportedSections().size(), 1u);
  // The three warnings match the three refused texts: one with brackets that do not match, one
  // with a second object after the first, and one whose schema is not newer.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
  // The stored copy holds the canonical text and survives a restart.
  EXPECT_EQ(Start().UnsupportedSections(), std::vector<std::string>{R"({"schemaVersion":2,"x":[1,2]})"});
}

TEST_F(ControlSettingsServiceTest, AdditionalSectionsGoGreatestFirstWhileTheyFit) {
  game::ControlSettingsEnvelope e;
  e.legacyImportDone = true;
  const std::string big = R"({"schemaVersion":2,"a":")" + std::string(100, 'a') + R"("})";
  e.unsupportedSections = {R"({"schemaVersion":2,"b":1})", big, R"({"schemaVersion":4})", R"({"schemaVersion":3})"};
  // A stored section that is not one object is dropped on loading.
  e.unsupportedSections.push_back(R"({"schemaVersion":5,)");
  storage->envelope = engine::JsonRecords::ToJson(e);
  ControlSettingsService& s = Start();
  ASSERT_EQ(s.UnsupportedSections().size(), 4u);
  std::int64_t revision = 0;
  // The greatest schema version is the main section. The other three are left for the additional
  // ones.
  EXPECT_EQ(s.ExportSection(revision), std::string(R"({"schemaVersion":4})"));
  const std::int64_t small = 19 + 1, bPart = 25 + 1;  // sizes plus one each
  // The budget is 20 + 26 = 46. Version 3 takes 20 and leaves 26; the big section needs 126 + 1
  // and is passed over; the one with "b" takes exactly the remaining 26. A section that does not
  // fit does not end the selection.
  EXPECT_EQ(s.ExportAdditionalUnsupportedSections(small + bPart),
            (std::vector<std::string>{R"({"schemaVersion":3})", R"({"schemaVersion":2,"b":1})"}));
  EXPECT_EQ(s.ExportAdditionalUnsupportedSections(1000).size(), 3u);
  // A budget of 19 holds the text of the smallest section but not the one byte counted on top of
  // it.
  EXPECT_TRUE(s.ExportAdditionalUnsupportedSections(small - 1).empty());
}

}  // namespace
