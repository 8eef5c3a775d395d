// The log viewer's records, capture filter, error event, exports and trimming.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "online/services/LogViewer.h"
#include "online/services/tests/ServicesTestRuntime.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace {

using game::LogType;
using game::LogViewer;

// Test bench that feeds one viewer and counts its error events. The runtime is declared first
// because members are built in order and destroyed in reverse, so the viewer's scene exists before
// the component and outlives the other members. Add only queues a message; nothing reaches the
// lists or counters until Flush or a frame step. The subscribed lambda holds this, so a Viewer
// must stay where it was built and not be copied or moved.
struct Viewer {
  services_testing::FreshRuntime fresh;
  LogViewer& viewer = fresh.rt.CreateObject("Reporter").AddComponent<LogViewer>();
  int errorEvents = 0;
  Viewer() { viewer.OnErrorHappened.Add([this](LogViewer*) { ++errorEvents; }); }
  void Add(LogType type, const std::string& message, const std::string& trace = {}) {
    viewer.Enqueue(type, message, trace);
  }
};

constexpr const char* kByteWarning = "Using BYTE PARAMETERS is obsolete, use SByte parameters instead";
const std::string kBatchError = "Error sending batch: Unable to complete SSL connection";

// The worker is joined before the main thread logs, which fixes the order as Warning, Log, Error.
// Without the join the index checks below would depend on thread timing.
TEST(LogViewer, MessagesLoggedOnAnyThreadAreStoredOnceAFrameWithTheirKinds) {
  Viewer v;
  std::thread worker([] { engine::Log::Warning("from the save writer"); });
  worker.join();
  engine::Log::Info("on the main thread");
  engine::Log::Error("broken");
  EXPECT_TRUE(v.viewer.logs.empty()) << "stored only when the frame runs";
  v.fresh.rt.Step(0.02f);
  // An ASSERT, since the lines below index the list and must not run on a shorter one.
  ASSERT_EQ(v.viewer.logs.size(), 3u);
  EXPECT_EQ(v.viewer.logs[0]->logType, LogType::Warning);
  EXPECT_EQ(v.viewer.logs[1]->logType, LogType::Log);
  EXPECT_EQ(v.viewer.logs[2]->logType, LogType::Error);
  EXPECT_EQ(v.errorEvents, 1);
  EXPECT_EQ(v.viewer.numOfLogsError, 1);
  EXPECT_EQ(v.viewer.numOfCollapsedLogsError, 1);
}

// Seven messages go in: five equal errors, one assertion, one warning. All seven are stored, but
// they collapse to three records. The event fires 5 + 1 = 6 times because an assertion counts as
// an error, and the collapsed error counter is 2, one for each distinct text.
TEST(LogViewer, RepetitionsCountInTheCollapsedListAndEveryStoredErrorRaisesTheEvent) {
  Viewer v;
  for (int i = 0; i < 5; ++i) v.Add(LogType::Error, "Null reference", "at Hero.Update");
  v.Add(LogType::Assert, "assertion", "at Check");
  v.Add(LogType::Warning, "careful");
  v.viewer.Flush();
  EXPECT_EQ(v.viewer.logs.size(), 7u);
  ASSERT_EQ(v.viewer.collapsedLogs.size(), 3u);
  EXPECT_EQ(v.viewer.collapsedLogs[0]->count, 5);
  EXPECT_EQ(v.errorEvents, 6);
  EXPECT_EQ(v.viewer.numOfLogsError, 6);
  EXPECT_EQ(v.viewer.numOfCollapsedLogsError, 2);
  EXPECT_EQ(v.viewer.numOfLogsWarning, 1);
  // Collapsed records are exported in first-seen order with their counts and without stack traces.
  EXPECT_EQ(v.viewer.GetCollapsedLogsString(2000),
            "[] Error\tNull reference\tcount: 5\n[] Assert\tassertion\tcount: 1\n[] Warning\tcareful\tcount: 1\n");
  // The assertion raised the event and the error counter, yet it has no entry here: the error
  // export lists only the error, once, with its count of 5.
  EXPECT_EQ(v.viewer.GetErrorLogsString(),
            "\nERROR nr.1\n---------------------------\nNull reference\nCount:5\n\nStacktrace: \nat Hero.Update");
}

// Five messages are queued and two survive. A dropped message must leave no trace at all: no
// record, no counter change and no event, which is why the single event below belongs to the kept
// exception.
TEST(LogViewer, KnownHarmlessMessagesAreNeverRecorded) {
  Viewer v;
  v.Add(LogType::Warning, kByteWarning);
  // With an empty message the stack trace is examined instead, and letter case does not matter.
  v.Add(LogType::Warning, "", "byte ARRAY is obsolete, use sbyte array instead");
  v.Add(LogType::Error, kBatchError, std::string("at ") + std::string(LogViewer::ADMOB_POST_REQUEST_FRAME));
  v.Add(LogType::Exception, kBatchError, "at Somewhere.Else");  // not the ad client's routine: kept
  v.Add(LogType::Log, kByteWarning);                            // not a warning: kept
  v.viewer.Flush();
  ASSERT_EQ(v.viewer.logs.size(), 2u);
  EXPECT_EQ(v.viewer.logs[0]->logType, LogType::Exception);
  EXPECT_EQ(v.viewer.logs[1]->logType, LogType::Log);
  EXPECT_EQ(v.errorEvents, 1);
  EXPECT_EQ(v.viewer.numOfLogsWarning, 0);
}

TEST(LogViewer, TheHarmlessMessageTestsTable) {
  const std::string frame = "at " + std::string(LogViewer::ADMOB_POST_REQUEST_FRAME);
  struct Case {
    LogType kind;
    std::string message, trace;
    bool byteWarning, batchError;
  };
  // A byte warning needs the Warning kind and the known text in the message, or in the trace when
  // the message is empty. A batch error needs the Error or Exception kind, the ad client's frame
  // in the trace and one of the known causes: an SSL failure or an unresolved host matches, a
  // timeout does not.
  const Case cases[] = {
      {LogType::Warning, kByteWarning, "", true, false},
      {LogType::Error, kByteWarning, "", false, false},
      {LogType::Warning, "other", "Byte array is obsolete, use SByte array instead", false, false},  // message wins
      {LogType::Warning, "", "Byte array is obsolete, use SByte array instead", true, false},
      {LogType::Error, kBatchError, frame, false, true},
      {LogType::Exception, "ERROR SENDING BATCH: cannot resolve destination host", frame, false, true},
      {LogType::Error, "Error sending batch: timeout", frame, false, false},
      {LogType::Error, kBatchError, "", false, false},
      {LogType::Warning, kBatchError, frame, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message + " | " + c.trace);
    EXPECT_EQ(LogViewer::IsIgnoredAndroidByteSByteWarning(c.kind, c.message, c.trace), c.byteWarning);
    EXPECT_EQ(LogViewer::IsIgnoredAdMobBatchPostNetworkError(c.kind, c.message, c.trace), c.batchError);
    game::LogRecord record{c.message, c.trace, c.kind, 1, {}};
    // The combined test must agree with the two single ones: a record is forbidden as soon as
    // either of them matches.
    EXPECT_EQ(LogViewer::ContainsForbiddenLog(&record), c.byteWarning || c.batchError);
  }
  // A null record is answered with false and not dereferenced, which matters because the lists can
  // hold empty slots.
  EXPECT_FALSE(LogViewer::ContainsForbiddenLog(nullptr));
}

// Warnings, errors and exceptions carry their trace in each of these exports and plain messages
// never do. Only the assertion varies: its trace appears when the second argument is true or when
// the debug logging preference is on.
TEST(LogViewer, TheFullExportWritesStackTracesByKindAutomaticReportAndDebugLogging) {
  Viewer v;
  v.Add(LogType::Log, "hello", "at Log");
  v.Add(LogType::Warning, "careful", "at Warn");
  v.Add(LogType::Assert, "assert", "at Assert");
  v.Add(LogType::Error, "bad", "at Error");
  v.Add(LogType::Exception, "thrown", "at Throw");
  v.viewer.Flush();
  const std::string manual =
      "[] Log\thello\n"
      "[] Warning\tcareful\nat Warn\n\n"
      "[] Assert\tassert\n"
      "[] Error\tbad\nat Error\n\n"
      "[] Exception\tthrown\nat Throw\n\n";
  const std::string detailed =
      "[] Log\thello\n"
      "[] Warning\tcareful\nat Warn\n\n"
      "[] Assert\tassert\nat Assert\n\n"
      "[] Error\tbad\nat Error\n\n"
      "[] Exception\tthrown\nat Throw\n\n";
  EXPECT_EQ(v.viewer.GetFullLogsString(2000, false), manual);
  EXPECT_EQ(v.viewer.GetFullLogsString(2000, true), detailed);
  // Saved only after the first two exports, because the manual form is expected while the
  // preference is off. The records stay the same, so the changed text shows that the preference is
  // read at export time.
  game::GamePrefs::SaveBool(game::GamePrefKey::DEBUG_LOGGING, true);
  EXPECT_EQ(v.viewer.GetFullLogsString(2000, false), detailed);
  // With a limit of 2 out of five records the export keeps the last two, still oldest first.
  EXPECT_EQ(v.viewer.GetFullLogsString(2, false), "[] Error\tbad\nat Error\n\n[] Exception\tthrown\nat Throw\n\n");
}

// Of 2500 records with a limit of 2000, the window starts at index 500. Plain messages take
// exactly one line each, so counting line breaks counts the exported records.
TEST(LogViewer, ExportsCoverOnlyTheNewestRecordsAndSkipAbsentOnes) {
  Viewer v;
  for (int i = 0; i < 2500; ++i) v.Add(LogType::Log, "m" + std::to_string(i));
  v.viewer.Flush();
  const std::string full = v.viewer.GetFullLogsString(2000, false);
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(full.rfind("[] Log\tm500\n", 0), 0u);
  EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), 2000);
  // Index 600 lies inside the window of 500 to 2499. The empty slot still uses up its place: the
  // window is not widened to m499, and 1999 lines remain.
  v.viewer.logs[600].reset();
  v.viewer.collapsedLogs[2499].reset();
  const std::string withGap = v.viewer.GetFullLogsString(2000, false);
  EXPECT_EQ(std::count(withGap.begin(), withGap.end(), '\n'), 1999);
  EXPECT_EQ(withGap.find("\tm600\n"), std::string::npos);
  const std::string collapsed = v.viewer.GetCollapsedLogsString(2000);
  EXPECT_EQ(collapsed.rfind("[] Log\tm500\tcount: 1\n", 0), 0u);
  EXPECT_EQ(collapsed.find("m2499"), std::string::npos);
}

// The last error is looked up among the collapsed records, which keep first-seen order. The
// repeated "first" only raises the count of its existing record, so "second" stays the last
// distinct error although it was not logged last.
TEST(LogViewer, TheNewestDistinctErrorKeepsItsFirstSeenPlace) {
  Viewer v;
  EXPECT_EQ(v.viewer.GetLastErrorMessage(), std::nullopt);
  v.Add(LogType::Warning, "only a warning");
  v.viewer.Flush();
  EXPECT_EQ(v.viewer.GetLastErrorMessage(), std::nullopt);
  EXPECT_EQ(v.viewer.GetErrorLogsString(), "");
  v.Add(LogType::Error, "first");
  v.Add(LogType::Exception, "second");
  v.Add(LogType::Error, "first");
  v.viewer.Flush();
  EXPECT_EQ(v.viewer.GetLastErrorMessage(), std::optional<std::string>("second"));
}

// One warning and 2000 messages make 2001 records, the most that trimming leaves alone. One more
// makes 2002, so exactly the oldest goes, from the full and the collapsed list alike.
TEST(LogViewer, TrimmingKeepsTheNewestTwoThousandAndOneRecordsAndLowersTheCounters) {
  Viewer v;
  v.Add(LogType::Warning, "oldest");
  for (int i = 0; i < 2000; ++i) v.Add(LogType::Log, "m" + std::to_string(i));
  v.viewer.Flush();
  engine::LogCapture log;
  v.viewer.RemoveOldRecords();  // 2001 records: untouched
  EXPECT_EQ(v.viewer.logs.size(), 2001u);
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 0);
  v.Add(LogType::Log, "newest");
  v.viewer.Flush();
  // Taken before trimming. The removed record is a warning, so the warning counter must fall to 0
  // while the counter of plain messages must not move.
  const int messages = v.viewer.numOfLogs;
  v.viewer.RemoveOldRecords();
  ASSERT_EQ(v.viewer.logs.size(), 2001u);
  EXPECT_EQ(v.viewer.logs.front()->condition, "m0");
  EXPECT_EQ(v.viewer.numOfLogsWarning, 0);
  EXPECT_EQ(v.viewer.numOfLogs, messages);
  EXPECT_EQ(v.viewer.collapsedLogs.size(), 2001u);
  EXPECT_EQ(v.viewer.numOfCollapsedLogsWarning, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Removed old records from the log"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Removed old records from collapsed log"));
  // A trimmed collapsed record seen again starts anew.
  v.Add(LogType::Warning, "oldest");
  // If trimming had left the old record reachable by its text, this repeat would raise that
  // record's count and no new record would stand at the back.
  v.viewer.Flush();
  EXPECT_EQ(v.viewer.collapsedLogs.back()->condition, "oldest");
  EXPECT_EQ(v.viewer.collapsedLogs.back()->count, 1);
}

// Reaching the bound exactly trims nothing. The next record passes it, and Flush itself then cuts
// the list down to the persisted number plus one, without a call to RemoveOldRecords. The newest
// record must survive the cut.
TEST(LogViewer, ALongRunWithoutGameStartsIsTrimmedOnceItPassesTheViewersOwnBound) {
  Viewer v;
  for (int i = 0; i < LogViewer::MAX_RECORDS_IN_MEMORY; ++i) v.Add(LogType::Log, "m" + std::to_string(i));
  v.viewer.Flush();
  EXPECT_EQ(v.viewer.logs.size(), static_cast<std::size_t>(LogViewer::MAX_RECORDS_IN_MEMORY));
  v.Add(LogType::Log, "one more");
  v.viewer.Flush();
  EXPECT_EQ(v.viewer.logs.size(), static_cast<std::size_t>(LogViewer::NUMBER_OF_LOGS_TO_PERSIST + 1));
  EXPECT_EQ(v.viewer.logs.back()->condition, "one more");
}

}  // namespace
