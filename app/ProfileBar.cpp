#include "app/ProfileBar.h"

#include "model/ProductTable.h"
#include "store/JsonHandle.h"
#include "store/TextTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const char kPicture[] = ":/picture/picture/";

} // namespace

ProfileBar::ProfileBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FooterWidget"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(72);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(10);
    for (int n = 1; n <= kConfigCount; ++n) {
        auto *button = new QPushButton(caption(n), this);
        button->setObjectName(QStringLiteral("ConfigureButton_%1").arg(n));
        button->setProperty("configButton", true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedSize(120, 40);
        connect(button, &QPushButton::clicked, this, [this, n] { emit configurationClicked(n); });
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QPushButton::customContextMenuRequested, this,
                [this, button, n](const QPoint &pos) { showMenu(n, button->mapToGlobal(pos)); });
        m_buttons.append(button);
        layout->addWidget(button);
    }
    layout->addStretch();

    m_resetButton = new QPushButton(TextTable::text(TextTable::TextRestoreFactory), this);
    m_resetButton->setObjectName(QStringLiteral("ResetToOriginalButton"));
    m_resetButton->setCursor(Qt::PointingHandCursor);
    m_resetButton->setFocusPolicy(Qt::TabFocus);
    m_resetButton->setFixedHeight(40);
    m_resetButton->setMinimumWidth(150);
    connect(m_resetButton, &QPushButton::clicked, this, &ProfileBar::resetClicked);
    layout->addWidget(m_resetButton);

    showCurrent(m_current);
}

QString ProfileBar::caption(int n)
{
    return TextTable::text(TextTable::TextConfiguration + n);
}

bool ProfileBar::showCurrent(int n)
{
    if (n < 1 || n > kConfigCount)
        return false;
    m_current = n;
    for (int i = 1; i <= kConfigCount; ++i) {
        QPushButton *button = m_buttons.at(i - 1);
        const QString look = i < kConfigCount ? QStringLiteral("set_btn_1") : QStringLiteral("set_btn_2");
        const bool selected = i == n;
        button->setProperty("selected", selected);
        // The picture behind the button alone: a rule without a selector
        // would also reach its tooltip.
        button->setStyleSheet(QStringLiteral("#%1 { border-image:url(%2%3%4.png); }")
                                  .arg(button->objectName(), QLatin1String(kPicture), look,
                                       selected ? QStringLiteral("_s") : QString()));
    }
    return true;
}

void ProfileBar::setControlsEnabled(bool enabled)
{
    for (QPushButton *button : qAsConst(m_buttons))
        button->setEnabled(enabled);
    m_resetButton->setEnabled(enabled);
}

void ProfileBar::showMenu(int n, const QPoint &globalPos)
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("ConfigMenu"));
        QAction *exporting = m_menu->addAction(TextTable::text(TextTable::TextConfigExport));
        exporting->setObjectName(QStringLiteral("ExportConfigAction"));
        connect(exporting, &QAction::triggered, this, [this] { askExport(m_menuNumber); });
        QAction *importing = m_menu->addAction(TextTable::text(TextTable::TextConfigImport));
        importing->setObjectName(QStringLiteral("ImportConfigAction"));
        connect(importing, &QAction::triggered, this, [this] { askImport(m_menuNumber); });
    }
    // Both work on the open mouse's model.
    if (m_mouseType == 0)
        return;
    m_menuNumber = n;
    m_menu->popup(globalPos);
}

void ProfileBar::askExport(int n)
{
    // A configuration never saved has nothing to export: say so before asking
    // for a file name (the one the mouse holds is written down on export).
    if (n != m_current && !QFile::exists(JsonHandle::currentConfigJsonFilePath(m_mouseType, n))) {
        emit nothingToExport(n);
        return;
    }
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(QStringLiteral("%1-%2.hdconf").arg(Products::modelName(m_mouseType)).arg(n));
    QString path = QFileDialog::getSaveFileName(window(), TextTable::textWith(TextTable::TextConfigExportTitle, QString::number(n)),
                                                suggested, TextTable::text(TextTable::TextConfigFileFilter), nullptr,
                                                QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".hdconf");
    emit exportChosen(n, path);
}

void ProfileBar::askImport(int n)
{
    const QString path = QFileDialog::getOpenFileName(
        window(), TextTable::textWith(TextTable::TextConfigImportTitle, QString::number(n)),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        TextTable::text(TextTable::TextConfigFileFilter), nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        emit importChosen(n, path);
}
