#pragma once

#include "ui/common/PictureButton.h"

#include <QImage>
#include <QString>

#include <array>
#include <memory>

class QFontMetricsF;
class QPainter;

// A tab's caption as it shows in `room`: whole when it fits, else cut short
// with an ellipsis after the spaces that keep it clear of the number badge.
QString fittedTabCaption(const QString& caption, const QFontMetricsF& metrics, double room);

// One tab of the painted tab strip: a plain object that holds its caption, an
// optional icon or number badge, an optional close box, its place on the
// strip's drawing surface and the pictures built for it. The strip lays it out,
// forwards the mouse to it and asks it to paint; the tab answers whether
// anything visible changed and never repaints by itself.
class CustomTab
{
public:
    CustomTab(const QString& caption, bool closeBox, int facing);
    CustomTab(const QString& caption, const QImage& icon, bool closeBox, int facing);
    CustomTab(const QString& caption, const QString& number, bool closeBox, int facing);
    virtual ~CustomTab() = default;

    QString caption() const { return captionStr; }
    void setCaption(const QString& caption);
    bool closeBox() const { return closeBoxButton != nullptr; }
    void setCloseBox(bool on);
    QImage icon() const { return iconPic; }
    void setIcon(const QImage& icon);
    int width() const { return tabPicture.width(); }
    void setWidth(int value);
    int height() const { return tabPicture.height(); }
    void setHeight(int value);
    int index() const { return tabIndex; }
    void setIndex(int value) { tabIndex = value; }
    int x() const { return locX; }
    void setX(int value) { locX = value; }
    int y() const { return locY; }
    void setY(int value) { locY = value; }
    int facing() const { return m_facing; }

    virtual bool isClosing() const { return closing; }
    virtual bool mouseDown(int px, int py);
    virtual bool mouseDrag(int px, int py);
    virtual bool mouseMove(int px, int py);
    virtual bool mouseUp(int px, int py);
    // Paints the tab onto the strip's drawing surface; front is the selected tab's look.
    virtual void paint(QPainter& g, bool front);

    // The tab's natural length along the strip.
    int optimumSize() const;
    const LittleMiscButton* closeBoxWidget() const { return closeBoxButton.get(); }
    bool isPressedLook() const { return mouseHit; }
    const QImage& face() const { return tabData; }
    const QImage& composed() const { return tabPicture; }

    bool enabled = true;
    bool visible = true;
    QString tabNumber;

private:
    // How far a numbered tab's caption moves right to clear the badge.
    double badgeIndent() const;
    bool hit(int px, int py) const;
    void makeCloseBox();
    QImage backPattern() const;
    void buildTab();
    void buildTab(bool force);
    void buildTab(int length);
    void buildTab(int length, bool force);
    void buildTabHorizontal(int length, bool force);
    void buildTabVertical(int length, bool force);
    int buildLength(int requested) const;
    void composeTabPicture(const QImage& overlayOrNull1, const QImage& overlayOrNull2);

    QString captionStr;
    std::unique_ptr<LittleMiscButton> closeBoxButton;
    bool closing = false;
    int m_facing = 0;
    QImage hitOverlay;
    QImage iconPic;
    int locX = 0;
    int locY = 0;
    bool mouseHit = false;
    QImage tabData;
    // The tab's shape: the alpha layer that the end masks cut out.
    QImage tabShape;
    int tabIndex = 0;
    QImage tabPicture;
    // What tabPicture was composed from (the face, the shape and the tints'
    // cache keys): a paint that asks for the same picture keeps it.
    std::array<qint64, 4> m_composedFrom {};
    // The colour hitOverlay was last filled with; invalid when it holds
    // anything else.
    QColor m_overlayFill;
    void fillOverlay(const QColor& colour);
};
