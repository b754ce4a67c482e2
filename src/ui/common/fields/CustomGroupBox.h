#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The painted group box that frames a group of fields: a flat or 3-D frame
// and, with a caption, the caption on a filled header bar or on a small
// backdrop that interrupts the frame line. Every property is a plain stored
// value; the box redraws itself whole from them at every paint. Its interior is
// not painted, so the window shows through.
class CustomGroupBox : public QWidget
{
    Q_OBJECT

public:
    explicit CustomGroupBox(QWidget* parent = nullptr);

    bool Bold = false;
    QColor BoxColour = QColor(0, 0, 0);
    QString Caption = QStringLiteral("Untitled");
    bool HasHeader = true;
    QColor HeaderColour = QColor(0, 0, 0);
    bool HeaderFullWidth = false;
    bool Italic = false;
    bool RoundedCorners = false;
    qint64 Style = 0;
    qint64 TextAlign = 0;
    QColor TextColour = QColor(0, 0, 0);
    QString TextFont = QStringLiteral("System");
    qint64 TextSize = 0;
    bool Underline = false;

    // The system's frame, text and fill colours, then a repaint.
    virtual void ApplySystemColours();
    virtual QColor HighlightColour() const;
    virtual QColor ShadowColour() const;

    // The header bar's rectangle and the caption's left edge at the present
    // size and settings (what the next paint draws); for the window's layout and tests.
    struct Geometry
    {
        int ascent = 0;
        int captionWidth = 0;
        int captionLeft = 0;
        QRect header;
    };
    Geometry headerGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;
};
