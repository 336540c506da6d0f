#include "controls/FormBase.h"

#include "controls/GuardedExit.h"
#include "controls/TabOrder.h"
#include "platform/app/Dispatcher.h"
#include "platform/app/ModuleApplication.h"
#include "platform/core/Errors.h"
#include "platform/core/ScopeExit.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QShowEvent>

namespace controls {

FormBase::FormBase(QWidget* owner) : QDialog(owner) { setWindowIcon(app::ModuleApplication::icon()); }

FormBase::~FormBase() = default;

void FormBase::FormCreate(QObject*) { app::ModuleApplication::processMessages(); }

void FormBase::FormShow(QObject*) {}

void FormBase::discardHalfMade() { delete this; }

void FormBase::runFormCreate()
{
    if (formCreated_)
        return;
    formCreated_ = true;
    if (createFailure_ == CreateFailure::Reported)
        app::dispatch(this, [this] { FormCreate(this); });
    else
        FormCreate(this);
}

void FormBase::onClick(QAbstractButton* button, NotifyEvent handler)
{
    Click& bound = clicks_[button];
    bound.handler = std::move(handler);
    // A button gone leaves its entry behind; one made later at the same
    // address is a new button, unguarded until it is bound so.
    if (bound.button == button)
        return;
    bound.button = button;
    bound.guarded = false;
    // One connection per button: every click goes to the handler bound at
    // that moment.
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        app::dispatch(button, [&] {
            auto found = clicks_.find(button);
            if (found == clicks_.end())
                return;
            // Copies: the handler may bind the button again while it runs.
            const NotifyEvent run = found->second.handler;
            if (found->second.guarded)
                runGuarded(run, button);
            else if (run)
                run(button);
        });
    });
}

void FormBase::bindGuarded(QAbstractButton* button, NotifyEvent handler)
{
    onClick(button, std::move(handler));
    // For good: whatever is bound to the button later runs guarded too.
    clicks_[button].guarded = true;
}

void FormBase::runGuarded(const NotifyEvent& handler, QObject* sender)
{
    // The focused field's exit processing runs first, so a value being typed
    // is committed or refused before the command reads it; the field has
    // the focus again when the command is over.
    const CommandFocus focus(this);
    if (!leaveFocusedField(this))
        core::Abort();
    // A click dispatched by a loop inside the running command (the preview,
    // a message box) must not start a command again.
    if (commandRunning_)
        core::Abort();
    commandRunning_ = true;
    QPointer<FormBase> self(this);
    core::ScopeExit reset([self] {
        if (self)
            self->commandRunning_ = false;
    });
    if (handler)
        handler(sender);
}

void FormBase::showEvent(QShowEvent* event)
{
    if (markFocusOnShow_)
        setAttribute(Qt::WA_KeyboardFocusChange, true);
    reachCommandsWithTab(this);
    QDialog::showEvent(event);
    if (!event->spontaneous())
        app::dispatch(this, [this] { FormShow(this); });
}

void FormBase::keyPressEvent(QKeyEvent* event)
{
    // With the dialog's own Esc off, Esc closes a window only through its
    // handlers (a Sair action's short cut), never around them.
    if (escKey_ == EscKey::Ignored && event->matches(QKeySequence::Cancel)) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace controls
