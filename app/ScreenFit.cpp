#include "app/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>

ScreenFit::ScreenFit(QWidget *window, QSize designed) : QObject(window), m_window(window), m_designed(designed) {}

void ScreenFit::follow()
{
    QWindow *handle = m_window->windowHandle();
    if (!handle || m_follows)
        return;
    m_follows = true;
    connect(handle, &QWindow::screenChanged, this, &ScreenFit::followScreen);
    followScreen(handle->screen());
}

void ScreenFit::followScreen(QScreen *screen)
{
    disconnect(m_screenConnection);
    if (screen)
        m_screenConnection = connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFit::fit);
    fit();
}

void ScreenFit::fit()
{
    const QScreen *screen = m_window->windowHandle() ? m_window->windowHandle()->screen() : QGuiApplication::primaryScreen();
    QSize size = m_designed;
    if (screen) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size());
        // A window that shrank is moved back onto the screen, so its title
        // bar and the scroll bars are in reach.
        if (size != m_designed && m_window->isVisible()) {
            QRect frame(m_window->pos(), size);
            frame.moveLeft(qBound(room.left(), frame.left(), room.right() - size.width() + 1));
            frame.moveTop(qBound(room.top(), frame.top(), room.bottom() - size.height() + 1));
            m_window->move(frame.topLeft());
        }
    }
    m_window->setFixedSize(size);
}

QWidget *ScreenFit::scrollingFrame(QWidget *content, QSize designed)
{
    content->setFixedSize(designed);
    auto *frame = new QScrollArea;
    frame->setObjectName(QStringLiteral("WindowScrollArea"));
    frame->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own (it still brings the focused control into view).
    frame->setFocusPolicy(Qt::NoFocus);
    frame->setWidget(content);
    return frame;
}
