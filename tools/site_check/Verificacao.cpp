/*
 * Checks a site's database from end to end: one login, then a fixed series of steps that all share
 * one connection and one Passos object, which writes their lines and remembers whether one failed.
 * A failed step does not stop the series; only a login that leaves no connection does. The
 * module's own SQL resources supply the statements to try, and each is handled by whether it reads
 * or writes and by what the connection is (native SQLite, Oracle, or another database through
 * ODBC).
 */
#include "tools/site_check/Verificacao.h"

#include "errors/MensagemErro.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParams.h"
#include "platform/data/Sqlite.h"
#include "tools/comum/Sessao.h"
#include "tools/site_check/Etapas.h"
#include "tools/site_check/Regras.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTextStream>

#include <sql.h>
#include <sqlext.h>

namespace site_check {

// Finds the statements by walking the program's resources, so a new .oracle.sql file joins the
// check, and the privileges it collects, without being listed anywhere.
QStringList instrucoesDoModulo()
{
    QStringList nomes;
    const QString raiz = QStringLiteral(":/sql/");
    const QString sufixo = QStringLiteral(".oracle.sql");
    QDirIterator it(raiz, {QLatin1Char('*') + sufixo}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        // Cuts the root and the suffix off, leaving the name Statement::load takes:
        // ":/sql/abt050/Q_Analitico.oracle.sql" has 35 characters, less 6 and 11 leaves the 18 of
        // "abt050/Q_Analitico".
        nomes << caminho.mid(raiz.size(), caminho.size() - raiz.size() - sufixo.size());
    }
    // Sorted so that the order of the report's lines does not hang on the order the directory walk
    // gives.
    nomes.sort();
    return nomes;
}

namespace {

// The statements whose plans the report's speed depends on.
const QStringList ConsultasDoRelatorio{QStringLiteral("abt050/Q_Analitico"), QStringLiteral("abt050/Q_Sintetico"),
                                       QStringLiteral("abt050/Q_TotalGeral")};

class Verificacao {
public:
    Verificacao(const Opcoes& opcoes, QTextStream& saida)
        : opcoes_(opcoes), saida_(saida), sessao_(opcoes.banco, opcoes.usuario, opcoes.empresa)
    {
    }

    Saida executar()
    {
        saida_ << QStringLiteral("Verificação do banco de dados do módulo ABT050: empresa %1, período de %2 a %3")
                      .arg(opcoes_.empresa)
                      .arg(opcoes_.dataInicial.toString(FormatoData), opcoes_.dataFinal.toString(FormatoData))
               << Qt::endl;
        // The test is whether a connection exists, not whether the login succeeded: a login that
        // failed halfway has its failed line already and the steps below still run.
        if (!abrirSessao())
            return Falhou;
        // What an administrator asks first: may this user see the company.
        acessoAEmpresa(passos_);
        versoes(passos_);
        // Must come before the statements: on Oracle it sets role, session settings and company
        // again, and the statements below run in the session it leaves.
        papelEParametros(passos_);
        relogioDoServidor(passos_);
        for (const QString& nome : instrucoesDoModulo())
            passo(QStringLiteral("Instrução ") + nome, [&] { return instrucao(nome); });
        planos(passos_, ConsultasDoRelatorio);
        leituraMesAMes(passos_);
        passo(QStringLiteral("Mensagem longa pela função de mensagens de erro"), [&] { return mensagemLonga(); });
        return passos_.falhou() ? Falhou : Ok;
    }

private:
    bool nativo() const { return passos_.nativo(); }
    bool oracle() const { return passos_.oracle(); }
    void linha(const QString& passo, const Resultado& r) { passos_.linha(passo, r); }
    void passo(const QString& nome, const std::function<Resultado()>& f) { passos_.passo(nome, f); }

    // Keeps the login's error as text instead of letting it escape, because the step's line is
    // written in both cases and the connection decides whether to go on.
    bool abrirSessao()
    {
        try {
            sessao_.abrir();
        } catch (const data::DatabaseError& e) {
            erroSessao_ = motivo(e);
        } catch (const std::exception& e) {
            erroSessao_ = core::errorText(e);
        }
        const QString passo = QStringLiteral("Sessão do usuário %1").arg(sessao_.usuario());
        // A failing step after the login leaves the login: the steps after
        // it still say what they can.
        linha(passo, erroSessao_.isEmpty() ? Resultado::ok() : Resultado::falhou(erroSessao_));
        return conexao_.isConnected();
    }

    void ler(const QString& texto, const std::vector<data::Param>& params, data::Columns& colunas, data::RowStore& linhas)
    {
        passos_.ler(texto, params, colunas, linhas);
    }

    // The usual values of the module's parameter names; any other name goes
    // as null, and is named in the step's line.
    std::vector<data::Param> valores(const QString& texto, QStringList& semValor) const
    {
        // One Param for each name parseParamNames gives, in its order. Names are compared in lower
        // case, but semValor keeps the statement's own spelling, for the report.
        std::vector<data::Param> params;
        for (const QString& nome : data::parseParamNames(texto)) {
            data::Param p(nome);
            const QString n = nome.toLower();
            if (n == QLatin1String("codigo_empresa") || n == QLatin1String("empresa"))
                p.setAsFloat(double(opcoes_.empresa));
            else if (n == QLatin1String("data_inicial"))
                p.setAsDate(opcoes_.dataInicial);
            else if (n == QLatin1String("data_final"))
                p.setAsDate(opcoes_.dataFinal);
            else if (n == QLatin1String("1"))
                p.setAsString(QStringLiteral("ORA-00942: tabela ou visão não existe"));
            else
                semValor << QLatin1Char(':') + nome;
            params.push_back(p);
        }
        return params;
    }

    // Describes the columns as "NAME TYPE, NAME TYPE". The native branch pairs the names already
    // read with SQLite's declared types by position and ignores the parameters; the ODBC branch
    // describes the statement anew and ignores the columns read.
    QString tiposDasColunas(const QString& texto, const std::vector<data::Param>& params, const data::Columns& lidas)
    {
        QStringList tipos;
        if (nativo()) {
            const QStringList declarados = data::sqlite::declaredTypes(conexao_.handle(), texto);
            for (int c = 0; c < lidas.names.size(); ++c) {
                // SQLite declares a type only for a column taken straight from a table, so an
                // empty one is shown as an expression; value(c) also gives an empty text past the
                // list's end.
                const QString tipo = declarados.value(c);
                tipos << lidas.names[c] + QLatin1Char(' ') + (tipo.isEmpty() ? QStringLiteral("(expressão)") : tipo);
            }
        } else {
            for (const data::odbc::ColumnType& c :
                 data::odbc::describe(conexao_.odbcHandle(), conexao_.dialect(), texto, params))
                tipos << c.name + QLatin1Char(' ') + data::odbc::sqlTypeName(c.sqlType);
        }
        return tipos.join(QStringLiteral(", "));
    }

    // Tries one statement as far as it may go: a query is run and read, a writing one is run and
    // undone on native SQLite, parsed on Oracle, and only prepared on any other ODBC connection.
    Resultado instrucao(const QString& nome)
    {
        const data::Statement s = data::Statement::load(nome);
        const QString& texto = s.text(conexao_.dialect());
        // Tested on this connection's text only: a statement may have work to do on one database
        // and none on the other.
        if (data::isBlankSql(texto))
            return Resultado::ok(QStringLiteral("nada a executar nesta versão do banco (só comentários)"));
        QStringList semValor;
        const std::vector<data::Param> params = valores(texto, semValor);
        const QString nulos = semValor.isEmpty() ? QString()
                                                 : QStringLiteral(" (%1 sem valor conhecido, nulo)").arg(semValor.join(QStringLiteral(", ")));
        QElapsedTimer relogio;
        relogio.start();
        // Judged on both texts, not just this one: if the Oracle text writes, the statement takes
        // the writing path on SQLite too.
        if (soLeitura(s)) {
            data::Columns colunas;
            data::RowStore linhas;
            ler(texto, params, colunas, linhas);
            // Taken before the columns are described, so that the time shown is the query's alone.
            const qint64 ms = relogio.elapsed();
            return Resultado::ok(QStringLiteral("%1 linhas, %2 ms%3; colunas: %4")
                                     .arg(linhas.rowCount())
                                     .arg(ms)
                                     .arg(nulos, tiposDasColunas(texto, params, colunas)));
        }
        if (nativo()) {
            // Every change on SQLite is undone with its transaction, the
            // session's temporary tables included.
            {
                // No commit follows, so the end of this inner block undoes the changes; that
                // happens before the line is made, and the time shown includes it.
                const data::sqlite::Transaction desfeita(conexao_.handle());
                data::sqlite::execute(conexao_.handle(), texto, params);
            }
            return Resultado::ok(QStringLiteral("grava no banco: executada numa transação desfeita, %1 ms%2")
                                     .arg(relogio.elapsed())
                                     .arg(nulos));
        }
        // A PL/SQL block may commit by itself and a role is no transaction:
        // through ODBC a writing statement is never run. Oracle parses it.
        if (oracle()) {
            // Only the text goes along, since a parse needs no parameter values. A SET ROLE is
            // answered there without a parse, as its own step has run it.
            Resultado r = analisarEscrita(passos_, texto);
            r.texto += nulos;
            return r;
        }
        // The columns it returns are dropped; the call is made for the preparation alone.
        data::odbc::describe(conexao_.odbcHandle(), conexao_.dialect(), texto, params);
        return Resultado::ok(QStringLiteral("grava no banco: só preparada, não executada%1").arg(nulos));
    }

    Resultado mensagemLonga()
    {
        if (!oracle())
            return Resultado::ignorado(QStringLiteral("o limite de 4.000 bytes de um texto é do Oracle"));
        QString longa;
        // Measured in UTF-8 bytes because accented letters take two: the sentence has 85
        // characters but 92 bytes, so the loop stops after 44 copies, at 4,048 bytes, though that
        // is only 3,740 characters.
        while (longa.toUtf8().size() <= errors::LimiteTextoBanco)
            longa += QStringLiteral("ORA-20001: Não foi possível concluir a operação; verifique a configuração da sessão. ");
        // The error dialog's own path: the lookup gets at most 4,000 bytes,
        // cut at a character.
        const QString enviada = errors::cortarEmBytes(longa);
        // Gets the uncut text, so that the function does its own cutting; the copy cut above
        // serves only for the byte counts in the results.
        const QString devolvida = errors::mensagemErro(longa);
        if (devolvida.isEmpty())
            return Resultado::falhou(QStringLiteral("a função não devolveu texto para %1 bytes").arg(enviada.toUtf8().size()));
        return Resultado::ok(QStringLiteral("%1 bytes enviados, %2 caracteres devolvidos")
                                 .arg(enviada.toUtf8().size())
                                 .arg(devolvida.size()));
    }

    const Opcoes& opcoes_;
    QTextStream& saida_;
    ferramentas::Sessao sessao_;
    // Members are initialised in the order declared: conexao_ refers into sessao_, and passos_
    // takes conexao_, so these must stay below the session.
    data::Connection& conexao_ = sessao_.conexao();
    QString erroSessao_;
    Passos passos_{opcoes_, conexao_, saida_};
};

} // namespace

// The temporary lives until executar returns, which is as long as its references to the caller's
// options and stream are needed.
Saida verificar(const Opcoes& opcoes, QTextStream& saida) { return Verificacao(opcoes, saida).executar(); }

} // namespace site_check
