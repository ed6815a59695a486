#pragma once
// The window's footer: one button per stored configuration, the one the
// mouse holds marked, a menu on each to export or import it, and the
// factory-reset button. It says what was asked; the window carries it out.
#include <QList>
#include <QWidget>

class QMenu;
class QPushButton;

class ProfileBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kConfigCount = 5;
    explicit ProfileBar(QWidget *parent = nullptr);

    // The caption of configuration n on its button and in the tray menu.
    static QString caption(int n);

    // Marks configuration n (1..5) as the mouse's; false, nothing changed, for another number.
    bool showCurrent(int n);
    int current() const { return m_current; }
    // The buttons take clicks only with a mouse open and no macro recording.
    void setControlsEnabled(bool enabled);
    // The open mouse's model, whose configurations export and import work
    // on; 0 without a mouse, when the menu stays shut.
    void setMouseType(int mouseType) { m_mouseType = mouseType; }

    // Asks for a file and, unless cancelled, says where to export / import from.
    void askExport(int n);
    void askImport(int n);

signals:
    void configurationClicked(int n);
    void resetClicked();
    void exportChosen(int n, QString path);
    void importChosen(int n, QString path);
    // Configuration n was never saved: there is nothing to export.
    void nothingToExport(int n);

private:
    void showMenu(int n, const QPoint &globalPos);

    QList<QPushButton *> m_buttons;
    QPushButton *m_resetButton = nullptr;
    QMenu *m_menu = nullptr;
    int m_menuNumber = 0;
    int m_current = 1;
    int m_mouseType = 0;
};
