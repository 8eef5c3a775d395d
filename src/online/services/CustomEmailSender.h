#pragma once
// Bug reports and feedback by e-mail. So far a stand-in that records what it was asked to send:
// the mail pipeline, its attachments and the log export join it with the support services.
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "foundation/Singleton.h"

namespace game {

class CustomEmailSender : public Singleton<CustomEmailSender> {
 public:
  struct Report {
    bool automatic = false;
    std::string feedbackText;
    bool sendGameSaves = false;
    std::optional<std::string> contactEmail;
    bool requireErrorLogForAutomaticReport = false;
  };

  std::vector<Report> sentReports;
  int removeOldRecordsCount = 0;

  // Trims the in-game log viewer's stored records.
  void RemoveOldRecords() { ++removeOldRecordsCount; }
  // The report routine, not started; the caller runs it on the scheduler.
  // It may outlive the sender's scene: the record goes to whichever sender is registered then.
  static engine::Routine SendBugReportCoroutine(bool automatic, std::string feedbackText, bool sendGameSaves,
                                         std::optional<std::string> contactEmail,
                                         bool requireErrorLogForAutomaticReport) {
    co_await engine::NextFrame{};
    if (!IsInstanceSet()) co_return;
    Instance().sentReports.push_back({automatic, std::move(feedbackText), sendGameSaves, std::move(contactEmail),
                           requireErrorLogForAutomaticReport});
  }
};

}  // namespace game
