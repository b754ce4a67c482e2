// The main window's look: the command buttons' pictures and the input area's
// theme background.
#include "ui/worksheet/frmWorksheet2011.h"

#include "ui/common/theme/AppTheme.h"
#include "ui/common/theme/ThemeResources.h"

#include <QPainter>

using namespace worksheet;
using namespace worksheet::layout;

void frmWorksheet2011::setButtonPictures(const ControlRow& row)
{
    if (row.kind != Kind::CustomButton)
        return;
    const RowDesign& design = rowDesign(row);
    const Extras& extras = design.extras;
    const QString& name = design.name;
    // The backdrop first, then the icon, each on the control found again by
    // name. A picture missing from the artwork leaves the button without it.
    if (!extras.backdrop.isEmpty())
        control<::CustomButton>(name)->Backdrop = theme::picture(extras.backdrop);
    if (!extras.icon.isEmpty())
        control<::CustomButton>(name)->Image = theme::picture(extras.icon);
}

// The input area's background: the theme's background picture stretched over
// it in "metal"; pale yellow with a light grey frame in "classic" or while no
// theme is chosen; nothing in any other theme.
void frmWorksheet2011::cnvYellowTab1_Paint(Canvas* control, QPainter& g, const QVector<QRect>&)
{
    const QRect area = control->rect();
    if (m_theme == theme::kMetal) {
        const QImage& background = theme::appTheme().GradientBG;
        if (!background.isNull())
            g.drawImage(QRectF(area), background, QRectF(background.rect()));
        return;
    }
    if (!m_theme.isEmpty() && m_theme != theme::kClassic)
        return;
    g.fillRect(area, QColor(0xFF, 0xFF, 0x88));
    g.setPen(QColor(0xE8, 0xE8, 0xE8));
    g.drawRect(area.adjusted(0, 0, -1, -1));
}
