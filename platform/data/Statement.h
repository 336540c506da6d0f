#pragma once
// A statement in the two dialects the module speaks: the Oracle text of the
// enterprise database and its rendition for the SQLite database contract.
// Both live as resources side by side: ":/sql/<name>.oracle.sql" and
// ":/sql/<name>.sqlite.sql".
#include <QString>

namespace data {

enum class Dialect { Oracle, Sqlite };

struct Statement {
    QString name;
    QString oracle;
    QString sqlite;

    const QString& text(Dialect d) const { return d == Dialect::Oracle ? oracle : sqlite; }

    // Loads both texts of a named statement; throws if either is missing.
    static Statement load(const QString& name);
    // The same text for both dialects (statements that need no rendition).
    static Statement plain(const QString& text) { return {QString(), text, text}; }
};

} // namespace data
