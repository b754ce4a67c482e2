#include "ui/common/msgbox/UiPresenter.h"

#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/CommandWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

QMessageBox::StandardButton toButton(platform::Answer answer)
{
    switch (answer) {
    case platform::Answer::Ok:
        return QMessageBox::Ok;
    case platform::Answer::Cancel:
        return QMessageBox::Cancel;
    case platform::Answer::Yes:
        return QMessageBox::Yes;
    case platform::Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

platform::Answer toAnswer(int button, platform::Answer fallback)
{
    switch (button) {
    case QMessageBox::Ok:
        return platform::Answer::Ok;
    case QMessageBox::Cancel:
        return platform::Answer::Cancel;
    case QMessageBox::Yes:
        return platform::Answer::Yes;
    case QMessageBox::No:
        return platform::Answer::No;
    default:
        return fallback;
    }
}

QMessageBox::Icon iconOf(platform::Icon icon)
{
    switch (icon) {
    case platform::Icon::Note:
        return QMessageBox::Information;
    case platform::Icon::Caution:
        return QMessageBox::Warning;
    case platform::Icon::Question:
        return QMessageBox::Question;
    case platform::Icon::Stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::Question;
}

// A question box that only its buttons answer: Escape (and the platform's
// other cancel key) and a close request from the window's close box leave it
// open, waiting.
class AnswerRequiredBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The file chooser of a save. The framework's own dialog reads double quotes
// in the typed name as its syntax for a list of files ("a" "b") and gives
// the first name within them, in the folder it shows. A save writes one
// file, and a quote is a character of its name (a client's nickname in
// quotes): a typed name holding one is taken as typed, a path as it stands
// and a bare name in the folder shown. The system's own chooser, where one
// is used, has no such syntax and is left as it is.
class SaveFileChooser : public QFileDialog
{
public:
    SaveFileChooser(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
        : QFileDialog(parent, title, suggested, filter)
    {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // The dialog would ask about the name as typed; the caller asks
        // about the name it writes, which may have an extension added.
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    // The file chosen; empty when cancelled.
    QString chosen() const
    {
        if (result() != QDialog::Accepted)
            return {};
        return m_typed.isEmpty() ? selectedFiles().value(0) : m_typed;
    }

    void accept() override
    {
        const QString typed = nameEdit() ? nameEdit()->text() : QString();
        if (!typed.contains(QLatin1Char('"'))) {
            m_typed.clear();
            QFileDialog::accept();
            return;
        }
        const QString path = typedPath(typed);
        // A folder's name opens the folder, as the dialog does with any other.
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            nameEdit()->clear();
            return;
        }
        m_typed = path;
        QDialog::accept();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        // The dialog's own check of the typed name reads quotes as a list
        // and turns its Save button off for a name that ends in an open
        // quote: a name holding a quote is judged as typed. Connected after
        // the dialog's own check, this one has the last word.
        QLineEdit* edit = nameEdit();
        if (m_judged || !edit)
            return;
        m_judged = true;
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            QPushButton* save = saveButton();
            if (save && text.contains(QLatin1Char('"')))
                save->setEnabled(!QFileInfo(typedPath(text)).fileName().isEmpty());
        });
    }

private:
    QLineEdit* nameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    QPushButton* saveButton() const
    {
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        return buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
    }
    // The typed text as a path: "~" for the home folder, a relative one in
    // the folder shown.
    QString typedPath(const QString& typed) const
    {
        QString path = typed;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        return QDir::cleanPath(directory().absoluteFilePath(path));
    }

    QString m_typed;
    bool m_judged = false;
};

} // namespace

UiPresenter::UiPresenter()
{
    utility::trackCommandWindows();
}

void UiPresenter::newMsgBox(const QString& title, const QString& text)
{
    customMsgBox::showMsgBox(title, text);
}

void UiPresenter::alert(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Warning,
        title.isEmpty() ? QApplication::applicationDisplayName() : title,
        text,
        QMessageBox::Ok,
        utility::ownerWindow());
    box.exec();
}

platform::Answer UiPresenter::ask(
    const QString& title, const QString& text, const QList<platform::Answer>& buttons, platform::Answer defaultAnswer)
{
    // A box whose only answer is OK is a notice: it carries the stop icon.
    const bool notice = buttons.isEmpty() || (buttons.size() == 1 && buttons.front() == platform::Answer::Ok);
    platform::Question question;
    question.title = title;
    question.text = text;
    question.icon = notice ? platform::Icon::Stop : platform::Icon::Question;
    question.buttons = buttons;
    question.defaultAnswer = defaultAnswer;
    return ask(question);
}

platform::Answer UiPresenter::ask(const platform::Question& question)
{
    const QMessageBox::Icon icon = iconOf(question.icon);
    QWidget* owner = utility::ownerWindow();
    const std::unique_ptr<QMessageBox> box = question.mustAnswer
        ? std::make_unique<AnswerRequiredBox>(icon, question.title, question.text, QMessageBox::NoButton, owner)
        : std::make_unique<QMessageBox>(icon, question.title, question.text, QMessageBox::NoButton, owner);
    box->setInformativeText(question.explanation);
    if (question.buttons.isEmpty())
        box->addButton(QMessageBox::Ok);
    for (platform::Answer answer : question.buttons) {
        QPushButton* button = box->addButton(toButton(answer));
        const QString caption = question.captionOf(answer);
        if (!caption.isEmpty())
            button->setText(caption);
    }
    box->setDefaultButton(toButton(question.defaultAnswer));
    const int pressed = box->exec();
    // Closing the box without a button (Escape with no Cancel, where the box
    // allows it) counts as the default answer.
    return toAnswer(pressed, question.defaultAnswer);
}

bool UiPresenter::askText(const QString& title, const QString& prompt, bool secret, QString* text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(utility::ownerWindow(),
        title,
        prompt,
        secret ? QLineEdit::Password : QLineEdit::Normal,
        text ? *text : QString(),
        &ok);
    if (ok && text)
        *text = typed;
    return ok;
}

QString UiPresenter::chooseFolder(const QString& title, const QString& startIn)
{
    return QFileDialog::getExistingDirectory(utility::ownerWindow(), title, startIn);
}

QString UiPresenter::chooseOpenFile(const QString& title, const QString& startIn, const QString& filter)
{
    return QFileDialog::getOpenFileName(utility::ownerWindow(), title, startIn, filter);
}

QString UiPresenter::chooseSaveFile(const QString& title, const QString& suggested, const QString& filter)
{
    SaveFileChooser chooser(utility::ownerWindow(), title, suggested, filter);
    chooser.exec();
    return chooser.chosen();
}
