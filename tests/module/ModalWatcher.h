#pragma once
// Answers the modal windows that the module opens while a test waits inside
// one of its calls, with real key presses, and records what was shown.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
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

private:
    void tick()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == last_)
            return;
        last_ = w;
        ShownWindow s{w->objectName(), w->windowTitle(), {}, QMessageBox::NoIcon};
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            s.text = box->text();
            s.icon = box->icon();
        }
        shown << s;
        // Esc: the box's OK, the window's close.
        QTest::keyClick(w, Qt::Key_Escape);
    }

    QTimer timer_;
    QPointer<QWidget> last_;
};
