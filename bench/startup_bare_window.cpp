// The floor of the start-up benchmark: a program that shows one bare main
// window of the worksheet's design size and says on standard error when its
// first paint is done, as the program says it of its income graph. With
// "--text" the window also draws one line of text, which makes it find, load
// and shape a font as any window with text must.
#include <QApplication>
#include <QByteArray>
#include <QMainWindow>
#include <QPainter>

#include <cstdio>

namespace {

class PaintedArea : public QWidget
{
public:
    explicit PaintedArea(bool withText)
        : m_withText(withText)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_withText)
            painter.drawText(20, 30, QStringLiteral("Retirement Income"));
        if (m_said)
            return;
        m_said = true;
        std::fputs("Painted bare window\n", stderr);
        std::fflush(stderr);
    }

private:
    bool m_withText = false;
    bool m_said = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool withText = argc > 1 && QByteArray(argv[1]) == "--text";
    QMainWindow window;
    window.setCentralWidget(new PaintedArea(withText));
    window.resize(824, 638);
    window.show();
    return QApplication::exec();
}
