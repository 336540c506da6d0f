#pragma once
// The text users see for a raw error message, as the database gives it
// (kaldo.pkg_erro.mensagem_erro). No widgets: the error dialog and the
// command-line tools share it.
#include <QString>

namespace errors {

// Runs the lookup on "Data_Base"; a null result is an empty text. A failure
// of the lookup is raised.
QString mensagemErro(const QString& mensagemTecnica);

} // namespace errors
