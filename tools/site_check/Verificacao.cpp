#include "tools/site_check/Verificacao.h"

#include "errors/MensagemErro.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParams.h"
#include "platform/data/Sqlite.h"
#include "tools/comum/Sessao.h"
#include "tools/site_check/Regras.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTextStream>

#include <sql.h>
#include <sqlext.h>

namespace site_check {

namespace {

// The statements whose plans the report's speed depends on.
const QStringList ConsultasDoRelatorio{QStringLiteral("abt050/Q_Analitico"), QStringLiteral("abt050/Q_Sintetico")};

// Oracle's VARCHAR2 limit of a bound text, in bytes.


// Every statement embedded in the program, "<area>/<name>", in order.
QStringList instrucoes()
{
    QStringList nomes;
    const QString raiz = QStringLiteral(":/sql/");
    const QString sufixo = QStringLiteral(".oracle.sql");
    QDirIterator it(raiz, {QLatin1Char('*') + sufixo}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        nomes << caminho.mid(raiz.size(), caminho.size() - raiz.size() - sufixo.size());
    }
    nomes.sort();
    return nomes;
}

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
        if (!abrirSessao())
            return Falhou;
        sistemaEDriver();
        sessao();
        for (const QString& nome : instrucoes())
            passo(QStringLiteral("Instrução ") + nome, [&] { return instrucao(nome); });
        for (const QString& nome : ConsultasDoRelatorio)
            passo(QStringLiteral("Plano de ") + nome, [&] { return plano(nome); });
        passo(QStringLiteral("Mensagem longa pela função de mensagens de erro"), [&] { return mensagemLonga(); });
        return falhou_ ? Falhou : Ok;
    }

private:
    bool nativo() const { return conexao_.handle() != nullptr; }
    bool oracle() const { return conexao_.dialect() == data::Dialect::Oracle; }

    void linha(const QString& passo, const Resultado& r)
    {
        QString texto = passo;
        if (r.estado == Resultado::Ok && !r.texto.isEmpty())
            texto += QStringLiteral(": ") + r.texto;
        texto += QStringLiteral(" ... ");
        switch (r.estado) {
        case Resultado::Ok: texto += QStringLiteral("ok"); break;
        case Resultado::Falhou: texto += QStringLiteral("falhou: ") + r.texto; break;
        case Resultado::Ignorado: texto += QStringLiteral("ignorado: ") + r.texto; break;
        }
        // One line a step, whatever the database's message holds.
        texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
        saida_ << texto << Qt::endl;
        falhou_ = falhou_ || r.estado == Resultado::Falhou;
    }

    // A step's failure is its line; the next step still runs.
    template <class F>
    void passo(const QString& nome, F&& f)
    {
        Resultado r;
        try {
            r = f();
        } catch (const data::DatabaseError& e) {
            r = Resultado::falhou(e.message());
        } catch (const std::exception& e) {
            // A field error of the query layer comes as ": <text>".
            QString texto = core::errorText(e);
            if (texto.startsWith(QLatin1String(": ")))
                texto.remove(0, 2);
            r = Resultado::falhou(texto);
        }
        linha(nome, r);
    }

    bool abrirSessao()
    {
        try {
            sessao_.abrir();
        } catch (const data::DatabaseError& e) {
            erroSessao_ = e.message();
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
        if (nativo())
            data::sqlite::select(conexao_.handle(), texto, params, colunas, linhas);
        else
            data::odbc::select(conexao_.odbcHandle(), conexao_.dialect(), texto, params, colunas, linhas);
    }

    QStringList lerTextos(const QString& texto, int coluna = 0)
    {
        data::Columns colunas;
        data::RowStore linhas;
        ler(texto, {}, colunas, linhas);
        QStringList textos;
        for (int r = 0; r < linhas.rowCount(); ++r)
            textos << linhas.value(r, coluna < 0 ? int(colunas.names.size()) + coluna : coluna).toString();
        return textos;
    }

    void sistemaEDriver()
    {
        if (nativo()) {
            passo(QStringLiteral("Sistema do banco de dados"), [&] {
                return Resultado::ok(QStringLiteral("SQLite ") + lerTextos(QStringLiteral("select sqlite_version()")).value(0));
            });
            linha(QStringLiteral("Driver"), Resultado::ok(QStringLiteral("SQLite (nativo)")));
            return;
        }
        const data::odbc::Handle dbc = conexao_.odbcHandle();
        passo(QStringLiteral("Sistema do banco de dados"), [&] {
            return Resultado::ok(data::odbc::info(dbc, SQL_DBMS_NAME) + QLatin1Char(' ') + data::odbc::info(dbc, SQL_DBMS_VER));
        });
        passo(QStringLiteral("Driver"), [&] {
            return Resultado::ok(data::odbc::info(dbc, SQL_DRIVER_NAME) + QLatin1Char(' ') + data::odbc::info(dbc, SQL_DRIVER_VER));
        });
    }

    void sessao()
    {
        if (!oracle()) {
            linha(QStringLiteral("Parâmetros de data e ordenação da sessão"),
                  Resultado::ignorado(QStringLiteral("fixos na versão SQLite do banco (datas dd/mm/aaaa, dias da semana em português)")));
            linha(QStringLiteral("Papel do banco de dados"),
                  Resultado::ignorado(QStringLiteral("a versão SQLite do banco não tem papéis")));
            return;
        }
        passo(QStringLiteral("Parâmetros de data e ordenação da sessão"), [&] {
            data::Columns colunas;
            data::RowStore linhas;
            ler(QStringLiteral("select parameter, value from nls_session_parameters where parameter in "
                               "('NLS_DATE_FORMAT','NLS_DATE_LANGUAGE','NLS_SORT','NLS_COMP') order by parameter"),
                {}, colunas, linhas);
            QStringList valores;
            for (int r = 0; r < linhas.rowCount(); ++r)
                valores << linhas.value(r, 0).toString() + QLatin1Char('=') + linhas.value(r, 1).toString();
            if (valores.size() < 4)
                return Resultado::falhou(QStringLiteral("a sessão informou %1 de 4 parâmetros (%2)")
                                             .arg(valores.size())
                                             .arg(valores.join(QStringLiteral(", "))));
            return Resultado::ok(valores.join(QStringLiteral(", ")));
        });
        // The login's after-connect step sets the role first.
        linha(QStringLiteral("Papel do banco de dados (SET ROLE)"),
              erroSessao_.isEmpty() ? Resultado::ok() : Resultado::falhou(erroSessao_));
    }

    // The usual values of the module's parameter names; any other name goes
    // as null, and is named in the step's line.
    std::vector<data::Param> valores(const QString& texto, QStringList& semValor) const
    {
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

    QString tiposDasColunas(const QString& texto, const std::vector<data::Param>& params, const data::Columns& lidas)
    {
        QStringList tipos;
        if (nativo()) {
            const QStringList declarados = data::sqlite::declaredTypes(conexao_.handle(), texto);
            for (int c = 0; c < lidas.names.size(); ++c) {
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

    Resultado instrucao(const QString& nome)
    {
        const data::Statement s = data::Statement::load(nome);
        const QString& texto = s.text(conexao_.dialect());
        if (data::isBlankSql(texto))
            return Resultado::ok(QStringLiteral("nada a executar nesta versão do banco (só comentários)"));
        QStringList semValor;
        const std::vector<data::Param> params = valores(texto, semValor);
        const QString nulos = semValor.isEmpty() ? QString()
                                                 : QStringLiteral(" (%1 sem valor conhecido, nulo)").arg(semValor.join(QStringLiteral(", ")));
        QElapsedTimer relogio;
        relogio.start();
        if (soLeitura(s)) {
            data::Columns colunas;
            data::RowStore linhas;
            ler(texto, params, colunas, linhas);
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
                const data::sqlite::Transaction desfeita(conexao_.handle());
                data::sqlite::execute(conexao_.handle(), texto, params);
            }
            return Resultado::ok(QStringLiteral("grava no banco: executada numa transação desfeita, %1 ms%2")
                                     .arg(relogio.elapsed())
                                     .arg(nulos));
        }
        // A PL/SQL block may commit by itself and a role is no transaction:
        // through ODBC a writing statement is only prepared.
        data::odbc::describe(conexao_.odbcHandle(), conexao_.dialect(), texto, params);
        return Resultado::ok(QStringLiteral("grava no banco: só preparada, não executada%1").arg(nulos));
    }

    Resultado plano(const QString& nome)
    {
        const data::Statement s = data::Statement::load(nome);
        QStringList semValor;
        const QString& texto = s.text(conexao_.dialect());
        const std::vector<data::Param> params = valores(texto, semValor);
        if (oracle()) {
            // PLAN_TABLE is a temporary table of the session: the plan goes
            // with it, nothing stays in the site's tables.
            data::odbc::execute(conexao_.odbcHandle(), data::Dialect::Oracle, QStringLiteral("EXPLAIN PLAN FOR ") + texto, params);
            return planoOracle(lerTextos(QStringLiteral("select plan_table_output from table(dbms_xplan.display)")));
        }
        data::Columns colunas;
        data::RowStore linhas;
        ler(QStringLiteral("EXPLAIN QUERY PLAN ") + texto, params, colunas, linhas);
        QStringList detalhes;
        // The step's text is the last column ("detail").
        for (int r = 0; r < linhas.rowCount(); ++r)
            detalhes << linhas.value(r, int(colunas.names.size()) - 1).toString();
        return planoSqlite(detalhes);
    }

    Resultado mensagemLonga()
    {
        if (!oracle())
            return Resultado::ignorado(QStringLiteral("o limite de 4.000 bytes de um texto é do Oracle"));
        QString longa;
        while (longa.toUtf8().size() <= errors::LimiteTextoBanco)
            longa += QStringLiteral("ORA-20001: Não foi possível concluir a operação; verifique a configuração da sessão. ");
        // The error dialog's own path: the lookup gets at most 4,000 bytes,
        // cut at a character.
        const QString enviada = errors::cortarEmBytes(longa);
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
    data::Connection& conexao_ = sessao_.conexao();
    QString erroSessao_;
    bool falhou_ = false;
};

} // namespace

Saida verificar(const Opcoes& opcoes, QTextStream& saida) { return Verificacao(opcoes, saida).executar(); }

} // namespace site_check
