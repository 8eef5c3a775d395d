// The control settings inside the shared record's JSON: the scanner and its statuses, splicing
// within the budgets, the carried sections of a newer schema, and the round trip through the
// shared record of two devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "session/SharedData_1.h"
#include "session/tests/SaveTestWorld.h"
#include "ui/framework/ControlSettingsJson.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/ControlSettingsSharedData.h"

namespace {

using game::ControlSettingsJson;
using game::ControlSettingsService;
using game::ControlSettingsSharedData;
using Status = ControlSettingsJson::ExtractStatus;

// A complete valid record, so a test that uses it fails only because of the text around it.
const char* kRecord =
    R"({"key":"scheme","origin":2,"modifiedMs":1767225600000,"changeId":"abc","value":8,"reset":false,"positions":[]})";

// Tells whether the whole text is one JSON object, by the strict parser and not by the scanner
// under test. Other exceptions than a JSON error pass through and fail the test.
bool IsJson(const std::string& text) {
  try {
    engine::JsonRecords::ParseObject(text);
    return true;
  } catch (const engine::JsonException&) {
    return false;
  }
}

TEST(ControlSettingsJson, ExtractionStatuses) {
  // The section has two records, but the second has origin 0 and is dropped by sanitizing, so one
  // is counted and the status stays Ok.
  const std::string ok = std::string(R"({"a":1, "controlSettings": {"schemaVersion":1,"records":[)") + kRecord +
                         R"(,{"key":"scheme","origin":0,"changeId":"z"}]}})";
  // Malformed means that the root text cannot be scanned to its end, even if a good section came
  // first. Invalid means that the member was found but its value is no usable section. In the text
  // with "[}]" three openings meet three closings, so the scanner passes it by depth, and the
  // parser then refuses the section.
  const struct {
    std::string text;
    Status status;
    std::size_t records;
  } cases[] = {
      {"", Status::Missing, 0},
      {"  \n", Status::Missing, 0},
      {R"({"a":1})", Status::Missing, 0},
      {R"({"a":{"controlSettings":{"schemaVersion":1}}})", Status::Missing, 0},  // nested: not a root member
      {R"({"control\u0053ettings":{"schemaVersion":1}})", Status::Missing, 0},  // names are raw text
      {R"({"controlSettings":null})", Status::Null, 0},
      {R"({"controlSettings":{"schemaVersion":1}} {})", Status::Malformed, 0},
      {R"({"controlSettings":{"schemaVersion":1}} x)", Status::Malformed, 0},
      {R"({"a":1,})", Status::Malformed, 0},
      {R"({"a":"unterminated})", Status::Malformed, 0},
      {R"({"controlSettings":{"schemaVersion":1},"controlSettings":null})", Status::Duplicate, 0},
      {R"({"controlSettings":5})", Status::Invalid, 0},
      {R"({"controlSettings":"text"})", Status::Invalid, 0},
      {R"({"controlSettings":[1]})", Status::Invalid, 0},
      {R"({"controlSettings":{"records":[]}})", Status::Invalid, 0},
      {R"({"controlSettings":{"schemaVersion":1,"records":[}]})", Status::Invalid, 0},  // skips, does not parse
      {R"({"controlSettings":{"schemaVersion":2,"more":true}})", Status::Unsupported, 0},
      {R"({"controlSettings":{"schemaVersion":1}})", Status::Ok, 0},
      {ok, Status::Ok, 1},
  };
  for (const auto& c : cases) {
    const auto result = ControlSettingsJson::Extract(c.text);
    EXPECT_EQ(result.status, c.status) << c.text;
    EXPECT_EQ(result.records.size(), c.records) << c.text;
  }
  // The raw text is the section written again without its spaces, so equal sections are equal as
  // strings.
  EXPECT_EQ(ControlSettingsJson::Extract(R"({"controlSettings": { "schemaVersion" : 2 } })").raw,
            R"({"schemaVersion":2})");
}

TEST(ControlSettingsJson, SplicingAddsOneRootMemberOrLeavesTheTextAlone) {
  // The member goes in before the last closing brace. An empty object takes no comma; the next
  // case needs one, and there the white space around the closing brace is replaced.
  EXPECT_EQ(ControlSettingsJson::InsertMember("{}", "m", "1"), "{\n  \"m\": 1\n}");
  EXPECT_EQ(ControlSettingsJson::InsertMember("{\n    \"a\": 1\n}  \n", "m", "[2]"), "{\n    \"a\": 1,\n  \"m\": [2]\n}");
  // A text that does not end with a closing brace, apart from white space, is returned as it is,
  // because there is no place to add a root member.
  const char* unchanged[] = {"{\"a\":1} {\"b\":2", "{\"a\":1} x", "no brace", ""};
  for (const char* text : unchanged) EXPECT_EQ(ControlSettingsJson::InsertMember(text, "m", "1"), text);
  // An empty value would leave a member name with nothing after it, so nothing is inserted. An
  // empty list of sections also adds no member.
  EXPECT_EQ(ControlSettingsJson::InsertMember("{\"a\":1}", "m", ""), "{\"a\":1}");
  EXPECT_EQ(ControlSettingsJson::InsertOpaqueSections("{\"a\":1}", {}), "{\"a\":1}");
  EXPECT_EQ(ControlSettingsJson::InsertOpaqueSections("{\"a\":1}", {"{}", "{\"b\":2}"}),
            "{\"a\":1,\n  \"controlSettingsUnsupported\": [{},{\"b\":2}]\n}");
}

TEST(ControlSettingsJson, TheSectionFitsItsBudgetOrStaysOut) {
  const std::string core = "{\"a\":1}";
  // The frame around the filler takes 8 bytes, 6 before and 2 after, so the section has exactly
  // the size asked for. The longer core below is built in the same way.
  const auto sectionOf = [](std::size_t bytes) { return "{\"p\":\"" + std::string(bytes - 8, 'x') + "\"}"; };
  // With a core of 7 bytes, a section of 262080 bytes goes in and one of 262081 stays out. In the
  // last row the section is small, but the core leaves only 50 bytes of the whole payload, so the
  // total limit applies as well.
  const struct {
    std::size_t sectionBytes;
    std::size_t coreBytes;
    bool written;
  } cases[] = {{262080, 7, true}, {262081, 7, false}, {100, ControlSettingsJson::MaxSharedPayloadBytes - 50, false}};
  for (const auto& c : cases) {
    const std::string section = sectionOf(c.sectionBytes);
    ASSERT_EQ(section.size(), c.sectionBytes);
    const std::string base = c.coreBytes == 7 ? core : "{\"a\":\"" + std::string(c.coreBytes - 8, 'y') + "\"}";
    // The value -1 cannot be a budget, so it would show that the callback was not asked. Starting
    // with written as true means that the function must set false itself when it leaves the
    // section out.
    std::int64_t budgetAsked = -1;
    bool written = true;
    const std::string out = ControlSettingsJson::AppendWithinBudget(
        base, section,
        [&](std::int64_t budget) {
          budgetAsked = budget;
          return std::vector<std::string>{"{\"schemaVersion\":2}"};
        },
        written);
    EXPECT_EQ(written, c.written) << c.sectionBytes;
    if (!c.written) {
      // A section that does not fit is left out whole, and the core record comes back byte for
      // byte.
      EXPECT_EQ(out, base);
      continue;
    }
    EXPECT_EQ(budgetAsked, 0);  // 262016 minus the section's size, never below zero
    EXPECT_TRUE(IsJson(out));
  }
}

TEST(ControlSettingsJson, CarriedSectionsAreStrictCompleteObjectsOfANewerSchema) {
  engine::Runtime rt;
  engine::LogCapture log;
  // The scanner's depth count takes the first element; a strict reading then refuses it.
  const std::string text = R"({"controlSettingsUnsupported":[{"schemaVersion":3,"a":[}], { "schemaVersion" : 2 },)"
                           R"( {"schemaVersion":1}, {"x":1}, {"schemaVersion":4} ]})";
  // Two of the five elements are kept, in their order and without spaces. Schema 1 is not newer
  // and an element without a version cannot be judged, so both are left out.
  EXPECT_EQ(ControlSettingsJson::ExtractOpaqueSections(text),
            (std::vector<std::string>{R"({"schemaVersion":2})", R"({"schemaVersion":4})"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  // Elements after one that cannot be skipped are not read.
  EXPECT_EQ(ControlSettingsJson::ExtractOpaqueSections(R"({"controlSettingsUnsupported":[{"schemaVersion":2}, ,)"
                                                       R"({"schemaVersion":3}]})"),
            std::vector<std::string>{R"({"schemaVersion":2})"});
  // The check takes the text as it stands: one object, from the first character to the last, with
  // a whole number above 1 as its version. A leading space, an extra brace or the version as text
  // "2" is enough to fail.
  const struct {
    const char* raw;
    bool unsupported;
  } cases[] = {{R"({"schemaVersion":2})", true}, {R"({"schemaVersion":1})", false}, {"{}", false},
               {R"({"schemaVersion":"2"})", false}, {R"({"schemaVersion":2}})", false}, {"[2]", false},
               {R"( {"schemaVersion":2})", false}};
  for (const auto& c : cases) EXPECT_EQ(ControlSettingsJson::IsUnsupportedSection(c.raw), c.unsupported) << c.raw;
}

// Two devices sharing one cloud copy of the shared record.
class ControlSettingsSharedRecord : public ::testing::Test {
 protected:
  void SetUp() override { world.AddWallet(); }
  // The revision is an output: it tells which state of the settings the returned text carries, and
  // it is the number to acknowledge once that text has been uploaded.
  std::string Upload(std::int64_t& revision) { return world.data().GetCurrentSharedDataJson(revision); }
  save_test::World world;
  engine::LogCapture log;
};

TEST_F(ControlSettingsSharedRecord, AFreshDeviceUploadsTheCoreRecordForRevisionZero) {
  // Starts with a value no upload returns, so the 0 below must have been written by the call.
  std::int64_t revision = -5;
  const std::string text = Upload(revision);
  EXPECT_EQ(revision, 0);
  // A device without settings records adds no member at all, not even an empty section, and
  // acknowledging revision 0 afterwards changes nothing.
  EXPECT_EQ(text.find("controlSettings"), std::string::npos);
  ControlSettingsService::Instance().AcknowledgeUpload(revision);
  EXPECT_EQ(ControlSettingsService::Instance().AcknowledgedRevision(), 0);
}

TEST_F(ControlSettingsSharedRecord, TheSectionRidesInTheIndentedRecordAndANewerChangeMergesOnce) {
  ControlSettingsService& settings = ControlSettingsService::Instance();
  ASSERT_TRUE(settings.CommitScheme(8));
  ASSERT_TRUE(settings.CommitLayout(8, {{"MovementPosition", 0, 120, 85.5f, 1.25f}}));
  ASSERT_TRUE(settings.FinishSession("SETTINGS_MENU_CLOSE"));
  std::int64_t revision = -1;
  const std::string text = Upload(revision);
  EXPECT_EQ(revision, 2);
  ASSERT_TRUE(IsJson(text));
  // The section follows the other members after a comma and is itself written on one line. The
  // layout record comes first because "layout:8" sorts before "scheme".
  EXPECT_NE(text.find(",\n  \"controlSettings\": {\"schemaVersion\":1,\"records\":[{\"key\":\"layout:8\""),
            std::string::npos);
  EXPECT_LT(text.size(), ControlSettingsJson::MaxSharedPayloadBytes);
  EXPECT_EQ(ControlSettingsJson::Extract(text).records.size(), 2u);
  const auto& requests =
      static_cast<game::RecordingSettingsUploadRequester&>(ControlSettingsService::UploadRequester()).requests;
  EXPECT_EQ(requests, std::vector<std::string>{"SETTINGS_MENU_CLOSE"});

  settings.AcknowledgeUpload(revision);
  EXPECT_FALSE(settings.HasPendingUpload());

  // An incoming copy carrying a newer scheme merges once; applying it again changes nothing.
  std::string remote = text;
  // The stamp is 5 ms after the last one issued here, so this scheme outranks the local one
  // whatever the change ids are.
  const std::string newer = R"({"schemaVersion":1,"records":[{"key":"scheme","origin":2,"modifiedMs":)" +
                            std::to_string(settings.LastIssuedMs() + 5) +
                            R"(,"changeId":"remote","value":3,"reset":false,"positions":[]}]})";
  // The name with its quotes, the colon and the space take 19 characters, so start is the first
  // character of the section. The end is found from the last line break before a closing brace,
  // which works because the section is the last root member.
  const auto start = remote.find("\"controlSettings\": ") + 19;
  const auto end = remote.rfind("\n}");
  remote = remote.substr(0, start) + newer + remote.substr(end);
  int announced = 0;
  settings.ChangedExternally.Add([&](const ControlSettingsService::ReconcileResult& r) {
    ++announced;
    EXPECT_TRUE(r.schemeChanged);
    EXPECT_TRUE(r.layoutSchemes.empty());
  });
  const std::shared_ptr<game::ISharedData> incoming = world.data().LoadSharedDataFromJson(remote);
  ASSERT_TRUE(incoming);
  incoming->MergePrefsFromData();
  EXPECT_EQ(settings.GetPreferredScheme(0), 3);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(settings.HasPendingUpload());
  const std::int64_t merged = settings.Revision();
  // Merging the same copy again, and then through another shared record, reaches the same store.
  // The records tie, so neither call announces anything or raises the revision.
  incoming->MergePrefsFromData();
  game::SharedData_1 mine;
  mine.MergeWithSharedData(incoming.get());
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(settings.Revision(), merged);
  // The layout the other copy did not change stays.
  EXPECT_TRUE(settings.GetCustomPositions(8));
}

TEST(ControlSettingsSharedRecordStored, AMalformedCarriedSectionIsDroppedAndTheUploadStaysValidJson) {
  // A local store whose carried sections were damaged, found by the next start: the good one goes
  // out, canonical.
  session_test::Scratch scratch;
  {
    // This world must be gone before the next one opens the same folder, which is why it has a
    // block of its own.
    save_test::World earlier(scratch.path());
    game::ControlSettingsEnvelope envelope;
    envelope.legacyImportDone = true;
    // The first section passes a depth count but not a strict reading, and the last has text after
    // its object. If that last one were kept, its version 4 would be the greatest and would go out
    // instead of version 2.
    envelope.unsupportedSections = {R"({"schemaVersion":3,"a":[}]})", R"({ "schemaVersion": 2, "b": [1] })",
                                    R"({"schemaVersion":4} trailing)"};
    game::GamePrefs::SaveString(game::GamePrefKey::CONTROL_SETTINGS, engine::JsonRecords::ToJson(envelope));
    // Writes the stored text out before the block ends, so that the second world finds it.
    game::GamePrefs::FlushPendingSave();
  }
  // Captured only from here on, so the two warnings counted below belong to the second start, one
  // for each dropped section.
  engine::LogCapture log;
  save_test::World world(scratch.path());
  world.AddWallet();
  std::int64_t revision = 0;
  const std::string text = world.data().GetCurrentSharedDataJson(revision);
  EXPECT_EQ(revision, -1);
  ASSERT_TRUE(IsJson(text)) << text;
  EXPECT_NE(text.find("\"controlSettings\": {\"schemaVersion\":2,\"b\":[1]}"), std::string::npos);
  // The only section left already goes out as the main one, so there is no array of additional
  // sections.
  EXPECT_EQ(text.find("controlSettingsUnsupported"), std::string::npos);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_FALSE(ControlSettingsService::Instance().HasPendingUpload());
}

TEST_F(ControlSettingsSharedRecord, ADamagedSectionIsIgnoredWithAWarningAndChangesNothing) {
  ControlSettingsService& settings = ControlSettingsService::Instance();
  ASSERT_TRUE(settings.CommitScheme(5));
  // Two faults in one text: the first section has an object where the list of records belongs, and
  // the member occurs twice. The repeated name decides the status, so the warning says Duplicate.
  const std::string text = R"({"controlSettings":{"schemaVersion":1,"records":{"key":"scheme"}},)"
                           R"("controlSettings":{"schemaVersion":1}})";
  const std::shared_ptr<game::ISharedData> incoming = world.data().LoadSharedDataFromJson(text);
  ASSERT_TRUE(incoming);
  // The warning is already there after loading, before any merge. Reconciling then finds no
  // section to apply and reports no change, the same as for a missing record.
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning,
                                    "ControlSettings: ignoring shared settings section. status=Duplicate"));
  EXPECT_FALSE(ControlSettingsSharedData::Reconcile(incoming.get()));
  EXPECT_FALSE(ControlSettingsSharedData::Reconcile(nullptr));
  EXPECT_EQ(settings.GetPreferredScheme(0), 5);
}

// The store is made when the game data starts, before this run writes a save.
TEST(ControlSettingsInstall, AFreshInstallStoresTheEmptyEnvelopeAndAnOlderOneImportsItsScheme) {
  for (const bool withSaves : {false, true}) {
    SCOPED_TRACE(withSaves ? "saves from before" : "fresh");
    session_test::Scratch scratch;
    // The file must exist before the world is built, because the settings store looks for signs of
    // an older install when it starts.
    if (withSaves) session_test::Write(scratch.path() + "/Saves/Hero_1.save", "old");
    save_test::World world(scratch.path());
    // Reads the stored text itself and not the service, to show that the envelope was saved at the
    // start without any commit.
    const std::string stored = game::GamePrefs::LoadString(game::GamePrefKey::CONTROL_SETTINGS);
    const auto scheme = ControlSettingsService::Instance().GetRecordCopy("scheme");
    if (!withSaves) {
      EXPECT_EQ(stored, R"({"schemaVersion":1,"legacyImportDone":true,"lastIssuedMs":0,"revision":0,"ackRevision":0,)"
                        R"("unsupportedSections":[],"records":[]})");
      EXPECT_FALSE(scheme);
      continue;
    }
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->origin, game::SettingOrigin::Legacy);
    // No scheme was ever stored here, so the import uses 2. It is also written to the older entry
    // as a mirror, and the import counts as revision 1.
    EXPECT_EQ(scheme->changeId, "legacy:scheme:2");
    EXPECT_EQ(game::GamePrefs::LoadInt(game::GamePrefKey::CONTROL_SCHEME, 0), 2);
    EXPECT_EQ(ControlSettingsService::Instance().Revision(), 1);
  }
}

}  // namespace
