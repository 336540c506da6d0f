#pragma once
// Answers the modal windows that the module opens while a test waits inside
// one of its calls, and records what was shown. A window is handed to the
// next queued action, or else closed with its close button or Esc (a box's OK).
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <QtTest/QTest>

struct ShownWindow {
    QString objectName;
    QString title;
    QString text;   // of a message box
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalWatcher : public QObject {
public:
    ModalWatcher()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &ModalWatcher::tick);
        timer_.start();
    }

    QList<ShownWindow> shown;
    QList<std::function<void(QWidget*)>> actions;
    // How long a window may take to become the active one before its
    // action runs; 0 for actions that send their events to the window
    // itself and need no short cut.
    int activeWithinMs = 5000;

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        // A window seen before (under a box that has closed) is not new.
        seen_.removeAll(nullptr);
        for (const QPointer<QWidget>& p : std::as_const(seen_))
            if (p == w)
                return;
        seen_ << w;
        ShownWindow s{w->objectName(), w->windowTitle(), {}, QMessageBox::NoIcon};
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.text = box->text();
            s.icon = box->icon();
        }
        shown << s;
        // Keys reach short cuts and mnemonics only in the active window; a
        // busy machine may show the window before it activates it.
        if (activeWithinMs > 0)
            (void)QTest::qWaitForWindowActive(w, activeWithinMs);
        if (!actions.isEmpty()) {
            actions.takeFirst()(w);
            return;
        }
        // A window's close button, or Esc (a box's OK).
        if (auto* close = w->findChild<QAbstractButton*>(QStringLiteral("B_Sair")))
            QTest::mouseClick(close, Qt::LeftButton);
        else
            QTest::keyClick(w, Qt::Key_Escape);
    }

    QTimer timer_;
    QList<QPointer<QWidget>> seen_;
};
