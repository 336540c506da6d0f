// bench-pesquisa --db DIR [--runs N]
// The search dialogs over every purchase order of the large demo database
// (abt050-demo-db --years 10 --orders 100000), offscreen; best of several
// runs.
// - pesquisa_abrir: from Open to the first paint of the predicate dialog's
//   grid, against the bare statement (sqlite3 C API, every column read).
// - pesquisa_localizar: a search that keeps about a tenth of the rows, from
//   the key press to the grid painted again, against the bare filtered
//   statement.
// - pesquisa_rolar: from the first row to the last with Ctrl+End and the
//   grid painted there, against the same key on a plain QTableView over a
//   bare model that already holds the same rows and columns.
// The grid's row count after opening goes to standard error: the view holds
// only what it was shown.
#include "controls/DBGrid.h"
#include "db/KaldoDatabase.h"
#include "dialogs/C_PesquisaGlobal2.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/Sqlite.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace {

volatile double sink = 0;

const char* const Ordens = "select id_ordem_compra_gado, codigo_empresa, id_entidade_proprietario, situacao, "
                           "valor_total, data_abate from kaldo_pec.ordem_compra_gado";

[[noreturn]] void fail(const QString& text)
{
    std::fprintf(stderr, "bench-pesquisa: %s\n", qPrintable(text));
    std::exit(1);
}

double bare(sqlite3* db, const QString& sql)
{
    QElapsedTimer clock;
    clock.start();
    const auto owned = data::sqlite::prepare(db, sql);
    sqlite3_stmt* st = owned.get();
    const int cols = sqlite3_column_count(st);
    double acc = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: acc += double(sqlite3_column_int64(st, c)); break;
            case SQLITE_FLOAT: acc += sqlite3_column_double(st, c); break;
            case SQLITE_TEXT: acc += sqlite3_column_bytes(st, c); break;
            default: break;
            }
        }
    sink = sink + acc;
    return double(clock.nsecsElapsed()) / 1e6;
}

// Waits, inside the dialog's modal loop, for the grid to be painted after
// the clock started.
class Pintura : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Tempos {
    double abrir, localizar, rolar;
    int linhasNaGrade;
    // The search's result, for the bare scroll: rows and columns.
    int linhasAchadas, colunas;
};

// A model with every row at hand, each cell a number: what a plain view
// scrolls over when nothing is fetched on the way.
class ModeloNu : public QAbstractTableModel {
public:
    ModeloNu(int linhas, int colunas) : linhas_(linhas), colunas_(colunas) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : linhas_; }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : colunas_; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(i.row() * colunas_ + i.column()) : QVariant();
    }

private:
    int linhas_, colunas_;
};

// Ctrl+End on a plain view of the same size, until it is painted there.
double rolarNu(int linhas, int colunas)
{
    ModeloNu modelo(linhas, colunas);
    QTableView view;
    view.setModel(&modelo);
    view.resize(800, 500);
    view.show();
    Pintura pintura;
    view.viewport()->installEventFilter(&pintura);
    while (!pintura.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    view.setFocus();
    QElapsedTimer clock;
    clock.start();
    pintura.painted = false;
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    while (!pintura.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(clock.nsecsElapsed()) / 1e6;
}

Tempos umaVez()
{
    dialogs::TF_PesquisaGlobal2 d;
    // The grid is watched from before the dialog opens.
    d.carregarDesenho();
    Pintura pintura;
    d.DBGrid1->viewport()->installEventFilter(&pintura);
    Tempos t{};
    QElapsedTimer clock;
    auto esperaPintura = [&] {
        pintura.painted = false;
        while (!pintura.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return double(clock.nsecsElapsed()) / 1e6;
    };
    QTimer::singleShot(0, &d, [&] {
        if (!pintura.painted)
            esperaPintura();
        t.abrir = double(clock.nsecsElapsed()) / 1e6;
        t.linhasNaGrade = d.DBGrid1->model()->rowCount();
        // Orders of one owner in ten: the owner's code ends in 7.
        d.ComboBox1->setCurrentText(QStringLiteral("id_entidade_proprietario"));
        if (d.ComboBox1->currentText() != QLatin1String("id_entidade_proprietario"))
            fail(QStringLiteral("no owner column in the list"));
        d.ComboBox2->setCurrentText(QStringLiteral("Finalizado"));
        d.Word_Search->setText(QStringLiteral("7"));
        d.Word_Search->setFocus();
        clock.start();
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        t.localizar = esperaPintura();
        t.linhasAchadas = d.Query->recordCount();
        t.colunas = d.Query->fieldCount();
        clock.start();
        QTest::keyClick(d.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        t.rolar = esperaPintura();
        d.reject();
    });
    clock.start();
    d.Open(QString::fromLatin1(Ordens), 1, 1, 1, dialogs::pgWordSearch);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    QString dir;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--db") && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            fail(QStringLiteral("uso: bench-pesquisa --db PASTA [--runs N]"));
    }
    if (dir.isEmpty())
        fail(QStringLiteral("informe --db PASTA (abt050-demo-db --years 10 --orders 100000)"));

    auto handle = kaldo::openDatabase(dir, false);
    kaldo::startSession(handle.get(), QStringLiteral("BENCH"), 1);
    data::Connection conn;
    conn.setDatabaseName(data::DefaultAlias);
    conn.attachHandle(handle.get());

    const QString todas = QString::fromLatin1(Ordens);
    const QString filtradas = QStringLiteral("select * from (%1) where upper(id_entidade_proprietario) like '%7'").arg(todas);
    const double inf = std::numeric_limits<double>::infinity();
    double abrir = inf, localizar = inf, rolar = inf, bAbrir = inf, bLocalizar = inf, bRolar = inf;
    int linhas = 0;
    for (int r = 0; r < runs; ++r) {
        bAbrir = std::min(bAbrir, bare(handle.get(), todas));
        bLocalizar = std::min(bLocalizar, bare(handle.get(), filtradas));
        const Tempos t = umaVez();
        abrir = std::min(abrir, t.abrir);
        localizar = std::min(localizar, t.localizar);
        rolar = std::min(rolar, t.rolar);
        bRolar = std::min(bRolar, rolarNu(t.linhasAchadas, t.colunas));
        linhas = t.linhasNaGrade;
    }
    std::printf("BENCH pesquisa_abrir ours_ms=%.2f baseline_ms=%.2f ratio=%.3f\n", abrir, bAbrir, abrir / bAbrir);
    std::printf("BENCH pesquisa_localizar ours_ms=%.2f baseline_ms=%.2f ratio=%.3f\n", localizar, bLocalizar,
                localizar / bLocalizar);
    std::printf("BENCH pesquisa_rolar ours_ms=%.2f baseline_ms=%.2f ratio=%.3f\n", rolar, bRolar, rolar / bRolar);
    std::fprintf(stderr, "bench-pesquisa: rows in the grid after opening: %d\n", linhas);
    conn.detachHandle();
    return 0;
}
