// The client files tests make: a plan written again from the file made for it
// before holds what a file made anew holds, byte for byte.

#include "support/ClientFileFixtures.h"
#include "support/Fakes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, the same as a file with nothing in it.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each call builds a separate plan with equal contents, so a test can change one copy and still
// get the unchanged plan from the next call.
testing_support::ClientFilePlan couple()
{
    testing_support::ClientFilePlan p;
    p.plan = { { "EndIllustrationAge", Variant(std::int64_t(95)) }, { "RetGoal", Variant(61000.5) } };
    p.client = { { "FirstName", Variant(QStringLiteral("Ann")) }, { "BirthYear", Variant(std::int64_t(1971)) } };
    p.spouse = { { "FirstName", Variant(QStringLiteral("Sam")) }, { "JobIncome", Variant(40000.25) } };
    p.investments = { testing_support::investmentRow("Sam 401k", 1, 0, 40000, 2000, 7, 5) };
    p.notes = { QStringLiteral("A note") };
    return p;
}

TEST(ClientFileFixture, APlanWrittenAgainHoldsTheBytesOfOneMadeAnewAndADifferentPlanIsMadeAnew)
{
    testing_support::SeamGuard seams;
    const QDir folder(seams.folders->root());
    // Forgets plans written earlier in the process, so Made.kx8 does not depend on what ran before
    // this test.
    testing_support::client_file_detail::writtenPlans().files.clear();

    testing_support::writeClientFile(folder.absoluteFilePath(QStringLiteral("Made.kx8")), couple());
    testing_support::writeClientFile(folder.absoluteFilePath(QStringLiteral("Again.kx8")), couple());
    const QByteArray made = bytesOf(folder.absoluteFilePath(QStringLiteral("Made.kx8")));
    // Two files that failed to open would compare equal as empty arrays, so the reference bytes
    // must hold something before anything is compared with them.
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(bytesOf(folder.absoluteFilePath(QStringLiteral("Again.kx8"))), made);
    EXPECT_EQ(QFile::permissions(folder.absoluteFilePath(QStringLiteral("Again.kx8"))),
        QFile::permissions(folder.absoluteFilePath(QStringLiteral("Made.kx8"))));

    // One value apart, and the same plan at another time of the clock.
    testing_support::ClientFilePlan other = couple();
    other.spouse.push_back({ "RetAge", Variant(std::int64_t(66)) });
    testing_support::writeClientFile(folder.absoluteFilePath(QStringLiteral("Other.kx8")), other);
    // The file name cannot account for the difference, as Again.kx8 had another name too and still
    // matched.
    EXPECT_NE(bytesOf(folder.absoluteFilePath(QStringLiteral("Other.kx8"))), made);
    seams.clock->set(seams.clock->now().addYears(1));
    testing_support::writeClientFile(folder.absoluteFilePath(QStringLiteral("Later.kx8")), couple());
    // This must stand between the two writes. Without it LaterAnew.kx8 could come from the same
    // remembered plan as Later.kx8, and their equality would show nothing about the clock.
    testing_support::client_file_detail::writtenPlans().files.clear();
    testing_support::writeClientFile(folder.absoluteFilePath(QStringLiteral("LaterAnew.kx8")), couple());
    EXPECT_EQ(bytesOf(folder.absoluteFilePath(QStringLiteral("Later.kx8"))),
        bytesOf(folder.absoluteFilePath(QStringLiteral("LaterAnew.kx8"))));
}

} // namespace
