// The floor of the start-up benchmark: a program that shows one bare main
// window of the worksheet's design size and says on standard error when its
// first paint is done, as the program says it of its income graph.
#include <QApplication>
#include <QMainWindow>
#include <QPainter>

#include <cstdio>

namespace {

class PaintedArea : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_said)
            return;
        m_said = true;
        std::fputs("Painted bare window\n", stderr);
        std::fflush(stderr);
    }

private:
    bool m_said = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new PaintedArea);
    window.resize(824, 638);
    window.show();
    return QApplication::exec();
}
