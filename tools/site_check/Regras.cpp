#include "tools/site_check/Regras.h"

#include "platform/data/SqlParams.h"

#include <QRegularExpression>

namespace site_check {

namespace {

bool umaConsulta(const QString& texto)
{
    // Comments blanked first: a rendition starts with its notes.
    QString sql = data::toPositional(texto, true).text.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    static const QRegularExpression consulta(QStringLiteral("^(select|with)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return consulta.match(sql).hasMatch() && !sql.contains(QLatin1Char(';'));
}

} // namespace

bool soLeitura(const data::Statement& s) { return umaConsulta(s.oracle) && umaConsulta(s.sqlite); }

Resultado planoOracle(const QStringList& linhas)
{
    static const QRegularExpression completa(QStringLiteral("TABLE ACCESS (STORAGE )?FULL\\s*\\|\\s*ALCADA_COMPRA_DIARIA\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The table read by the rows an index gave, or (for an index that holds
    // every column asked) the index alone; the site's index name is its own,
    // so only the table's name in it is looked for.
    static const QRegularExpression indice(
        QStringLiteral("(TABLE ACCESS BY (LOCAL |GLOBAL )?INDEX ROWID( BATCHED)?\\s*\\|\\s*ALCADA_COMPRA_DIARIA\\b)|"
                       "(INDEX [A-Z ]*SCAN\\s*\\|\\s*\\w*ALCADA\\w*)"),
        QRegularExpression::CaseInsensitiveOption);
    bool porIndice = false;
    for (const QString& l : linhas) {
        if (completa.match(l).hasMatch())
            return Resultado::falhou(QStringLiteral("leitura completa da tabela ALCADA_COMPRA_DIARIA"));
        porIndice = porIndice || indice.match(l).hasMatch();
    }
    if (!porIndice)
        return Resultado::falhou(QStringLiteral("o plano não mostra acesso por índice a ALCADA_COMPRA_DIARIA"));
    return Resultado::ok(QStringLiteral("índice de empresa e data"));
}

Resultado planoSqlite(const QStringList& detalhes)
{
    static const QRegularExpression completa(QStringLiteral("^SCAN (TABLE )?alcada_compra_diaria\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    bool porIndice = false;
    for (const QString& d : detalhes) {
        if (completa.match(d.trimmed()).hasMatch())
            return Resultado::falhou(QStringLiteral("leitura completa da tabela alcada_compra_diaria"));
        porIndice = porIndice || d.contains(QLatin1String("ux_alcada_empresa_data"), Qt::CaseInsensitive);
    }
    if (!porIndice)
        return Resultado::falhou(QStringLiteral("o plano não usa o índice ux_alcada_empresa_data"));
    return Resultado::ok(QStringLiteral("ux_alcada_empresa_data"));
}

} // namespace site_check
