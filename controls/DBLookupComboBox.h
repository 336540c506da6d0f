#pragma once
// A drop-down list of the rows of a query: each row shows its list field and
// stands for its key field. Setting a key that no row has selects nothing
// but keeps the key.
#include <QComboBox>
#include <QPointer>
#include <QVariant>

namespace data { class Query; }

namespace controls {

class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);

    // The list follows the query: it is read again whenever the query opens
    // and empties when the query closes.
    void setListSource(data::Query* query, const QString& keyField, const QString& listField);
    void reloadList();

    QVariant keyValue() const;
    void setKeyValue(const QVariant& key);
    // The text shown for the selected key (empty when none is selected).
    QString text() const { return currentIndex() < 0 ? QString() : currentText(); }

    // The list text of the first row of an open query whose key field holds
    // key, as the list shows it; a null string when no row has the key.
    static QString listText(const data::Query& query, const QString& keyField, const QString& listField,
                            const QVariant& key);

private:
    QPointer<data::Query> query_;
    QString keyField_;
    QString listField_;
    QVariant key_;
};

} // namespace controls
