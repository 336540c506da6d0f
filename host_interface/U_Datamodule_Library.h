#pragma once
// The data module shared by every window of the module: the one database
// connection behind the alias "Data_Base", the language dispatcher, and the
// translator of the widget suite's own texts.
#include "platform/i18n/Localizer.h"

#include <QObject>

namespace data { class Connection; }
namespace i18n { class LangDispatcher; }

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner);
    ~TDataModule_Library() override;

    data::Connection* Database1 = nullptr;
    i18n::LangDispatcher* siLangDispatcher_Main = nullptr;
    i18n::Localizer cxLocalizer;

    // Uses the host's open handle (an sqlite3*, or an SQLHDBC with odbc) as
    // Database1. On SQLite, the handle must carry Oracle's comparison rules
    // (KaldoRules.h): one without them is let go of and refused with a
    // data::DatabaseError, as a handle of an unknown system is.
    void AttachHostHandle(void* handle, bool odbc);
    // After a login of the connection's own: role, session formats and the
    // current company from DEFAULT COMPANY.
    void Database1AfterConnect(data::Connection& sender);
    // Loads "traducaodevexpress.ini" from the host program's folder, if there.
    void DataModuleCreate();
    void SetEmpresa(double empresa);
};

// The single instance, created at start-up and destroyed by LibExit.
extern TDataModule_Library* DataModule_Library;
