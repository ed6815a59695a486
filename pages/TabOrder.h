#pragma once
#include <QList>
#include <QWidget>

// Tab goes through the widgets in the order given (each to the next).
inline void chainTabOrder(const QList<QWidget *> &order)
{
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// Tab goes through the areas in the order given, and inside each area in
// the order its widgets already have (from `root`'s focus chain). A field
// inside a compound control that takes Tab itself moves with it.
inline void chainTabOrderByArea(QWidget *root, const QList<QWidget *> &areas)
{
    QList<QWidget *> chain;
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        chain << w;
    QList<QWidget *> stops;
    for (QWidget *area : areas) {
        for (QWidget *w : qAsConst(chain)) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !area->isAncestorOf(w))
                continue;
            bool inner = false;
            for (QWidget *p = w->parentWidget(); p && p != area; p = p->parentWidget())
                inner = inner || (p->focusPolicy() & Qt::TabFocus);
            if (!inner)
                stops << w;
        }
    }
    chainTabOrder(stops);
}
