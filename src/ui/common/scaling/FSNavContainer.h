#pragma once

#include "ui/common/scaling/StretchContainer.h"

#include <functional>

class QToolButton;

// Two small buttons, "<" and ">", that step between the pages of a window's
// display area in full screen. The holding window does the stepping.
class FSNavContainer : public StretchPDS::StretchContainer
{
    Q_OBJECT

public:
    explicit FSNavContainer(QWidget* parent = nullptr);

    QToolButton* FSNavLeft() const { return m_left; }
    QToolButton* FSNavRight() const { return m_right; }

    std::function<void(FSNavContainer&)> onNavLeft;
    std::function<void(FSNavContainer&)> onNavRight;

    void FSNavLeft_Action();
    void FSNavRight_Action();

private:
    QToolButton* m_left;
    QToolButton* m_right;
};
