#include "ui/common/msgbox/UiPresenter.h"

#include "ui/common/msgbox/FileChooser.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/CommandWindow.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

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
    if (question.whileShown)
        question.whileShown([shown = box.get()](const QString& text) { shown->setInformativeText(text); });
    const auto closed = qScopeGuard([&question] {
        if (question.whileShown)
            question.whileShown({});
    });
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
    return FileChooser::choose(FileChooser::Purpose::Folder, title, startIn, QString());
}

QString UiPresenter::chooseOpenFile(const QString& title, const QString& startIn, const QString& filter)
{
    return FileChooser::choose(FileChooser::Purpose::Open, title, startIn, filter);
}

QString UiPresenter::chooseSaveFile(const QString& title, const QString& suggested, const QString& filter)
{
    return FileChooser::choose(FileChooser::Purpose::Save, title, suggested, filter);
}
