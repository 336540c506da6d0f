// The window's own rules, run as steps: nothing here restates them.
#include "tools/site_check/Etapas.h"

#include "host_interface/SessionHelpers.h"
#include "platform/data/Query.h"
#include "reports/abt050/RelatoriosSaldoDisponivel.h"
#include "reports/abt050/U_RSaldoDisponivelVencimento.h"

#include <QElapsedTimer>
#include <limits>

namespace site_check {

namespace {

QString horario(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString duracao(qint64 segundos)
{
    const qint64 s = qAbs(segundos);
    return QStringLiteral("%1%2:%3:%4")
        .arg(segundos < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(s / 3600)
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void acessoAEmpresa(Passos& p)
{
    p.passo(QStringLiteral("Acesso do usuário à empresa %1").arg(p.opcoes.empresa), [&] {
        // The list of the window's company field, which abt050-report and
        // the demo host keep to as well.
        const QString texto = RelatoriosSaldoDisponivel::textoDaEmpresa(double(p.opcoes.empresa), p.conexao.databaseName());
        if (texto.isNull())
            return Resultado::falhou(QStringLiteral("o usuário %1 não vê a empresa %2 (kaldo.permissao_empresa, ou ela não "
                                                    "existe): a janela não a lista e o abt050-report a recusa")
                                         .arg(UsuarioBanco())
                                         .arg(p.opcoes.empresa));
        return Resultado::ok(QStringLiteral("%1 vê \"%2\"").arg(UsuarioBanco(), texto));
    });
}

void relogioDoServidor(Passos& p)
{
    p.passo(QStringLiteral("Relógio do servidor"), [&] {
        const QDateTime servidor = DataHoraServidor();
        const QDateTime local = QDateTime::currentDateTime();
        if (!servidor.isValid())
            return Resultado::falhou(QStringLiteral("o servidor não informou a data e hora (SYSDATE)"));
        const qint64 diferenca = local.addMSecs(-local.time().msec()).secsTo(servidor);
        const QString texto = QStringLiteral("servidor %1, este computador %2, diferença %3")
                                  .arg(horario(servidor), horario(local), duracao(diferenca));
        if (!TF_RSaldoDisponivelVencimento::RelogiosConferem(servidor, local))
            return Resultado::falhou(texto + QStringLiteral("; com mais de 3 horas a janela não abre (\"Data/hora do "
                                                            "servidor é muito diferente do computador local.\")"));
        // A server on UTC and a desktop on UTC-3 sit on the edge: a second
        // of drift either way keeps the window shut.
        if (qAbs(diferenca) >= 3 * 3600 - 5 * 60)
            return Resultado::ok(texto + QStringLiteral("; no limite de 3 horas da janela: alguns minutos a mais (um fuso "
                                                        "diferente, um relógio que adianta) e ela não abre"));
        return Resultado::ok(texto);
    });
}

void leituraMesAMes(Passos& p)
{
    p.passo(QStringLiteral("Leitura do relatório analítico mês a mês, como a janela"), [&] {
        // The window's own run: the totals, then the analytic rows read as
        // the preview asks for them, one month's statement after another.
        const auto ler = [&](const QDate& inicio, const QDate& fim) {
            RelatoriosSaldoDisponivel relatorios(nullptr, RelatoriosSaldoDisponivel::SoAnalitico);
            QElapsedTimer relogio;
            relogio.start();
            try {
                const auto e = relatorios.executar(RelatoriosSaldoDisponivel::Finalidade::Visualizar,
                                                   RelatoriosSaldoDisponivel::Forma::Analitico,
                                                   {double(p.opcoes.empresa), inicio, fim, {}, {}, {}});
                e.consulta->readUpTo(std::numeric_limits<int>::max());
                const auto lidas = std::make_pair(e.consulta->recordCount(), relogio.elapsed());
                e.consulta->close();
                return lidas;
            } catch (const RelatoriosSaldoDisponivel::RelatorioVazio&) {
                // The window would say "no data"; the read itself took this long.
                return std::make_pair(0, relogio.elapsed());
            }
        };
        const QDate inicio = p.opcoes.dataInicial;
        const QDate fim = p.opcoes.dataFinal;
        // What the first page waits for: the first month alone.
        const QDate fimDoMes = qMin(QDate(inicio.year(), inicio.month(), 1).addMonths(1).addDays(-1), fim);
        const auto [linhasMes, msMes] = ler(inicio, fimDoMes);
        const auto [linhas, ms] = ler(inicio, fim);
        const int meses = (fim.year() - inicio.year()) * 12 + fim.month() - inicio.month() + 1;
        return Resultado::ok(QStringLiteral("primeiro mês (%1 a %2) %3 linhas em %4 ms; período inteiro (%5 %6) %7 linhas em %8 ms")
                                 .arg(inicio.toString(FormatoData), fimDoMes.toString(FormatoData))
                                 .arg(linhasMes)
                                 .arg(msMes)
                                 .arg(meses)
                                 .arg(meses == 1 ? QStringLiteral("mês") : QStringLiteral("meses"))
                                 .arg(linhas)
                                 .arg(ms));
    });
}

} // namespace site_check
