#include "ui/common/msgbox/UiPresenter.h"

#include "ui/common/msgbox/FileChooser.h"
#include "ui/common/msgbox/customMsgBox.h"
#include "ui/common/utility/CommandWindow.h"
#include "ui/common/utility/WindowPlacement.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <utility>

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

// A box that stands within the work area of its screen, frame and all, with
// its buttons in reach, however long its text: a text that would make it
// taller (a list of thousands of files) is cut to the lines that fit, with
// "and N more" after them, and the whole of it is kept in the details, which
// scroll; the box fits with them shown too. A text that fits is shown whole.
class FittedBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

    void setVisible(bool visible) override
    {
        if (visible && m_lines.isEmpty()) {
            m_lines = text().split(QLatin1Char('\n'));
            // Lines past those the room holds at the text's height never
            // show: they are left out before anything lays the box out.
            m_room = utility::roomWithinWorkArea(*this).height();
            if (m_room > 0 && m_lines.size() > tooMany())
                cutAfter(tooMany());
            m_fit = true;
        }
        QMessageBox::setVisible(visible);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Laid out at the size its text gives it, and placed on its screen.
        QMessageBox::showEvent(event);
        if (!std::exchange(m_fit, false))
            return;
        m_room = utility::roomWithinWorkArea(*this).height();
        if (m_room > 0 && (!detailedText().isEmpty() || height() > m_room))
            fitText();
    }

private:
    // More lines than the room holds, at the least height a line takes.
    qsizetype tooMany() const
    {
        const QLabel* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const int lineHeight = std::max(1, (label ? label->fontMetrics() : fontMetrics()).lineSpacing());
        return std::min<qsizetype>(m_lines.size(), m_room / lineHeight + 1);
    }

    // Shows the first lines, and how many more there are in the details.
    void cutAfter(qsizetype kept)
    {
        setText(QStringList(m_lines.mid(0, kept)).join(QLatin1Char('\n')) + QLatin1Char('\n')
            + QStringLiteral("and %1 more").arg(m_lines.size() - kept));
        // Given once the text is short: the box lays itself out again.
        if (detailedText().isEmpty())
            setDetailedText(m_lines.join(QLatin1Char('\n')));
    }

    // The area of the details, hidden until asked for.
    QWidget* detailsArea() const
    {
        for (QTextEdit* details : findChildren<QTextEdit*>())
            if (QWidget* area = details->parentWidget(); area && area != this)
                return area;
        return nullptr;
    }

    void fitText()
    {
        // Measured with the details shown (they are there once a line is
        // cut): the box lays itself out anew with each text.
        cutAfter(0);
        QWidget* details = detailsArea();
        if (details)
            details->show();
        qsizetype fitting = 0;
        qsizetype tooMany = this->tooMany();
        while (tooMany - fitting > 1) {
            const qsizetype tried = fitting + (tooMany - fitting) / 2;
            cutAfter(tried);
            (height() <= m_room ? fitting : tooMany) = tried;
        }
        if (details)
            details->hide();
        cutAfter(fitting);
    }

    QStringList m_lines;
    int m_room = 0;
    // Whether the box is to be fitted as it shows.
    bool m_fit = false;
};

// A question box that only its buttons answer: Escape (and the platform's
// other cancel key) and a close request from the window's close box leave it
// open, waiting.
class AnswerRequiredBox : public FittedBox
{
public:
    using FittedBox::FittedBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        FittedBox::keyPressEvent(event);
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
    FittedBox box(QMessageBox::Warning,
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
        : std::make_unique<FittedBox>(icon, question.title, question.text, QMessageBox::NoButton, owner);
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
