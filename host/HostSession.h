#pragma once
// What the enterprise system's host program does around the module: its own
// database session, the hand-over rows, and the calls of the module's exports.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace host {

// The host's parameters for the module, written as "*BDE*" rows.
std::vector<std::pair<QString, QString>> handOverParams(const QString& dbDir, const QString& user,
                                                        int language, int company);

// Writes the hand-over rows in order (n_value 1, 2, ...).
void writeHandOverRows(sqlite3* db, const std::vector<std::pair<QString, QString>>& params);
// The same through the host's ODBC connection (an SQLHDBC).
void writeHandOverRows(void* hdbc, const std::vector<std::pair<QString, QString>>& params);

// Demo of the module's error handling. The next hand-over fails with an
// accounting-integration error ("CTB_ONLINE"), with three inconsistencies
// pending, until stopAccountingError.
void raiseAccountingErrorOnHandOver(sqlite3* db);
void stopAccountingError(sqlite3* db);
// The session loses the schema of the companies (the files stay as they
// are), so the module's next statement on them fails.
void dropCompanyTable(sqlite3* db);

// The file could not be loaded (the loader's text), or it is a library but
// not the module (it lacks the three exports: `loaded` true).
class ModuleLoadError : public std::runtime_error {
public:
    ModuleLoadError(const std::string& text, bool loaded) : std::runtime_error(text), loaded_(loaded) {}
    bool loaded() const noexcept { return loaded_; }

private:
    bool loaded_;
};

// The module loaded with dlopen; unloaded when destroyed. Throws
// ModuleLoadError.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void (*DBSync)(int, void*, int) = nullptr;
    void (*Ex_F_RSaldoDisponivelVencimento)(int, unsigned char) = nullptr;
    void (*LibExit)() = nullptr;

private:
    void* handle_ = nullptr;
};

} // namespace host
