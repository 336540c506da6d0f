#include "errors/MensagemErro.h"

#include "platform/data/Query.h"

namespace errors {

QString cortarEmBytes(const QString& texto, int maxBytes)
{
    const QByteArray utf8 = texto.toUtf8();
    if (utf8.size() <= maxBytes)
        return texto;
    qsizetype fim = qMax(maxBytes, 0);
    // A continuation byte belongs to the character before it.
    while (fim > 0 && (uchar(utf8[fim]) & 0xC0) == 0x80)
        --fim;
    return QString::fromUtf8(utf8.left(fim));
}

QString mensagemErro(const QString& mensagemTecnica)
{
    // Oracle refuses a longer bound text (ORA-01461/12899) and the user
    // would see that error instead of this one.
    const QString enviada = cortarEmBytes(mensagemTecnica);
    data::Query q(nullptr, data::DefaultAlias);
    q.setStatement(data::Statement::load(QStringLiteral("errors/MensagemErro")));
    q.paramByName(QStringLiteral("1")).setAsString(enviada);
    q.open();
    const QString texto = q.fieldByName(QStringLiteral("mensagem")).asString();
    return enviada.size() < mensagemTecnica.size() && texto == enviada ? mensagemTecnica : texto;
}

} // namespace errors
