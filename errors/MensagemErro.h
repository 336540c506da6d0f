#pragma once
// The text users see for a raw error message, as the database gives it
// (kaldo.pkg_erro.mensagem_erro). No widgets: the error dialog and the
// command-line tools share it.
#include <QString>

namespace errors {

// Runs the lookup on "Data_Base"; a null result is an empty text. A failure
// of the lookup is raised. The lookup sees at most the first
// LimiteTextoBanco bytes of the raw message (all Oracle takes in SQL); when
// it gives that part back unchanged (no text of its own), the whole raw
// message is returned.
QString mensagemErro(const QString& mensagemTecnica);

// What a VARCHAR2 bound in Oracle's SQL takes, in bytes of UTF-8.
constexpr int LimiteTextoBanco = 4000;

// texto cut to at most maxBytes bytes of UTF-8, at a character's boundary.
QString cortarEmBytes(const QString& texto, int maxBytes = LimiteTextoBanco);

} // namespace errors
