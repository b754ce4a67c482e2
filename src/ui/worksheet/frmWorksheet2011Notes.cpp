#include "calc/plan/RecordFactories.h"
#include "data/qvGlobals.h"
#include "platform/Seams.h"
#include "ui/worksheet/WorksheetNotes.h"
#include "ui/worksheet/frmWorksheet2011.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>
#include <optional>

// The Notes page: the list of the plan's dated notes, the selected note's
// text and its creation and modification times, and the buttons that add and
// delete notes. The notes change in memory and mark the plan as changed; they
// reach the client file with the next save, except that a deleted note's row
// leaves the working database at once.

namespace qv = qvGlobalFunctions;
using piDogDataView::DataView;
using worksheet::BevelButton;
using worksheet::Label;
using worksheet::TextArea;

namespace {

// Note times are stored as locale-free text and shown in the user's locale.
const QString kStoredForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

std::optional<QDateTime> storedTime(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, kStoredForm);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

namespace worksheet {

QString noteShortDateTime(const QString& stored)
{
    const auto time = storedTime(stored);
    return time ? QLocale().toString(*time, QLocale::ShortFormat) : QString();
}

QString noteShortDate(const QString& stored)
{
    const auto time = storedTime(stored);
    // A date that cannot be read is shown as stored, up to its first blank.
    return time ? QLocale().toString(time->date(), QLocale::ShortFormat) : stored.section(QLatin1Char(' '), 0, 0);
}

QString noteExcerpt(const QString& content)
{
    return oneLine(content.trimmed().left(100));
}

} // namespace worksheet

std::shared_ptr<UserNote> frmWorksheet2011::selectedNote() const
{
    const int row = dvNotesList()->ListIndex();
    if (row < 0 || row >= static_cast<int>(m_notesTags.size()))
        return nullptr;
    return m_notesTags[static_cast<std::size_t>(row)];
}

void frmWorksheet2011::dvNotesList_Change(DataView* list)
{
    pbDeleteNote()->setEnabled(list->ListIndex() >= 0);
    const std::shared_ptr<UserNote> note = selectedNote();
    if (!note) {
        m_showingNote = true;
        taNotes()->setPlainText(QString());
        m_showingNote = false;
        lblNoteCreatedOn()->setText(QString());
        lblNoteModifiedOn()->setText(QString());
        return;
    }
    // The text is always the note's: emptying it would make the next
    // keystroke replace the stored text. Showing it is no edit, even where
    // the text area writes the line ends its own way.
    m_showingNote = true;
    taNotes()->setPlainText(note->Content());
    m_showingNote = false;
    const QString created = worksheet::noteShortDateTime(note->CreatedOn());
    const QString modified = worksheet::noteShortDateTime(note->ModifiedOn());
    // A time that cannot be read (a note never edited has none) empties both labels.
    const bool readable = !created.isEmpty() && !modified.isEmpty();
    lblNoteCreatedOn()->setText(readable ? QStringLiteral("Created: ") + created : QString());
    lblNoteModifiedOn()->setText(readable ? QStringLiteral("Modified: ") + modified : QString());
}

void frmWorksheet2011::taNotes_TextChange(TextArea* area)
{
    const QString text = area->toPlainText();
    lblNotes()->setVisible(text.isEmpty());
    const std::shared_ptr<UserNote> note = selectedNote();
    if (m_showingNote || !note || note->Content() == text)
        return;
    note->Content(text);
    note->ModifiedOn(platform::clock().now().toString(kStoredForm));
    setContentsChanged(true);
}

void frmWorksheet2011::taNotes_GotFocus(TextArea*)
{
    lblNotes()->setVisible(false);
}

void frmWorksheet2011::taNotes_LostFocus(TextArea* area)
{
    lblNotes()->setVisible(area->toPlainText().isEmpty());
}

bool frmWorksheet2011::lblNotes_MouseDown(Label*, int, int)
{
    taNotes()->setFocus();
    return false;
}

void frmWorksheet2011::pbNewNote_Action(BevelButton*)
{
    // A note that could not be made (the failure has been reported) adds nothing.
    const std::shared_ptr<UserNote> note = AppDb::NewUserNote();
    if (!note)
        return;
    qv::gNotes.insert(qv::gNotes.begin(), note);
    LoadNotesList();
    setContentsChanged(true);
}

void frmWorksheet2011::pbDeleteNote_Action(BevelButton*)
{
    platform::Question question;
    question.title = QStringLiteral("Delete Note");
    question.text = QStringLiteral("Do you want to delete the selected note?");
    question.explanation = QStringLiteral("Once deleted the note cannot be recovered.");
    question.icon = platform::Icon::Caution;
    question.buttons = { platform::Answer::Yes, platform::Answer::Cancel };
    question.defaultAnswer = platform::Answer::Yes;
    question.captions = { { platform::Answer::Yes, QStringLiteral("Delete") } };
    if (platform::presenter().ask(question) == platform::Answer::Cancel)
        return;
    const int row = dvNotesList()->ListIndex();
    if (row < 0 || row >= static_cast<int>(qv::gNotes.size()))
        return;
    // A saved note loses its row in the working database at once. When the
    // data layer refuses (it has said why), the note stays, in the list as
    // in the working database.
    if (const std::shared_ptr<UserNote> note = selectedNote()) {
        const bool saved = note->GetColumn(QStringLiteral("ID")).toInt64() >= 1;
        if (saved && !note->Delete())
            return;
    }
    qv::gNotes.erase(qv::gNotes.begin() + row);
    LoadNotesList();
    setContentsChanged(true);
}

// A note's row: its creation date at the right, its text shortened to the room left of it.
bool frmWorksheet2011::dvNotesList_CellTextPaint(
    DataView* list, QPainter& g, int row, int, double& x, int y, double& width)
{
    if (row < 0 || row >= static_cast<int>(m_notesTags.size()) || !m_notesTags[static_cast<std::size_t>(row)])
        return false;
    const UserNote& note = *m_notesTags[static_cast<std::size_t>(row)];
    const piDogDataView::GridSettings& s = list->settings();
    g.save();
    const QFont font = list->gridFont();
    g.setFont(font);
    const QFontMetricsF metrics(font);
    const double height = metrics.height();
    const double top = y - height / 2;
    const QColor text = piDogDataView::toQColor(list->RowSelected(row) ? s.ListHighlightedTextColor : s.TextColor);
    const QString date = worksheet::noteShortDate(note.CreatedOn());
    const double dateWidth = std::trunc(metrics.horizontalAdvance(date));
    g.setPen(text);
    g.drawText(QRectF(x + width - dateWidth, top, dateWidth + 1, height), Qt::AlignLeft | Qt::AlignVCenter, date);
    const double room = std::max(0.0, width - dateWidth - 10);
    const QString excerpt = worksheet::noteExcerpt(note.Content());
    if (excerpt.isEmpty())
        g.setPen(QColor(0xAA, 0xAA, 0xAA));
    const QString shown
        = metrics.elidedText(excerpt.isEmpty() ? QStringLiteral("Blank Note") : excerpt, Qt::ElideRight, room);
    g.drawText(QRectF(x, top, room, height), Qt::AlignLeft | Qt::AlignVCenter, shown);
    g.restore();
    return true;
}
