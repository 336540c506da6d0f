#pragma once
// The date field of the system's windows. Tab and Shift+Tab leave it, as
// they leave every other field; the arrow keys and typing move between day,
// month and year.
#include <QDateEdit>

namespace controls {

class TDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace controls
