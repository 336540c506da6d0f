// abt050-site-check: the check a site runs against its own database before
// the module's first use (see Verificacao.h).
#include "tools/comum/LinhaDeComando.h"
#include "tools/site_check/Verificacao.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // The module's statements need no display, but its areas are widget
    // libraries: where there is no display they go offscreen.
    ferramentas::semTelaForaDaTela();
    QApplication app(argc, argv);
    core::installQtTranslation();

    using namespace site_check;
    QTextStream out(stdout);
    std::optional<Opcoes> opcoes;
    try {
        opcoes = lerArgumentos(app.arguments().mid(1), QDate::currentDate());
    } catch (const core::BadArguments& e) {
        return core::refuseArguments(QStringLiteral("abt050-site-check"), e.message());
    }
    if (!opcoes) {
        out << textoDeAjuda();
        return Ok;
    }
    return verificar(*opcoes, out);
}
