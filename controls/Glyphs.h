#pragma once
// The tool-bar glyphs of every window family, drawn by us as vector
// pictures: sharp at any size and screen, nothing read from the system's
// icon themes, one picture per command wherever the command appears.
#include <QIcon>

class QToolButton;

namespace controls {

enum class Glyph {
    Visualizar,   // view on screen
    Imprimir,     // print
    Exportar,     // export to a file
    Enviar,       // send
    Sair,         // close the window
    Localizar,    // search
    Detalhe,      // details
    Grafico,      // chart
    Primeira,     // first page
    Anterior,     // prior page
    Proxima,      // next page
    Ultima,       // last page
    Salvar,       // save
    Pasta,        // choose a file
    Confirmar,    // OK
    Cancelar,     // cancel
};

QIcon glyph(Glyph g);

// The look of every tool-bar button: flat, bold navy caption in the
// system's button font, the command's glyph above the caption, as large as
// the button's fixed height leaves room for (beside the caption's line).
void styleToolBarButton(QToolButton* button, Glyph g);

} // namespace controls
