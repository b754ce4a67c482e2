#include "ui/common/msgbox/FileChooser.h"

#include "data/FileStorage.h"
#include "ui/common/utility/CommandWindow.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

FileChooser::FileChooser(
    QWidget* parent, Purpose purpose, const QString& title, const QString& start, const QString& filter)
    : QFileDialog(parent, title, start, filter)
    , m_purpose(purpose)
{
    switch (purpose) {
    case Purpose::Open:
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::ExistingFile);
        break;
    case Purpose::Save:
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // The dialog would ask about the name as typed; the caller asks
        // about the name it writes, which may have an extension added.
        setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case Purpose::Folder:
        setAcceptMode(QFileDialog::AcceptOpen);
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        break;
    }
}

QString FileChooser::choose(Purpose purpose, const QString& title, const QString& start, const QString& filter)
{
    // The framework's dialog keeps its own state (the folders last visited,
    // its view) in the user's settings of the framework as it goes: a file
    // written anew each time, in a folder made where there is none. Both are
    // made as every file and folder the program makes, so that the
    // administrator's run in a user's home leaves them the user's.
    const QString state = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    FileStorage::makeFolder(QFileInfo(state).absolutePath());
    QString chosen;
    {
        FileChooser chooser(utility::ownerWindow(), purpose, title, start, filter);
        chooser.exec();
        chosen = chooser.chosen();
    }
    FileStorage::giveToOwnerOfItsFolder(state);
    return chosen;
}

QString FileChooser::chosen() const
{
    if (result() != QDialog::Accepted)
        return {};
    return m_typed.isEmpty() ? selectedFiles().value(0) : m_typed;
}

void FileChooser::accept()
{
    const QString typed = nameEdit() ? nameEdit()->text() : QString();
    if (!typed.contains(QLatin1Char('"'))) {
        m_typed.clear();
        QFileDialog::accept();
        return;
    }
    const QString path = typedPath(typed);
    const QFileInfo item(path);
    if (item.isDir() && m_purpose != Purpose::Folder) {
        // A folder's name opens the folder, as the dialog does with any other.
        setDirectory(path);
        nameEdit()->clear();
        return;
    }
    if ((m_purpose == Purpose::Open && !item.exists()) || (m_purpose == Purpose::Folder && !item.isDir())) {
        tellNotFound(path);
        return;
    }
    // A folder chosen is named without its final "/", as the dialog names it.
    m_typed = m_purpose == Purpose::Folder ? QDir::cleanPath(path) : path;
    QDialog::accept();
}

void FileChooser::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    // The dialog's own check of the typed name reads quotes as a list and
    // turns its button off for a name that ends in an open quote, or whose
    // quoted part names nothing there: a name holding a quote is judged as
    // typed, and one that names nothing is told so when it is taken.
    // Connected after the dialog's own check, this one has the last word.
    QLineEdit* edit = nameEdit();
    if (m_judged || !edit)
        return;
    m_judged = true;
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        QPushButton* button = acceptButton();
        if (button && text.contains(QLatin1Char('"')))
            button->setEnabled(QDir::cleanPath(typedPath(text)) != QDir::cleanPath(directory().absolutePath()));
    });
}

QLineEdit* FileChooser::nameEdit() const
{
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

QPushButton* FileChooser::acceptButton() const
{
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!buttons)
        return nullptr;
    return buttons->button(m_purpose == Purpose::Save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

// The typed text as a path: "~" for the home folder, a relative one in the
// folder shown. A final "/" is kept: the name is a folder's.
QString FileChooser::typedPath(const QString& typed) const
{
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    path = QDir::cleanPath(directory().absoluteFilePath(path));
    if (typed.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Told in the dialog's own words for a name that names nothing there.
void FileChooser::tellNotFound(const QString& path)
{
    const QString text = m_purpose == Purpose::Folder
        ? QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.")
        : QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.");
    QMessageBox::warning(this, windowTitle(), text.arg(QFileInfo(QDir::cleanPath(path)).fileName()));
}
