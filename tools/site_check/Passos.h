#pragma once
// What every group of the check's steps shares: the options, the session
// the steps run on, and the way a step's line is printed. A step's failure
// is its line; the next step still runs.
#include "platform/data/Connection.h"
#include "platform/data/Param.h"
#include "platform/data/RowStore.h"
#include "tools/site_check/Opcoes.h"
#include "tools/site_check/Regras.h"

#include <QStringList>
#include <functional>
#include <vector>

class QTextStream;
namespace data { class DatabaseError; }

namespace site_check {

class Passos {
public:
    // Neither is owned: both outlive the check.
    Passos(const Opcoes& opcoes, data::Connection& conexao, QTextStream& saida)
        : opcoes(opcoes), conexao(conexao), saida_(saida)
    {
    }

    const Opcoes& opcoes;
    data::Connection& conexao;

    // The line "passo[: texto] ... ok", "... falhou: motivo" or
    // "... ignorado: motivo", on one line whatever the texts hold.
    void linha(const QString& passo, const Resultado& r);
    // Runs a check and prints its line; an error it throws is its failure.
    void passo(const QString& nome, const std::function<Resultado()>& verificar);
    // Lines that go with the step printed last (a plan), indented under it.
    void detalhes(const QStringList& linhas);
    bool falhou() const { return falhou_; }

    // SQLite's own API (the rendition's files) or ODBC.
    bool nativo() const { return conexao.handle() != nullptr; }
    bool oracle() const { return conexao.dialect() == data::Dialect::Oracle; }

    // A statement's rows, read whole on the session.
    void ler(const QString& texto, const std::vector<data::Param>& params, data::Columns& colunas, data::RowStore& linhas);
    // One column of a statement's rows as texts (a negative column counts
    // from the last).
    QStringList lerTextos(const QString& texto, int coluna = 0);
    // Runs a statement that returns no rows.
    void executar(const QString& texto, const std::vector<data::Param>& params = {});

private:
    QTextStream& saida_;
    bool falhou_ = false;
};

// A database's refusal as the administrator looks it up: the SQLSTATE, when
// the driver gave one, before the driver's own words.
QString motivo(const data::DatabaseError& e);

} // namespace site_check
