#pragma once
// The Tab order of the module's windows: the designs' speed buttons, which
// take no focus from a click, are commands the keyboard reaches too.
class QWidget;

namespace controls {

// Every command of the window is reached with Tab: the designs' speed
// buttons, which take no focus, take it from Tab (a click still leaves the
// focus where it was, so the focused field's exit runs before the command)
// and come last in the Tab order, after the fields. A window with no focus
// yet, or with one of them focused, gets its first field.
void reachCommandsWithTab(QWidget* window);
// Whether w is such a command: a speed button that takes the focus from Tab
// alone. The Tab order is a ring, so the commands placed after the last
// field also stand before the first: a step from no focus passes them.
bool isTabOnlyCommand(const QWidget* w);
// The first control of the Tab ring past those commands, or null.
QWidget* firstField(QWidget* window);

} // namespace controls
