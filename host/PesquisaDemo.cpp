/*
 * Runs three search dialogs in sequence over a session opened elsewhere and prints the value each
 * returns. The local connection takes the default alias and wraps the caller's handle, staying in
 * scope until the last dialog has ended. Each result passes straight to say, so a dialog opens
 * only after the previous answer is written.
 */
#include "host/PesquisaDemo.h"

#include "dialogs/C_PesquisaGlobal.h"
#include "dialogs/C_PesquisaGlobal5.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <sqlite3.h>

namespace host {

namespace {
void say(QTextStream& out, const char* dialog, const QVariant& chosen)
{
    out << "abt050-host: " << dialog << ": "
        << (chosen.isNull() ? QStringLiteral("nada escolhido") : QStringLiteral("escolhido ") + chosen.toString())
        << "\n";
    // Flushed at once, so the answer is visible while the next dialog waits for the user.
    out.flush();
}
} // namespace

// A void pointer carries no type, so odbc alone decides how handle is read and must agree with
// what the caller passes.
void demoPesquisa(void* handle, bool odbc, QTextStream& out)
{
    // The dialogs' queries name "Data_Base": here, the host's own session.
    data::Connection connection;
    connection.setDatabaseName(data::DefaultAlias);
    if (odbc)
        connection.attachOdbcHandle(handle);
    else
        connection.attachHandle(static_cast<sqlite3*>(handle));

    dialogs::TF_PesquisaGlobal global;
    global.setCaption(QStringLiteral("Pesquisa de empresas"));
    global.Query->setSql(QStringList{QStringLiteral("select codigo_empresa, razao_social from kaldo_fis.empresa"),
                                     QStringLiteral("where upper(razao_social) like :WordSearch")});
    global.ResultField = 2;
    global.WordSearch = true;
    say(out, "F_PesquisaGlobal (empresas)", global.Open());

    const QString donos = QStringLiteral("select id_entidade, nome from kaldo_ven.entidade");
    dialogs::TF_PesquisaGlobal2 predicado;
    say(out, "F_PesquisaGlobal2 (pecuaristas)", predicado.Open(donos, 2, 2, 1, dialogs::pgWordSearch));

    // The row's address rides along, hidden.
    const data::Statement comRowid{QString(), QStringLiteral("select e.rowid, e.id_entidade, e.nome from kaldo_ven.entidade e"),
                                   QStringLiteral("select rowid as \"ROWID\", id_entidade, nome from kaldo_ven.entidade")};
    // The leading rowid moves nome from the second column to the third, and the second number
    // given to Open is 3 here against 2 in the previous dialog.
    dialogs::TF_PesquisaGlobal5 localiza;
    say(out, "F_PesquisaGlobal5 (pecuaristas)",
        localiza.Open(comRowid, 2, 3, 1, dialogs::pgWordSearch, QStringLiteral("nome")));
}

} // namespace host
