// The cloud-backup due checks against a fixed clock.
#include <gtest/gtest.h>

#include "app/editor/cloud_backup_due.hpp"

namespace vantrel::editor {
namespace cloud_backup_due_test {

using namespace std::chrono;
using namespace std::chrono_literals;

// Each case pairs a last-backup time with this fixed moment, so the results don't depend on the
// real clock.
const system_clock::time_point now = system_clock::time_point(seconds(1'800'000'000));

struct DueCase {
    std::string name;
    BackupTime last;
    bool due_after_20_hours;
};

class CloudBackupDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(CloudBackupDue, BothChecks) {
    EXPECT_EQ(cloud_backup_due_after_20_hours(GetParam().last, now), GetParam().due_after_20_hours);
    // This check ignores the age: it holds with no backup, a fresh one or one dated in the future.
    EXPECT_TRUE(cloud_backup_always_due(GetParam().last));
}

// The limit is inclusive: 20 hours are 72,000 seconds, so an age of 71,999.9 is not due and 72,000
// is. A time one second ahead gives a negative age, which is not due either.
INSTANTIATE_TEST_SUITE_P(
    LastBackup, CloudBackupDue,
    ::testing::Values(DueCase{"none", std::nullopt, true},
                      DueCase{"just_under_20_hours", now - duration_cast<system_clock::duration>(71'999.9s), false},
                      DueCase{"exactly_20_hours", now - 72'000s, true},
                      DueCase{"a_week_ago", now - 168h, true},
                      DueCase{"just_now", now, false},
                      DueCase{"a_second_in_the_future", now + 1s, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace cloud_backup_due_test
}  // namespace vantrel::editor
