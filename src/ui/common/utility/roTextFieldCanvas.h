#pragma once

#include "ui/common/scaling/StretchPDS.h"

#include <QWidget>

#include <optional>

// A read-only, one-line label that paints its own text with its own font,
// colours and alignment, an optional background and an optional two-tone
// frame, and draws its text at the scale its scaling window gives it. A text
// too wide for the label is fitted as the window's other texts are: a smaller
// font, then an amount in millions or billions, then an ellipsis, with the
// whole text in the tooltip.
class roTextFieldCanvas : public QWidget, public StretchPDS::Stretch_Scalable
{
    Q_OBJECT

public:
    // The report pack's text alignments, as the label reads them.
    enum TextAlignment : qint64
    {
        AlignDefault = 0,
        AlignLeft = 1,
        AlignCenter = 2,
        AlignRight = 3,
        AlignJustify = 4,
    };

    explicit roTextFieldCanvas(QWidget* parent = nullptr);

    bool Bold = false;
    bool Bordered = false;
    bool Itaic = false;
    double scale = 1.0;
    quint8 TextUnit = 0;
    bool Underline = false;

    qint64 Alignment() const { return mAlignment; }
    void setAlignment(qint64 value);
    quint32 BackColor() const { return mBackColor; }
    void setBackColor(quint32 value);
    QString Text() const { return mTextValue; }
    void setText(const QString& value);
    quint32 TextColor() const { return mTextColor; }
    void setTextColor(quint32 value);
    QString TextFont() const { return mTextFont; }
    void setTextFont(const QString& value);
    float TextSize() const { return static_cast<float>(double(mTextSize) * scale); }
    void setTextSize(float value);
    bool Transparent() const { return mTransparent; }
    void setTransparent(bool value);

    double get_scale() const override { return scale; }
    void setScale(double value) override;

    // Where the text starts for the current alignment and width w of the
    // text; none for an alignment the label does not place.
    std::optional<double> textLeft(double textWidth) const;

    // The font the text is drawn with on that device, before fitting.
    QFont paintFont(const QPaintDevice* device) const;
    // The text and font drawn on that device: the text fitted to the label.
    struct ShownLine
    {
        QString text;
        QFont font;
        bool whole = true;
    };
    ShownLine shownLine(const QPaintDevice* device) const;

    void Event_Paint(QPainter& g);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 mAlignment = AlignDefault;
    quint32 mBackColor = 0xFFFFFFFF;
    quint32 mTextColor = 0x00000000;
    QString mTextFont;
    float mTextSize = 0;
    QString mTextValue;
    bool mTransparent = true;
    QString mOwnToolTip; // the label's tooltip of its own
    QString mFitToolTip; // the tooltip the fitting last gave it

    // Shows the whole text in the tooltip while it is shown shortened.
    void updateFit();
};
