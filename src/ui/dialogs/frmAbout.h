#pragma once

#include "ui/common/scaling/StretchContainer.h"
#include "ui/common/scaling/StretchWindow.h"
#include "ui/common/theme/AppTheme.h"
#include "ui/dialogs/DialogControls.h"

#include <QTimer>

namespace StretchPDS {
class PaintedCanvas;
}

// The About box's content: title and version, the maker's address and
// links, and the credits, which scroll upwards without end as two copies one
// period apart.
class frmAboutContainer : public StretchPDS::StretchContainer
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 600;
    static constexpr int DesignHeight = 400;
    static constexpr int TickMs = 20;

    explicit frmAboutContainer(QWidget* parent = nullptr);

    // The scroll period in pixels: the wrapped credits' height plus 50.
    qint64 ThxTextHeight = 0;
    // The first baselines of the two copies, from the top of ThxCanvas.
    double ThxTextTop1 = 0;
    double ThxTextTop2 = 0;

    QPushButton* cmdOK() const;
    StretchPDS::PaintedCanvas* Picture1() const;
    dialogs::LinkLabel* labQuorvexWebsite() const;
    dialogs::LinkLabel* labSupportEmail() const;
    dialogs::LinkLabel* labSalesEmail() const;
    QLabel* label(const char* name) const;
    QLabel* lblVersion() const;
    QTimer* Timer1() const { return m_timer; }
    StretchPDS::PaintedCanvas* ThxCanvas() const;
    QPushButton* cmdDiagnostics() const;

    void cmdOK_Action();
    void lblVersion_Open();
    void Timer1_Action();
    void ThxCanvas_Paint(QPainter& g);
    void cmdDiagnostics_Open();
    void cmdDiagnostics_Action();
    void linkMouseEnter(dialogs::LinkLabel* link);
    void linkMouseExit(dialogs::LinkLabel* link);
    void linkMouseDown(dialogs::LinkLabel* link);

    // The address a link opens: the web site over https, mail as mailto.
    QString linkAddress(const dialogs::LinkLabel* link) const;

    static const QString& creditsText();

protected:
    void Open() override;
    void Paint(QPainter& g, const QVector<QRect>& areas) override;
    void Resized() override;

private:
    void CreateControls();
    void measureCredits();
    void restackCredits();

    dialogs::DialogControls m_controls;
    QTimer* m_timer = nullptr;
};

// The About window: its whole content area is one frmAboutContainer. There
// is never more than one; it is shown without waiting.
class frmAbout : public StretchPDS::StretchWindow, public Themeable, public dialogs::SingleInstance<frmAbout>
{
    Q_OBJECT

public:
    frmAbout();

    // The About command: the window, shown; returns at once.
    static void showFromMenu();

    frmAboutContainer* frmAboutContainer1() const { return m_container; }
    void UpdateTheme(const QString& theme) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    frmAboutContainer* m_container = nullptr;
};
