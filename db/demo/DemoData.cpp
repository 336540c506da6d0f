/*
 * Fills an SQLite database with repeatable demo rows, inside one transaction. Rows go in from
 * parent to child: companies, owners, then each order with its installments and, for some orders,
 * a settlement with payable titles. The daily rows come last because one SQL statement adds them
 * up from the orders and titles already stored. The random choices all draw on one generator, so
 * adding, dropping or moving a draw changes the rows made after it. Planner statistics are
 * gathered after the commit.
 */
#include "db/demo/DemoData.h"

#include "db/KaldoDatabase.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <memory>
#include <random>
#include <sqlite3.h>

namespace kaldo {

using data::sqlite::exec;

namespace {

// A prepared statement used again for many rows. Each setter returns the object, so the binds of a
// row chain and end in run(). Column numbers start at 1, as in ?1.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : db_(db), owned_(data::sqlite::prepare(db, QString::fromUtf8(sql))), st_(owned_.get())
    {
    }
    Stmt& i(int col, qint64 v) { sqlite3_bind_int64(st_, col, v); return *this; }
    Stmt& d(int col, double v) { sqlite3_bind_double(st_, col, v); return *this; }
    Stmt& null(int col) { sqlite3_bind_null(st_, col); return *this; }
    Stmt& t(int col, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        // The length is in UTF-8 bytes, not characters. SQLITE_TRANSIENT makes SQLite take its own
        // copy, which is needed because u is gone when t() returns.
        sqlite3_bind_text(st_, col, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Dates are stored as text such as 2024-03-05. That is also what SQLite's date() returns, so
    // the daily query can match them with = and order them with <.
    Stmt& date(int col, const QDate& v) { return t(col, v.toString(Qt::ISODate)); }
    Stmt& blob(int col, const QByteArray& v)
    {
        sqlite3_bind_blob(st_, col, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Runs the statement once and makes it ready for the next row. Anything but SQLITE_DONE counts
    // as a failure, so it suits statements that return no rows.
    qint64 run()
    {
        if (sqlite3_step(st_) != SQLITE_DONE)
            data::sqlite::fail(db_);
        sqlite3_reset(st_);
        // A reset alone keeps the old values. Clearing them makes a column left unbound in the
        // next row NULL instead of a repeat of this one.
        sqlite3_clear_bindings(st_);
        return sqlite3_last_insert_rowid(db_);
    }

private:
    sqlite3* db_;
    // Must stay declared before st_: members are initialised in declaration order, and st_ is
    // taken from owned_.
    data::sqlite::StatementPtr owned_;
    sqlite3_stmt* st_;
};

QByteArray logo(const QString& text, const QColor& colour, const char* format)
{
    QImage img(320, 96, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the background has to be painted first.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(6, 6, 84, 84), 12, 12);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"), 40, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(6, 6, 84, 84), Qt::AlignCenter, QStringLiteral("K"));
    p.setPen(colour.darker(140));
    f.setPointSize(18);
    // The painter keeps its own copy of the font, so the smaller size takes effect only when set
    // again.
    p.setFont(f);
    // The text box runs from x = 100 to 314, ten pixels right of the square and six short of the
    // image's edge.
    p.drawText(QRectF(100, 6, 214, 84), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
    // Painting must end before the image is encoded below.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

struct Company {
    int code;
    const char* name;
    const char* logoText;
    QColor colour;
    const char* format;   // null: no logo
    // Share of the orders in percent. The four weights add up to 100 (45 + 30 + 15 + 10), the
    // range of the draw that picks a company.
    int weight;
};

} // namespace

DemoSummary fillDemoData(sqlite3* db, int years, int orders, int lastYear)
{
    DemoSummary s;
    // The fixed seed makes runs with equal arguments give equal rows. The distribution's algorithm
    // belongs to the standard library, so another library may give other rows.
    std::mt19937 rng(50);
    // Both bounds are included.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](int percent) { return uniform(1, 100) <= percent; };

    // With lastYear 2024 and years 3 the range is 2022-01-01 to 2024-12-31.
    const QDate start(lastYear - years + 1, 1, 1);
    const QDate end(lastYear, 12, 31);

    data::sqlite::Transaction transaction(db);

    const Company companies[] = {
        {1, "Frigorífico Kaldo Ltda - Matriz", "Kaldo Matriz", QColor(0x8b, 0x1a, 0x1a), "PNG", 45},
        {2, "Frigorífico Kaldo Ltda - Filial Goiânia", "Kaldo Goiânia", QColor(0x1a, 0x4f, 0x8b), "BMP", 30},
        {3, "Kaldo Couros e Derivados S/A", nullptr, QColor(), nullptr, 15},
        {105, "Kaldo Exportação Ltda", "Kaldo Export", QColor(0x2e, 0x6b, 0x1f), "PNG", 10},
    };
    {
        Stmt ins(db, "INSERT INTO kaldo_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES (?1, ?2, ?3)");
        for (const Company& c : companies) {
            ins.i(1, c.code).t(2, QString::fromUtf8(c.name));
            if (c.format)
                ins.blob(3, logo(QString::fromUtf8(c.logoText), c.colour, c.format));
            else
                ins.null(3);
            ins.run();
            ++s.companies;
        }
        Stmt perm(db, "INSERT INTO kaldo.permissao_empresa (usuario, codigo_empresa) VALUES (?1, ?2)");
        // Company 3 gets no permission row here, so the demo data also has a company this user has
        // no right to.
        for (int code : {1, 2, 105})
            perm.t(1, QString::fromLatin1(DemoUser)).i(2, code).run();
        perm.t(1, QStringLiteral("OPERADOR")).i(2, 1).run();

        // Each fragmento is a piece of SQLite's own English error text, paired with the Portuguese
        // message for it. Changing a fragment's wording would stop it matching.
        Stmt msg(db, "INSERT INTO kaldo.mensagem_erro (fragmento, mensagem, ordem) VALUES (?1, ?2, ?3)");
        msg.t(1, QStringLiteral("UNIQUE constraint failed")).t(2, QStringLiteral("Registro já cadastrado.")).i(3, 1).run();
        msg.t(1, QStringLiteral("FOREIGN KEY constraint failed")).t(2, QStringLiteral("Registro em uso por outro cadastro.")).i(3, 2).run();
        msg.t(1, QStringLiteral("database is locked")).t(2, QStringLiteral("Banco de dados ocupado; tente novamente.")).i(3, 3).run();
        msg.t(1, QStringLiteral("no such table")).t(2, QStringLiteral("Tabela ou visão inexistente. Avise o suporte do sistema.")).i(3, 4).run();
    }

    // Cattle owners.
    const QStringList first = {QStringLiteral("João"), QStringLiteral("José"), QStringLiteral("Antônio"), QStringLiteral("Maria"),
                               QStringLiteral("Francisco"), QStringLiteral("Ana"), QStringLiteral("Luiz"), QStringLiteral("Paulo"),
                               QStringLiteral("Carlos"), QStringLiteral("Sebastião"), QStringLiteral("Aparecida"), QStringLiteral("Geraldo")};
    const QStringList last = {QStringLiteral("da Silva"), QStringLiteral("dos Santos"), QStringLiteral("Oliveira"), QStringLiteral("Souza"),
                              QStringLiteral("Rodrigues"), QStringLiteral("Ferreira"), QStringLiteral("Alves"), QStringLiteral("Pereira"),
                              QStringLiteral("Lima"), QStringLiteral("Gomes"), QStringLiteral("Ribeiro"), QStringLiteral("Carvalho")};
    // Owner ids run from 1001 to 1400, and the orders draw from the same range, so each order's
    // owner exists. Twelve first and twelve last names give 144 pairs, so names repeat among the
    // 400 owners.
    const int owners = 400;
    {
        Stmt ins(db, "INSERT INTO kaldo_ven.entidade (id_entidade, nome) VALUES (?1, ?2)");
        for (int i = 1; i <= owners; ++i)
            ins.i(1, 1000 + i).t(2, first[uniform(0, int(first.size()) - 1)] + QLatin1Char(' ')
                                        + last[uniform(0, int(last.size()) - 1)]).run();
    }

    // Orders, their installments, settlements and payable titles.
    {
        Stmt ord(db, "INSERT INTO kaldo_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, "
                     "id_entidade_proprietario, situacao, valor_total, data_abate) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        Stmt inst(db, "INSERT INTO kaldo_pec.forma_pagamento_ordem_compra (id_ordem_compra_gado, data, valor_parcela, "
                      "porcentagem) VALUES (?1, ?2, ?3, ?4)");
        Stmt acerto(db, "INSERT INTO kaldo_pec.acerto (id_acerto, id_ordem_compra_gado, encerrado) VALUES (?1, ?2, ?3)");
        Stmt titulo(db, "INSERT INTO kaldo_fin.titulo_pagar (sequencial_titulo_pagar, data_vencimento, valor_aberto) "
                        "VALUES (?1, ?2, ?3)");
        Stmt pagto(db, "INSERT INTO kaldo_pec.acerto_forma_pagamento (id_acerto, sequencial_titulo_pagar, "
                       "situacao_pagamento, data) VALUES (?1, ?2, ?3, ?4)");
        // Days from first to last, 364 for a common year. Since uniform() includes both bounds, an
        // order can fall on either end of the range.
        const int span = int(start.daysTo(end));
        qint64 nextTitle = 500000;
        for (int n = 1; n <= orders; ++n) {
            const int id = 20000 + n;
            // Weighted choice: each company passed over takes its weight off pick. A pick of 80
            // becomes 35 after company 1 and 5 after company 2, which is within company 3's 15.
            // The first company is the fallback should the weights add up to less than 100.
            int pick = uniform(1, 100), code = companies[0].code;
            for (const Company& c : companies) {
                if (pick <= c.weight) { code = c.code; break; }
                pick -= c.weight;
            }
            const int r = uniform(1, 100);
            // Out of 100 draws, 75 values give AB, 12 FE, 7 PE and 6 CA. The daily query leaves PE
            // and CA out of valor_comprado.
            const char* situacao = r <= 75 ? "AB" : r <= 87 ? "FE" : r <= 94 ? "PE" : "CA";
            // A count of 20 to 300 times a price of 2,800.00 to 4,500.00 drawn in cents, so totals
            // lie between 56,000 and 1,350,000.
            const double total = double(uniform(20, 300)) * double(uniform(280000, 450000)) / 100.0;
            const QDate abate = start.addDays(uniform(0, span));
            ord.i(1, id).i(2, code).i(3, 1000 + uniform(1, owners)).t(4, QString::fromLatin1(situacao))
                .d(5, total).date(6, abate).run();
            ++s.orders;

            const int parts = uniform(1, 4);
            const bool byPercent = chance(30);
            // Indexed by the number of installments, then by installment. Rows 1 to 4 each add up
            // to 100; row 0 only fills the place, as parts is at least 1.
            static const int percents[5][4] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {50, 50, 0, 0}, {30, 30, 40, 0}, {25, 25, 25, 25}};
            double left = total;
            for (int k = 0; k < parts; ++k) {
                // The first installment falls on the slaughter date, the others 15 days apart. One
                // that falls after the last day of the range enters no daily row.
                const QDate due = abate.addDays(k * 15);
                inst.i(1, id).date(2, due);
                // An installment carries either a percentage or a value, and the other column
                // stays NULL. The daily query relies on this to tell which one to use.
                if (byPercent) {
                    inst.null(3).d(4, percents[parts][k]);
                } else {
                    // The last installment takes what the rounded ones left, so the parts add up
                    // to the total: 100,000.00 in three gives 33,333.33 twice and then 33,333.34.
                    const double v = k + 1 == parts ? left : qRound64(total / parts * 100) / 100.0;
                    left -= v;
                    inst.d(3, v).null(4);
                }
                inst.run();
                ++s.installments;
            }

            // CA orders get no settlement, FE orders always do, and the others do in 55 of 100
            // cases. The std::string makes == compare the text instead of two pointers.
            if (std::string(situacao) == "CA" || !chance(situacao[0] == 'F' ? 100 : 55))
                continue;
            // The settlement takes the order's id, which keeps it unique. Once closed (1), the
            // order leaves valor_comprado and its titles count in valor_faturado instead.
            acerto.i(1, id).i(2, id).i(3, chance(85) ? 1 : 0).run();
            const int entries = uniform(1, 4);
            for (int k = 0; k < entries; ++k) {
                const double value = qRound64(total / entries * 100) / 100.0;
                const int kind = uniform(1, 100);
                // 70 in 100 titles are fully open, 10 have 40% left and 20 have nothing left. The
                // daily query skips those at zero.
                const double open = kind <= 70 ? value : kind <= 80 ? qRound64(value * 0.4 * 100) / 100.0 : 0.0;
                const QDate due = abate.addDays(uniform(20, 45));
                titulo.i(1, ++nextTitle).date(2, due).d(3, open).run();
                pagto.i(1, id).i(2, nextTitle).t(3, chance(90) ? QStringLiteral("C") : QStringLiteral("D"))
                    .date(4, abate).run();
                ++s.titles;
            }
        }
    }

    // The daily allowance rows add up what falls due each day; the forecast
    // cash is a deterministic figure per company and day.
    {
        // The recursive part yields each day from ?1 to ?2 inclusive, and the join pairs each with
        // every company: 365 days and 4 companies make 1,460 rows. The forecast is NULL on one day
        // in 37 per company, otherwise a multiple of 1,000 from 300,000 to 1,199,000. Sums over no
        // rows stay NULL.
        Stmt days(db, R"SQL(
WITH RECURSIVE dia(x) AS (SELECT ?1 UNION ALL SELECT date(x, '+1 day') FROM dia WHERE x < ?2)
INSERT INTO kaldo_pec.alcada_compra_diaria
    (codigo_empresa, data, caixa_previsto, valor_comprado, valor_faturado, caixa_disponivel)
SELECT e.codigo_empresa, dia.x,
       CASE WHEN (e.codigo_empresa * 31 + CAST(julianday(dia.x) AS INTEGER)) % 37 = 0 THEN NULL
            ELSE ((e.codigo_empresa * 7919 + CAST(julianday(dia.x) AS INTEGER) * 104729) % 900) * 1000 + 300000 END,
       (SELECT round(sum(CASE WHEN coalesce(p.valor_parcela, 0) = 0 THEN o.valor_total * p.porcentagem / 100
                              ELSE p.valor_parcela END), 2)
          FROM kaldo_pec.forma_pagamento_ordem_compra p
          JOIN kaldo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = p.id_ordem_compra_gado
         WHERE p.data = dia.x AND o.codigo_empresa = e.codigo_empresa AND o.situacao NOT IN ('PE', 'CA')
           AND NOT EXISTS (SELECT 1 FROM kaldo_pec.acerto ac
                            WHERE ac.id_ordem_compra_gado = o.id_ordem_compra_gado AND ac.encerrado = 1)),
       (SELECT round(sum(t.valor_aberto), 2)
          FROM kaldo_fin.titulo_pagar t
          JOIN kaldo_pec.acerto_forma_pagamento fp ON fp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
          JOIN kaldo_pec.acerto ac ON ac.id_acerto = fp.id_acerto
          JOIN kaldo_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = ac.id_ordem_compra_gado
         WHERE t.data_vencimento = dia.x AND o.codigo_empresa = e.codigo_empresa
           AND ac.encerrado = 1 AND fp.situacao_pagamento = 'C' AND t.valor_aberto > 0),
       NULL
  FROM dia, kaldo_fis.empresa e
)SQL");
        days.date(1, start).date(2, end).run();
        // Runs as a second step because it needs the columns just computed. A NULL counts as zero:
        // 500,000 forecast, 120,000.50 bought and nothing invoiced leaves 379,999.50.
        exec(db, QStringLiteral(
            "UPDATE kaldo_pec.alcada_compra_diaria SET caixa_disponivel = "
            "round(coalesce(caixa_previsto, 0) - coalesce(valor_comprado, 0) - coalesce(valor_faturado, 0), 2)"));
        const auto st = data::sqlite::prepare(db, QStringLiteral("SELECT count(*) FROM kaldo_pec.alcada_compra_diaria"));
        // Counts rows, one per company and day, not calendar days.
        if (sqlite3_step(st.get()) == SQLITE_ROW)
            s.days = sqlite3_column_int(st.get(), 0);
    }

    transaction.commit();
    for (const QString& schema : schemaNames())
        exec(db, QStringLiteral("ANALYZE %1").arg(schema));
    return s;
}

} // namespace kaldo
