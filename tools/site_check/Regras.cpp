/*
 * Judges SQL texts, execution plans and session settings without touching a database: text and
 * rows come in, and a verdict, a list of objects or a rewritten text goes out. objetosDoTexto
 * finds the tables and routines a statement names, and planoOracle uses that list to tie the
 * plan's rows back to tables. planoSqlite reaches the same kind of verdict from SQLite's bytecode.
 * The scanning relies on patterns over text whose comments and literals were blanked, not on a
 * parser, so it recognises just the shapes those patterns describe.
 */
#include "tools/site_check/Regras.h"

#include "platform/data/SqlParams.h"

#include <QRegularExpression>
#include <QSet>

namespace site_check {

namespace {

// True for a single SELECT or WITH statement. Semicolons at the end are dropped first, so one that
// remains inside marks a second statement: "select 1 from t; delete from t" is refused.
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

// Looks at the first word only, so objetosDoTexto calls it on text whose comments are already
// blanked.
bool blocoPlSql(const QString& texto)
{
    static const QRegularExpression bloco(QStringLiteral("^\\s*(begin|declare)\\b"), QRegularExpression::CaseInsensitiveOption);
    return bloco.match(texto).hasMatch();
}

// The text without comments, its literals blanked (quotes kept), so that
// nothing inside them reads as a name.
QString soCodigo(const QString& texto)
{
    QString t = data::toPositional(texto, true).text;
    // Literals are overwritten in place, so the text keeps its length and the quotes their
    // positions.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != QLatin1Char('\''))
            continue;
        qsizetype j = i + 1;
        for (; j < t.size(); ++j) {
            if (t[j] == QLatin1Char('\'')) {
                // A doubled quote is an escaped one and does not end the literal: in 'd''agua'
                // both inner quotes are blanked too, leaving seven spaces between the outer
                // quotes.
                if (j + 1 < t.size() && t[j + 1] == QLatin1Char('\'')) {
                    t[j] = t[j + 1] = QLatin1Char(' ');
                    ++j;
                    continue;
                }
                break;
            }
            t[j] = QLatin1Char(' ');
        }
        // Resuming from the closing quote keeps it from being taken as the opening of another
        // literal. If the literal never closes, j is the text's size and the loop ends.
        i = j;
    }
    return t;
}

// Adds an object, or merges it into the entry with the same name and type. Privileges and aliases
// are joined without duplicates, in the order first seen; a table and a routine of the same name
// stay apart.
void juntarUm(QList<Objeto>& em, const Objeto& o)
{
    for (Objeto& e : em) {
        if (e.nome != o.nome || e.tipo != o.tipo)
            continue;
        for (const QString& p : o.privilegios)
            if (!e.privilegios.contains(p))
                e.privilegios << p;
        for (const QString& a : o.apelidos)
            if (!e.apelidos.contains(a))
                e.apelidos << a;
        return;
    }
    em << o;
}

// Words that may follow a table's name in a FROM list or a DML statement
// and are not its alias.
bool palavraReservada(const QString& w)
{
    // The words are stored in uppercase, so w must come in uppercase to be found.
    static const QSet<QString> reservadas{
        QStringLiteral("WHERE"), QStringLiteral("UNION"),     QStringLiteral("GROUP"),  QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("CONNECT"),  QStringLiteral("START"),  QStringLiteral("INNER"),
        QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),     QStringLiteral("FULL"),   QStringLiteral("CROSS"),
        QStringLiteral("JOIN"),  QStringLiteral("ON"),        QStringLiteral("NATURAL"), QStringLiteral("SET"),
        QStringLiteral("VALUES"), QStringLiteral("MINUS"),    QStringLiteral("INTERSECT"), QStringLiteral("FETCH"),
        QStringLiteral("FOR"),   QStringLiteral("AND"),       QStringLiteral("OR"),     QStringLiteral("WITH"),
        QStringLiteral("SELECT"), QStringLiteral("FROM"),     QStringLiteral("PARTITION"), QStringLiteral("SAMPLE"),
        QStringLiteral("END"),   QStringLiteral("RETURNING"), QStringLiteral("LOG")};
    return reservadas.contains(w);
}

} // namespace

// Both dialects' texts must be plain queries; if either one is not, the statement does not count
// as read-only.
bool soLeitura(const data::Statement& s) { return umaConsulta(s.oracle) && umaConsulta(s.sqlite); }

// Lists each schema-qualified object once, with the privileges its uses require and the aliases it
// is given. Each name is classified from its neighbours: the verb just before it and the character
// or word just after it.
QList<Objeto> objetosDoTexto(const QString& texto)
{
    const QString t = soCodigo(texto);
    const bool bloco = blocoPlSql(t);
    // The module's objects all live in the enterprise system's schemas.
    static const QRegularExpression nome(
        QStringLiteral("(?<![\\w$#.])(kaldo\\w*)\\s*\\.\\s*([\\w$#]+)(?:\\s*\\.\\s*([\\w$#]+))?"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at the end because it runs on the text before a name, so it sees
    // only a verb that directly precedes that name.
    static const QRegularExpression antes(QStringLiteral("\\b(delete(\\s+from)?|update|insert\\s+into)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression apelido(QStringLiteral("^\\s+([A-Za-z][\\w$#]*)"));
    QList<Objeto> objetos;
    for (auto it = nome.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString seguinte = t.mid(m.capturedEnd()).trimmed();
        Objeto o;
        // A third part is left out of the name: kaldo.pacote.rotina is listed as KALDO.PACOTE,
        // since Oracle grants EXECUTE on the package and not on a routine inside it.
        o.nome = (m.captured(1) + QLatin1Char('.') + m.captured(2)).toUpper();
        // A call shows as a third name part, an opening parenthesis or, inside a PL/SQL block, a
        // semicolon right after the name, which is how a procedure without arguments is called.
        const bool chamada = !m.captured(3).isEmpty() || seguinte.startsWith(QLatin1Char('('))
            || (bloco && seguinte.startsWith(QLatin1Char(';')));
        const QRegularExpressionMatch dml = antes.match(t.left(m.capturedStart()));
        // The verb outweighs the parenthesis: in "insert into kaldo.t (a, b)" the parenthesis
        // opens a column list, and without this test the table would be listed as a routine.
        if (chamada && !dml.hasMatch()) {
            o.tipo = Objeto::Rotina;
            o.privilegios << QStringLiteral("EXECUTE");
        } else {
            // Only the verb's first word is the privilege: "insert into" gives INSERT. With no
            // verb before the name, the table is being read and needs SELECT.
            const QString verbo = dml.hasMatch() ? dml.captured(1).section(QLatin1Char(' '), 0, 0).toUpper() : QString();
            o.privilegios << (verbo.isEmpty() ? QStringLiteral("SELECT") : verbo);
            const QRegularExpressionMatch a = apelido.match(t.mid(m.capturedEnd()));
            // In "from kaldo.t p where" the next word is P, an alias; in "from kaldo.t where" it
            // is WHERE, which must not be recorded as one.
            if (a.hasMatch() && !palavraReservada(a.captured(1).toUpper()))
                o.apelidos << a.captured(1).toUpper();
        }
        juntarUm(objetos, o);
    }
    return objetos;
}

// Merges by the same name and type rule, so an object used by several statements ends up with the
// privileges of them all.
void juntar(QList<Objeto>& em, const QList<Objeto>& outros)
{
    for (const Objeto& o : outros)
        juntarUm(em, o);
}

// Replaces a statement's named parameters with the texts valor returns. toPositional turns each
// name into a question mark and lists the names in order, and the loop matches them up again one
// by one.
QString comLiterais(const QString& texto, const std::function<QString(const QString&)>& valor)
{
    const data::PositionalSql p = data::toPositional(texto, true);
    QString saida;
    qsizetype marcador = 0;
    // Holds the quote character that is open, or null outside quotes. A question mark inside a
    // literal or a quoted name is copied as it stands and uses up no parameter name.
    QChar aspas;
    for (const QChar c : p.text) {
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();   // a doubled quote closes and opens again
            saida += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            aspas = c;
            saida += c;
        } else if (c == QLatin1Char('?') && marcador < p.names.size()) {
            const QString& n = p.names[marcador++];
            const QString v = valor(n);
            // An empty value puts the named parameter back. With empresa giving 7 and outro giving
            // nothing, "a = ? and b = ?" becomes "a = 7 and b = :outro". The index has already
            // advanced, so later names stay aligned.
            saida += v.isEmpty() ? QLatin1Char(':') + n : v;
        } else {
            saida += c;
        }
    }
    return saida;
}

// Wraps a statement in a block that has Oracle parse it without executing it. This holds for DML
// and PL/SQL blocks; Oracle carries out DDL during the parse itself, so DDL must not be passed
// here.
QString blocoDeAnalise(const QString& texto)
{
    QString sql = texto.trimmed();
    // A DML statement goes without its terminator; a block keeps its own.
    if (!blocoPlSql(sql))
        while (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
    // The statement travels inside a PL/SQL literal, so its own quotes are doubled: 'DY' becomes
    // ''DY''.
    sql.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The handler closes the cursor and raises the error again, so a refused statement leaves no
    // cursor open and its message still reaches the caller.
    return QStringLiteral("declare\n"
                          "  c integer := dbms_sql.open_cursor;\n"
                          "begin\n"
                          "  dbms_sql.parse(c, '%1', dbms_sql.native);\n"
                          "  dbms_sql.close_cursor(c);\n"
                          "exception when others then\n"
                          "  if dbms_sql.is_open(c) then dbms_sql.close_cursor(c); end if;\n"
                          "  raise;\n"
                          "end;")
        .arg(sql);
}

// Fails the plan if any row is a full read, and otherwise requires an indexed access to the table
// named in Alcada. The plan comes as the text lines of dbms_xplan, read back by pattern.
Resultado planoOracle(const QStringList& linhas, const QList<Objeto>& tabelas)
{
    // Takes id, operation and object from a row such as "|*  2 |  INDEX RANGE SCAN | IX_A |",
    // giving 2, INDEX RANGE SCAN and IX_A. The header has no number in its first column and does
    // not match.
    static const QRegularExpression operacao(QStringLiteral("^\\|\\s*\\*?\\s*(\\d+)\\s*\\|\\s*([^|]*?)\\s*\\|\\s*([^|]*?)\\s*\\|"));
    // Takes the row id and the alias from a line such as "   2 - SEL$1 / P@SEL$1", giving 2 and P.
    static const QRegularExpression apelido(QStringLiteral("^\\s*(\\d+)\\s+-\\s+[^/\\s]+\\s*/\\s*\"?([^\"@\\s]+)\"?@"));
    static const QRegularExpression completa(
        QStringLiteral("^(TABLE ACCESS (STORAGE )?FULL|INDEX (FAST )?FULL SCAN|MAT_VIEW ACCESS (STORAGE )?FULL)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression porIndice(QStringLiteral("^(TABLE ACCESS BY .*INDEX ROWID|INDEX .*SCAN)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString Alcada = QStringLiteral("ALCADA_COMPRA_DIARIA");

    // What an alias or a name of the plan stands for among the statement's
    // tables (an alias may name several: "p" in both branches).
    QHash<QString, QStringList> tabelaDe;
    for (const Objeto& o : tabelas) {
        if (o.tipo != Objeto::Tabela)
            continue;
        // A table is reachable by each alias and by its name without the schema, the form in which
        // the plan shows it.
        for (const QString& a : o.apelidos + QStringList{o.nome.section(QLatin1Char('.'), 1)})
            if (!tabelaDe[a].contains(o.nome))
                tabelaDe[a] << o.nome;
    }
    struct Linha {
        QString id, operacao, objeto;
    };
    QList<Linha> ops;
    // Aliases are printed in a section apart from the operations, so both are collected first and
    // joined by row id afterwards.
    QHash<QString, QString> apelidoDe;
    for (const QString& l : linhas) {
        const QRegularExpressionMatch m = operacao.match(l);
        if (m.hasMatch())
            ops << Linha{m.captured(1), m.captured(2), m.captured(3).toUpper()};
        const QRegularExpressionMatch a = apelido.match(l);
        if (a.hasMatch())
            apelidoDe[a.captured(1)] = a.captured(2).toUpper();
    }
    QStringList completas;
    bool alcadaPorIndice = false;
    for (const Linha& o : ops) {
        // An index row names the index and not its table, so the alias is looked up first; the
        // object's name then adds what the alias did not give.
        QStringList lidas = tabelaDe.value(apelidoDe.value(o.id));
        for (const QString& t : tabelaDe.value(o.objeto))
            if (!lidas.contains(t))
                lidas << t;
        // An index may appear under a name of its own, so a row also counts when its object
        // contains ALCADA or when its tables include this one.
        const bool eAlcada = o.objeto == Alcada || o.objeto.contains(QLatin1String("ALCADA"))
            || std::any_of(lidas.cbegin(), lidas.cend(), [&](const QString& t) { return t.endsWith(QLatin1Char('.') + Alcada); });
        // An INDEX FULL SCAN (MIN/MAX) goes straight to one end of the index, so it is not a full
        // read.
        if (completa.match(o.operacao).hasMatch() && !o.operacao.contains(QLatin1String("MIN/MAX"))) {
            QString texto = QStringLiteral("leitura completa (%1) de %2").arg(o.operacao, o.objeto);
            // Names the table only when the object does not already say it: a scan of IX_A on
            // KALDO.T gets " (tabela KALDO.T)", while a scan of T itself gets nothing more.
            const QStringList outras = lidas.filter(QRegularExpression(QStringLiteral("\\.") + QRegularExpression::escape(o.objeto) + QLatin1Char('$')));
            if (!lidas.isEmpty() && outras.size() != lidas.size())
                texto += QStringLiteral(" (tabela %1)").arg(lidas.join(QStringLiteral(" ou ")));
            completas << texto;
        } else if (eAlcada && porIndice.match(o.operacao).hasMatch()) {
            alcadaPorIndice = true;
        }
    }
    if (!completas.isEmpty())
        return Resultado::falhou(completas.join(QStringLiteral("; ")));
    // An empty or unrecognised plan also ends here, since no row set the flag; it never passes as
    // ok.
    if (!alcadaPorIndice)
        return Resultado::falhou(QStringLiteral("o plano não mostra acesso por índice a ") + Alcada);
    return Resultado::ok(QStringLiteral("nenhuma leitura completa; ALCADA_COMPRA_DIARIA por índice"));
}

// Follows the bytecode in program order, tracking which table or index each cursor is open on, and
// reports the cursors that walk it from one end. In OpenRead, p1 is the cursor, p2 the root page
// and p3 the database number.
Resultado planoSqlite(const QStringList& detalhes, const QList<Instrucao>& programa, const QHash<QString, Raiz>& raizes)
{
    QHash<qint64, Raiz> cursores;
    QSet<qint64> doFim;
    QStringList completas;
    // The same table scanned in two branches of a query is reported once.
    auto completa = [&](const Raiz& r) {
        const QString texto = r.tipo == QLatin1String("index")
            ? QStringLiteral("leitura completa do índice %1 (tabela %2)").arg(r.nome, r.tabela)
            : QStringLiteral("leitura completa da tabela %1").arg(r.nome);
        if (!completas.contains(texto))
            completas << texto;
    };
    for (const Instrucao& i : programa) {
        if (i.opcode == QLatin1String("OpenRead")) {
            const auto r = raizes.constFind(chaveRaiz(i.p3, i.p2));
            // A cursor number can be opened again on something else. When the new root is not in
            // the list, the old entry is removed, or a later Rewind would be blamed on the
            // previous table.
            if (r != raizes.cend())
                cursores[i.p1] = *r;
            else
                cursores.remove(i.p1);
        } else if (i.opcode == QLatin1String("Rewind") && cursores.contains(i.p1)) {
            // From the first row on: every row of the table or index.
            completa(cursores[i.p1]);
        } else if (i.opcode == QLatin1String("Last") && cursores.contains(i.p1)) {
            // Last only marks the cursor; the full read is reported when a Prev on it follows.
            doFim.insert(i.p1);
        } else if (i.opcode == QLatin1String("Prev") && doFim.contains(i.p1)) {
            // From the last row back (one Last alone is a max()).
            completa(cursores[i.p1]);
        }
    }
    if (!completas.isEmpty())
        return Resultado::falhou(completas.join(QStringLiteral("; ")));
    // The index is looked for in the readable plan, whose steps name it, as in "SEARCH a USING
    // INDEX ux_alcada_empresa_data".
    const bool indice = std::any_of(detalhes.cbegin(), detalhes.cend(), [](const QString& d) {
        return d.contains(QLatin1String("ux_alcada_empresa_data"), Qt::CaseInsensitive);
    });
    if (!indice)
        return Resultado::falhou(QStringLiteral("o plano não usa o índice ux_alcada_empresa_data"));
    return Resultado::ok(QStringLiteral("nenhuma leitura completa; alcada_compra_diaria por ux_alcada_empresa_data"));
}

// Each entry has the parameter's name, the values accepted and the reason shown when the session
// has another. Several values are listed where they serve equally: DD/MM/YYYY and DD/MM/RRRR write
// a date the same way.
const QList<ParametroNls>& parametrosNls()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<ParametroNls> lista{
        {QStringLiteral("NLS_DATE_FORMAT"), {QStringLiteral("DD/MM/YYYY"), QStringLiteral("DD/MM/RRRR")},
         QStringLiteral("as instruções escrevem as datas com o formato da sessão (data||'       '||to_char(data,'DY'), "
                        "'Abate: '||data_abate) e os relatórios as mostram dd/mm/aaaa")},
        {QStringLiteral("NLS_DATE_LANGUAGE"), {QStringLiteral("BRAZILIAN PORTUGUESE")},
         QStringLiteral("os dias da semana de to_char(data,'DY') saem no idioma da sessão: SEG, TER, ... SÁB")},
        {QStringLiteral("NLS_NUMERIC_CHARACTERS"), {QStringLiteral(".,")},
         QStringLiteral("o módulo envia números exatos como texto com ponto decimal ('12.5'), que o driver da Oracle "
                        "lê com o separador da sessão (ou NumericSetting=US na fonte de dados)")},
        {QStringLiteral("NLS_COMP"), {QStringLiteral("BINARY")},
         QStringLiteral("as pesquisas comparam com LIKE o texto em maiúsculas: maiúsculas e acentos contam")},
        {QStringLiteral("NLS_SORT"), {QStringLiteral("WEST_EUROPEAN"), QStringLiteral("XWEST_EUROPEAN")},
         QStringLiteral("os nomes ordenados (ORDER BY \"nome\") seguem a ordem brasileira: acentuadas junto da sua "
                        "letra, minúsculas antes das maiúsculas")},
        {QStringLiteral("NLS_CHARACTERSET"), {QStringLiteral("AL32UTF8")},
         QStringLiteral("o módulo corta os textos que envia em 4.000 bytes de UTF-8 e lê nomes com acentos")},
        {QStringLiteral("NLS_NCHAR_CHARACTERSET"), {QStringLiteral("AL16UTF16"), QStringLiteral("UTF8")},
         QStringLiteral("os textos ligados vão como texto nacional (Unicode)")},
    };
    return lista;
}

Resultado conferirNls(const ParametroNls& p, const QString& valor)
{
    const QString esperado = p.aceitos.join(QStringLiteral(" ou "));
    // A null value means the session gave none. An empty but non-null one goes on to the
    // comparison and is shown between quotes as a mismatch.
    if (valor.isNull())
        return Resultado::falhou(QStringLiteral("a sessão não informou o valor; o módulo espera %1: %2").arg(esperado, p.motivo));
    // Case and outer spaces do not count: "dd/mm/yyyy" is accepted for DD/MM/YYYY, and the result
    // shows the session's own spelling.
    for (const QString& a : p.aceitos)
        if (valor.trimmed().compare(a, Qt::CaseInsensitive) == 0)
            return Resultado::ok(valor.trimmed());
    // Passing the three texts in one arg call fills the markers in a single pass, so a percent
    // sign in the session's value is not taken for a marker.
    return Resultado::falhou(QStringLiteral("'%1'; o módulo espera %2: %3").arg(valor, esperado, p.motivo));
}

} // namespace site_check
