#pragma once
// Keeps a window of a designed size on its screen: on a screen too small for
// it (a large scale factor) it shrinks to the screen's free area and moves
// back onto it, and it follows the screen it is on when that changes.
#include <QObject>
#include <QSize>

class QScreen;
class QWidget;

class ScreenFit : public QObject
{
    Q_OBJECT
public:
    ScreenFit(QWidget *window, QSize designed);

    // Fits the window now, to the screen it is on (or the primary one).
    void fit();
    // Once the window has its native window: fit to each screen it moves to.
    void follow();
    // The content at its designed size in a frame that scrolls it when the
    // window has been shrunk to a smaller screen (the title bar above it
    // stays in view).
    static QWidget *scrollingFrame(QWidget *content, QSize designed);

private:
    void followScreen(QScreen *screen);

    QWidget *m_window;
    QSize m_designed;
    bool m_follows = false;
    QMetaObject::Connection m_screenConnection;
};
