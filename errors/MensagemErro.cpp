#include "errors/MensagemErro.h"

#include "platform/data/Query.h"

namespace errors {

QString mensagemErro(const QString& mensagemTecnica)
{
    data::Query q(nullptr, data::DefaultAlias);
    q.setStatement(data::Statement::load(QStringLiteral("errors/MensagemErro")));
    q.paramByName(QStringLiteral("1")).setAsString(mensagemTecnica);
    q.open();
    return q.fieldByName(QStringLiteral("mensagem")).asString();
}

} // namespace errors
