/*
 * Gives the planning tools access to the window's projection results, tab strip, fields and
 * readouts, finding controls by name and passing the work on to them.
 */
#include "ui/worksheet/frmWorksheet2011.h"

#include "platform/Exceptions.h"

// The main window as the planning tools see it.

const calc::ProjectionTable& frmWorksheet2011::projectionTable() const
{
    return sVal;
}

const calc::ColumnDictionary& frmWorksheet2011::projectionColumns() const
{
    // Callers get a reference, so a null sCol is refused here before it is dereferenced.
    if (!sCol)
        throw NilObjectException(QStringLiteral("The plan has not been projected."));
    return *sCol;
}

std::int64_t frmWorksheet2011::shownYears() const
{
    return calc::WorksheetCalc::shownYears();
}

void frmWorksheet2011::setFieldUserEnteredValue(const QString& field, const QString& value)
{
    control<::EntryField>(field)->mUserEnteredValue = value;
}

void frmWorksheet2011::leaveFields()
{
    // The list holds widgets of several kinds; the cast yields null for a non-entry widget, which
    // is then skipped.
    for (QWidget* w : m_order)
        if (auto* field = dynamic_cast<::EntryField*>(w); field && field->isFocusedField())
            field->leaveField();
}

std::int64_t frmWorksheet2011::inputTab() const
{
    return tTabStrip()->value();
}

void frmWorksheet2011::setInputTab(std::int64_t tab)
{
    tTabStrip()->setValue(static_cast<int>(tab));
}

void frmWorksheet2011::focusInputTabs()
{
    tTabStrip()->setFocus(Qt::OtherFocusReason);
}

void frmWorksheet2011::setReadoutVisible(const QString& readout, bool visible)
{
    control<QWidget>(readout)->setVisible(visible);
}
