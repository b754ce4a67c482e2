// The program's folder dialog takes a typed name as the folder it names.

#include "support/FileDialogUser.h"
#include "ui/common/msgbox/UiPresenter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A name with double quotes, bare or as a path, is the folder it names, not
// the framework's list of names in quotes; one that names nothing is told in
// the dialog's own words, and the dialog stays.
TEST(FolderChooser, ATypedNameWithQuotesIsTheFolderItNames)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString clients = QDir(root.path()).absoluteFilePath(QStringLiteral("Clients \"2024\""));
    ASSERT_TRUE(QDir().mkpath(clients));
    const struct
    {
        QString typed;
        QString chosen;
        QStringList seen;
    } cases[] = {
        { QStringLiteral("Clients \"2024\""), clients, { "QFileDialog" } },
        { clients + QLatin1Char('/'), clients, { "QFileDialog" } },
        { QStringLiteral("Nobody \"X\""),
            QString(),
            { "QFileDialog",
                QStringLiteral("Nobody \"X\"\nDirectory not found.\nPlease verify the correct directory name was "
                               "given.") } },
    };
    UiPresenter presenter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        testing_support::FileDialogUser user(root.path(), c.typed);

        const QString chosen = presenter.chooseFolder(QStringLiteral("Choose a Folder"), root.path());

        EXPECT_EQ(user.seen, c.seen) << user.seen.join(" | ").toStdString();
        EXPECT_EQ(chosen.toStdString(), c.chosen.toStdString());
    }
}

} // namespace
