#include "controls/DateEdit.h"

#include "platform/app/Messages.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace controls {

namespace {
// Whether two texts hold the same numbers in the same order (leading zeros
// aside): "5/03/2026" and "05/03/2026" do, "31/02/2026" and "28/02/2026" not.
bool sameNumbers(const QString& a, const QString& b)
{
    static const QRegularExpression nonDigits(QStringLiteral("\\D+"));
    const QStringList x = a.split(nonDigits, Qt::SkipEmptyParts);
    const QStringList y = b.split(nonDigits, Qt::SkipEmptyParts);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x[i].toLongLong() != y[i].toLongLong())
            return false;
    return true;
}
} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    new ExitGuard(this);
}

bool TDateEdit::textIsDate() const
{
    QString t = lineEdit()->text();
    int pos = 0;
    if (validate(t, pos) == QValidator::Acceptable)
        return true;
    fixup(t);
    return validate(t, pos) == QValidator::Acceptable;
}

bool TDateEdit::exitAllowed()
{
    if (textIsDate())
        return true;
    app::Messages::show(app::Messages::standardText(QStringLiteral("Data inválida")), app::MsgType::Warning);
    setFocus();
    selectAll();
    return false;
}

QValidator::State TDateEdit::validate(QString& input, int& pos) const
{
    QString probe = input;
    int probePos = pos;
    const QValidator::State state = QDateEdit::validate(probe, probePos);
    // Qt would turn a day past the month's end into the month's last day.
    if (!sameNumbers(input, probe))
        return QValidator::Intermediate;
    input = probe;
    pos = probePos;
    return state;
}

void TDateEdit::fixup(QString& input) const
{
    // Padding is fine; another day, month or year than typed is not.
    QString probe = input;
    QDateEdit::fixup(probe);
    if (sameNumbers(input, probe))
        input = probe;
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    if (!exitAllowed())
        return true;
    // The window's focus chain, not the field's sections.
    return QWidget::focusNextPrevChild(next);
}

void TDateEdit::focusOutEvent(QFocusEvent* e)
{
    if (textIsDate()) {
        QDateEdit::focusOutEvent(e);
        return;
    }
    // The base would replace the text by the nearest date; only the line
    // edit hears of the focus going.
    QCoreApplication::sendEvent(lineEdit(), e);
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
        exitAllowed();
}

void TDateEdit::keyPressEvent(QKeyEvent* e)
{
    // Enter would make the base replace the text by the nearest date; the
    // window's Enter rule then asks the field whether it may be left.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !textIsDate()) {
        e->ignore();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

void TDateEdit::changeEvent(QEvent* e)
{
    // The base commits the text when its window is deactivated (a message
    // box opening), turning an impossible date into the nearest one.
    if (e->type() == QEvent::ActivationChange && !textIsDate()) {
        QWidget::changeEvent(e);
        return;
    }
    QDateEdit::changeEvent(e);
}

} // namespace controls
